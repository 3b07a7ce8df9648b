// Starts kestrune.exe and brings it into the state a picture of the docs
// shows, then waits to be ended: "tasks" (a few run tasks in the list),
// "program" or "date" (the same, with the program or date window open over
// it) or "error" (the same, with the hour message over it). Only run tasks
// are added.
#include <windows.h>

#include <string>

#include "host/datetime.h"
#include "tests/helpers/program_driver.h"

namespace {

std::string own_folder() {
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

struct SampleTask {
  const char* program;
  double hours_ahead;
  const char* remark;
};
constexpr SampleTask kTasks[] = {
    {"C:\\Tools\\backup.exe", 1.5, "nightly backup"},
    {"C:\\Tools\\report.exe", 3.25, "weekly report"},
    {"C:\\Tools\\sync.exe", 5.0, "sync the photos"},
};

// A time later today; the last minutes of the day when the day is nearly over.
DateParts later_today(double hours, int index) {
  const DateTime now_time = now();
  DateParts at = split_datetime(now_time + hours / 24);
  if (at.day != split_datetime(now_time).day) {
    at = split_datetime(now_time);
    at.hour = 23;
    at.minute = 57 + index;
  }
  at.second = 0;
  return at;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "tasks";
  CreateDirectoryA("C:\\Tools", nullptr);
  for (const SampleTask& task : kTasks)
    CopyFileA((own_folder() + "launch_probe.exe").c_str(), task.program, FALSE);

  ProgramUnderTest program(own_folder() + "..\\kestrune.exe");
  const HWND main = program.window("Kestrune V1.0");
  if (!main) return 1;
  program.wait_idle();
  Sleep(500);
  int index = 0;
  for (const SampleTask& task : kTasks) {
    const HWND chooser = open_program_window(program, main);
    if (!chooser || !choose_program(program, chooser, task.program)) return 2;
    const DateParts at = later_today(task.hours_ahead, index++);
    add_task_at(main, at.hour, at.minute, at.second, task.remark);
  }
  if (mode == "program") {
    const HWND chooser = open_program_window(program, main);
    if (!chooser) return 3;
    type_into(chooser, PROGRAM_PATH_EDIT, "C:\\Tools\\backup.exe");
  } else if (mode == "date") {
    click_at(main, CHOOSE_DATE_BUTTON);
    if (!program.window("日期选择", 10000)) return 4;
  } else if (mode == "error") {
    type_into(main, HOUR_EDIT, "24");
    click_at(main, ADD_TASK_BUTTON);
  }
  // Away from the buttons, so that none is drawn hot.
  SetCursorPos(5, 5);
  Sleep(INFINITE);
}
