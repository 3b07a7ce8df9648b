// Launching programs, the file-existence test and the fatal-error exit, with real child processes.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/fatal.h"
#include "host/launch.h"
#include "tests/test_support.h"

namespace {

const std::string kProbe = executable_folder() + "launch_probe.exe";

// Copies of the probe at the paths where a command line split at its blanks would land.
struct LaunchLayout {
  // The target has a blank in its folder and in its file name, so there are two places where an
  // unquoted command line could be cut.
  std::string root;
  std::string target;
  // For root\任务 folder\run me.exe, Windows would try root\任务.exe first and root\任务 folder\run.exe
  // next, each being the part before a blank with .exe added.
  std::string decoys[2];
};

LaunchLayout make_launch_layout() {
  LaunchLayout layout;
  layout.root = make_scratch_folder("launch");
  const std::string folder = layout.root + "\\任务 folder";
  CreateDirectoryA(folder.c_str(), nullptr);
  layout.target = folder + "\\run me.exe";
  layout.decoys[0] = layout.root + "\\任务.exe";
  layout.decoys[1] = folder + "\\run.exe";
  // The decoys are working copies of the same probe, so starting the wrong one succeeds and shows
  // up as a .ran file beside it instead of as a failed launch.
  for (const std::string* path : {&layout.target, &layout.decoys[0], &layout.decoys[1]}) {
    EXPECT_TRUE(CopyFileA(kProbe.c_str(), path->c_str(), FALSE)) << *path;
  }
  return layout;
}

}  // namespace

TEST(HostLaunch, RunsExactlyThePathGivenWhole) {
  const LaunchLayout layout = make_launch_layout();
  ASSERT_TRUE(run_program(layout.target));
  // The child runs on its own after run_program returns, so its report has to be waited for.
  ASSERT_TRUE(wait_for_file(layout.target + ".ran", 10000));
  const std::string report = read_file(layout.target + ".ran");
  // The report begins with the command line the child received: the whole path inside one pair of
  // quotes.
  EXPECT_EQ(report, "\"" + layout.target + "\"\n1 " + std::to_string(SW_SHOWNORMAL) + "\n");
  for (const std::string& decoy : layout.decoys) EXPECT_FALSE(path_exists(decoy + ".ran")) << decoy;
}

TEST(HostLaunch, MissingOrEmptyPathStartsNothing) {
  const std::string root = make_scratch_folder("missing");
  EXPECT_FALSE(run_program(root + "\\gone.exe"));
  EXPECT_FALSE(run_program(""));
}

TEST(HostLaunch, NeverLooksInTheCurrentFolder) {
  // A bare name must not be found through the current folder or PATH.
  const std::string root = make_scratch_folder("bare");
  ASSERT_TRUE(CopyFileA(kProbe.c_str(), (root + "\\bare.exe").c_str(), FALSE));
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof previous, previous);
  // From here the bare name would resolve if the current folder were searched. The old folder is
  // put back before any check, so that a failure can't leave later tests in the scratch folder.
  SetCurrentDirectoryA(root.c_str());
  const bool started = run_program("bare.exe");
  SetCurrentDirectoryA(previous);
  EXPECT_FALSE(started);
  // Gives a copy started by mistake time to write its .ran file; without the pause the next check
  // could pass too early.
  Sleep(200);
  EXPECT_FALSE(path_exists(root + "\\bare.exe.ran"));
}

TEST(HostLaunch, FileExists) {
  const std::string root = make_scratch_folder("exists");
  const std::string file = root + "\\文件 a.txt";
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_TRUE(file_exists(file));
  EXPECT_FALSE(file_exists(root));  // a folder is no program file
  EXPECT_FALSE(file_exists(root + "\\none.txt"));
  EXPECT_FALSE(file_exists(""));
}

// A code of 0 and an empty message each drop their own line from the text.
TEST(HostFatal, BoxText) {
  EXPECT_EQ(fatal_error_text(0, ""), "运行时出错!");
  EXPECT_EQ(fatal_error_text(9, ""), "运行时出错!\r\n错误代码：9");
  EXPECT_EQ(fatal_error_text(0, "内存不足"), "运行时出错!\r\n错误信息：内存不足");
}

namespace {

// What one run of fatal_probe left behind. An empty box_text means that no box was seen.
struct ProbeRun {
  DWORD exit_code = 0;
  std::string box_text;
  bool ended_under_the_box = false;  // ended by itself while its box was up
};

// The title alone could match a box of another process, so the owning process id must match too.
// With no box, owner stays 0, which is not the id of a started child, and the result is null.
HWND probe_box(DWORD process_id) {
  HWND box = FindWindowA(nullptr, "错误");
  DWORD owner = 0;
  if (box) GetWindowThreadProcessId(box, &owner);
  return owner == process_id ? box : nullptr;
}

// Runs fatal_probe. Its error box, once it comes, is handed to `on_box` and
// then answered with OK, unless `answer` is false.
ProbeRun run_fatal_probe(const std::string& mode, const std::string& dir, bool answer = true,
                         const std::function<void(HANDLE process)>& on_box = {},
                         const std::string& extra = "") {
  ProbeRun run;
  // `extra` is appended without quotes, so a value with a blank would reach the probe as several
  // arguments.
  std::string command =
      "\"" + executable_folder() + "fatal_probe.exe\" " + mode + " \"" + dir + "\" " + extra;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "cannot start fatal_probe";
    return run;
  }
  const DWORD start = GetTickCount();
  // The wait is also the polling interval: every 20 ms without an end the loop looks for the box,
  // until the probe ends or 20 seconds have passed. The unsigned subtraction stays right when the
  // tick count wraps.
  while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
    if (GetTickCount() - start > 20000) {
      TerminateProcess(process.hProcess, 99);
      ADD_FAILURE() << "fatal_probe did not end";
      break;
    }
    HWND box = probe_box(process.dwProcessId);
    // An empty box_text doubles as the mark that the box hasn't been handled yet, so on_box runs
    // once even though the box is found again in later rounds.
    if (box && run.box_text.empty()) {
      char text[512] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      run.box_text = text;
      if (on_box) on_box(process.hProcess);
      // Posted only after on_box has returned, so the box stays up for as long as the callback
      // takes. Posting doesn't wait for the other process to handle the message.
      if (answer) PostMessageA(box, WM_COMMAND, IDOK, 0);
      // Without an answer nothing here closes the box, so an end after this point is the probe's
      // own. A run that has to be terminated is reported as a failure separately.
      run.ended_under_the_box = !answer;
    }
  }
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

// Counts tick_1, tick_2 and so on up to the first gap: with tick_1 and tick_3 present the result
// is 1.
int tick_markers(const std::string& dir) {
  int count = 0;
  while (path_exists(dir + "\\tick_" + std::to_string(count + 1))) ++count;
  return count;
}

}  // namespace

TEST(HostFatal, ExitsWithMinusOneWithoutTheExitRoutine) {
  const std::string dir = make_scratch_folder("fatal");
  const ProbeRun run = run_fatal_probe("fatal", dir);
  EXPECT_EQ(run.exit_code, static_cast<DWORD>(-1));
  // rfind with position 0 is a test for the beginning; the message after the last label is left
  // open.
  EXPECT_EQ(run.box_text.rfind("运行时出错!\r\n错误代码：9\r\n错误信息：", 0), 0u) << run.box_text;
  for (const char* marker : {"exit_routine", "atexit", "static_destructor"}) {
    EXPECT_FALSE(path_exists(dir + "\\" + marker)) << marker;
  }
}

TEST(HostFatal, NormalEndRunsTheExitRoutineOnce) {
  // The witnesses of the fatal test do fire on a normal end.
  const std::string dir = make_scratch_folder("finish");
  const ProbeRun run = run_fatal_probe("finish", dir);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_TRUE(run.box_text.empty());
  for (const char* marker : {"exit_routine", "atexit", "static_destructor"}) {
    EXPECT_TRUE(path_exists(dir + "\\" + marker)) << marker;
  }
}

TEST(HostFatal, ExhaustedMemoryGoesThroughTheFatalBox) {
  const std::string dir = make_scratch_folder("memory");
  const ProbeRun run = run_fatal_probe("memory", dir);
  EXPECT_EQ(run.exit_code, static_cast<DWORD>(-1));
  EXPECT_EQ(run.box_text, out_of_memory_text());
  EXPECT_EQ(out_of_memory_text(), fatal_error_text(FATAL_OUT_OF_MEMORY, "内存不足"));
  EXPECT_FALSE(path_exists(dir + "\\exit_routine"));
}

TEST(HostFatal, NoHandlerRunsWhileTheBoxIsUp) {
  // A fault in a 100 ms tick: under the box the timer must not tick again.
  const std::string dir = make_scratch_folder("tick");
  // Stays -1 when the callback never ran, so a missing box can't pass for a quiet timer.
  int ticks_under_the_box = -1;
  DWORD alive = 0;
  const ProbeRun run = run_fatal_probe("tick", dir, true, [&](HANDLE process) {
    Sleep(800);  // eight periods of the timer
    ticks_under_the_box = tick_markers(dir);
    alive = WaitForSingleObject(process, 0);
  });
  EXPECT_EQ(ticks_under_the_box, 1);
  EXPECT_EQ(alive, static_cast<DWORD>(WAIT_TIMEOUT)) << "the box must wait for its answer";
  EXPECT_EQ(run.exit_code, static_cast<DWORD>(-1));
  // Counted again after the end, to catch a tick between the answer and the exit.
  EXPECT_EQ(tick_markers(dir), 1);
}

TEST(HostFatal, SecondFatalErrorEndsAtOnce) {
  const std::string dir = make_scratch_folder("twice");
  const std::string event_name = "kestrune-box-seen-" + std::to_string(GetCurrentProcessId());
  // Manual reset and not yet signalled, and created before the probe starts so that the name
  // already exists then. The process id keeps test runs going on side by side apart.
  HANDLE seen = CreateEventA(nullptr, TRUE, FALSE, event_name.c_str());
  const ProbeRun run = run_fatal_probe("twice", dir, false, [&](HANDLE) { SetEvent(seen); },
                                       event_name);
  CloseHandle(seen);
  EXPECT_TRUE(run.ended_under_the_box);
  // The box still carries the text of the first error; the second one ends the process without
  // replacing it.
  EXPECT_EQ(run.box_text, fatal_error_text(2, "first"));
  EXPECT_EQ(run.exit_code, static_cast<DWORD>(-1));
}
