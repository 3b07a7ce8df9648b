#include "host/launch.h"

#include <windows.h>

#include <string>

namespace {
constexpr DWORD kInputIdleWaitMs = 1000;

// Only a full path (drive and root, or a UNC name) is run: a partial name would
// be completed from the current folder.
bool is_full_path(const Text& path) {
  const char* p = path.c_str();
  const bool drive = ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) &&
                     p[1] == ':' && (p[2] == '\\' || p[2] == '/');
  return drive || (p[0] == '\\' && p[1] == '\\');
}

}  // namespace

Text program_command_line(const Text& path) { return Text("\"") + path + "\""; }

bool run_program(const Text& path) {
  if (!is_full_path(path)) return false;
  std::string command_line = program_command_line(path).str();
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  WaitForInputIdle(process.hProcess, kInputIdleWaitMs);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool file_exists(const Text& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
