/*
 * Checks paths and starts programs through the Win32 ANSI calls. run_program asks only for a full
 * path and leaves existence to CreateProcessA; launchable_file is the separate test for a file
 * that exists and is not a batch path with a percent sign. It relies on file_exists, and on
 * has_extension, which looks at the last path part alone.
 */
#include "host/launch.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {
constexpr DWORD kInputIdleWaitMs = 1000;

// Only a full path (drive and root, or a UNC name) is run: a partial name would
// be completed from the current folder.
bool is_full_path(const Text& path) {
  const char* p = path.c_str();
  // C:tool.exe fails on its third byte, being relative to the drive's current folder. A short path
  // stops at its terminator before the next byte is read.
  const bool drive = ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) &&
                     p[1] == ':' && (p[2] == '\\' || p[2] == '/');
  return drive || (p[0] == '\\' && p[1] == '\\');
}

}  // namespace

Text program_command_line(const Text& path) { return Text("\"") + path + "\""; }

bool run_program(const Text& path) {
  if (!is_full_path(path)) return false;
  // CreateProcessA takes a writable command line, so it gets a copy of its own.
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
  // Closing the handles lets go of the process without ending it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool file_exists(const Text& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

Text full_path(const Text& path) {
  if (path.empty()) return path;
  const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::vector<char> buffer(needed + 1);
  const DWORD length = GetFullPathNameA(path.c_str(), needed + 1, buffer.data(), nullptr);
  // A longer result means the path grew between the two calls, so the buffer was not filled.
  if (length == 0 || length > needed) return path;
  return Text(buffer.data(), static_cast<int>(length));
}

namespace {

bool has_extension(const Text& path, const char* extension) {
  const Text name = path_file_name(path);
  const int size = lstrlenA(extension);
  return name.length() > size && lstrcmpiA(name.c_str() + name.length() - size, extension) == 0;
}

}  // namespace

bool launchable_file(const Text& path) {
  if (!file_exists(path)) return false;
  const bool batch = has_extension(path, ".bat") || has_extension(path, ".cmd");
  return !(batch && path.find("%") != 0);
}

Text path_file_name(const Text& path) {
  const char* p = path.c_str();
  const char* name = p;
  while (*p) {
    if (*p == '\\' || *p == '/') name = p + 1;
    p = CharNextExA(0, p, 0);
  }
  return Text(name);
}
