// Start-up and memory of the program against a bare Win32 window program,
// both started afresh by turns: the time from CreateProcess to the first
// frame of the main window, and the private bytes with the main window, the
// program window and a message box open.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/bench/bench_support.h"

namespace {

// Odd, so that median() lands on a true middle: of 7 sorted values it takes index 3, with three on
// either side.
constexpr int RUNS = 7;

// A figure stays at -1 when the pipe, the start or the probe's output line fails, and main() tests
// for that.
struct ProbeRun {
  double frame_ms = -1;
  double private_bytes = -1;
};

// Keeps the trailing backslash, so a file name can be appended directly. With no backslash, npos +
// 1 wraps to 0 and the result is empty.
std::string folder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text = path;
  return text.substr(0, text.rfind('\\') + 1);
}

// Runs one probe to its end and picks its figures out of the text it writes to the pipe. The frame
// time is the probe's own bench_now() reading, so subtracting `start` needs a clock that both
// processes share.
ProbeRun run_probe(const std::string& exe) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  ProbeRun run;
  if (!CreatePipe(&read, &write, &inherit, 0)) return run;
  // Both ends were created inheritable; the probe should receive only the write end.
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::string command = "\"" + exe + "\"";
  const double start = bench_now();
  const BOOL made = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                   nullptr, nullptr, &startup, &process);
  // The parent's copy must go before reading starts: while any write handle is open, ReadFile
  // never reports the end of the pipe and the loop would hang.
  CloseHandle(write);
  std::string output;
  if (made) {
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) output.append(buffer, got);
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read);
  double frame = 0, bytes = 0;
  // The number follows the 6 characters of the label: "frame 12.500000" with a start of 12.3 gives
  // 200 ms.
  if (const auto at = output.find("frame "); at != std::string::npos) {
    frame = std::atof(output.c_str() + at + 6);
    run.frame_ms = (frame - start) * 1000.0;
  }
  if (const auto at = output.find("private "); at != std::string::npos) {
    bytes = std::atof(output.c_str() + at + 8);
    run.private_bytes = bytes;
  }
  return run;
}

// Sorts its own copy. The list must not be empty, and an even count yields the upper of the two
// middle values.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const std::string app = folder() + "probe_app.exe";
  const std::string bare = folder() + "probe_bare.exe";
  std::vector<double> app_ms, bare_ms, app_bytes, bare_bytes;
  run_probe(bare);  // a first start warms the file cache for both
  run_probe(app);
  for (int i = 0; i < RUNS; ++i) {
    const ProbeRun a = run_probe(app);
    const ProbeRun b = run_probe(bare);
    // One missing figure ends the benchmark, so the medians below always rest on RUNS complete
    // pairs.
    if (a.frame_ms < 0 || b.frame_ms < 0 || a.private_bytes < 0 || b.private_bytes < 0) {
      std::printf("bench_startup: a probe gave no figures\n");
      return 1;
    }
    app_ms.push_back(a.frame_ms);
    bare_ms.push_back(b.frame_ms);
    app_bytes.push_back(a.private_bytes);
    bare_bytes.push_back(b.private_bytes);
  }
  const double a = median(app_ms), b = median(bare_ms);
  char detail[200];
  std::snprintf(detail, sizeof detail,
                "[program %.1f ms, bare window program %.1f ms to the first frame, medians of %d]",
                a, b, RUNS);
  bench_print("startup", a / b, "x", "<= 3", detail);
  const double am = median(app_bytes) / 1048576.0, bm = median(bare_bytes) / 1048576.0;
  std::snprintf(detail, sizeof detail,
                "[program with main window, program window and message box %.2f MB, bare "
                "window program %.2f MB private]",
                am, bm);
  bench_print("memory", am / bm, "x", "<= 1.5", detail);
  return 0;
}
