/*
 * Gives the tests file, path and timing helpers over plain Win32 calls, plus a watchdog thread.
 * Deferred work passes through one global slot that a thread timer empties, so it runs only while
 * the calling thread dispatches messages. The watchdog shares an event with the guard object:
 * setting it in time ends the thread quietly, while a timeout makes the thread print the process's
 * dialog texts and terminate the process.
 */
#include "tests/test_support.h"

#include <cstdio>
#include <string>

std::string executable_folder() {
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  // CharPrevA steps over whole characters, so a trail byte is never taken for '\'.
  const char* end = folder.c_str() + folder.size();
  const char* p = end;
  while (p > folder.c_str()) {
    p = CharPrevA(folder.c_str(), p);
    if (*p == '\\' || *p == '/') break;
  }
  // The separator itself is kept: for "C:\t\a.exe" the walk stops at index 4 and the first 5
  // characters, "C:\t\", are returned.
  return folder.substr(0, static_cast<std::size_t>(p - folder.c_str()) + 1);
}

std::string make_scratch_folder(const std::string& name) {
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  std::string folder = std::string(temp) + "kestrune-" + std::to_string(GetCurrentProcessId()) +
                       "-" + std::to_string(GetTickCount()) + "-" + name;
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

bool path_exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string read_file(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // A file that cannot be opened reads the same as an empty one.
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string content;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  CloseHandle(file);
  return content;
}

bool wait_for_file(const std::string& path, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  while (!path_exists(path)) {
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps past zero.
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(20);
  }
  return true;
}

namespace {
std::function<void()> g_later;
void CALLBACK run_later(HWND, UINT, UINT_PTR id, DWORD) {
  // A thread timer repeats until killed, and the work may itself run a message loop, so the timer
  // goes first.
  KillTimer(nullptr, id);
  if (auto work = std::move(g_later)) work();
}
}  // namespace

void later(std::function<void()> work, UINT delay_ms) {
  // There is one slot: a second call before the first work has run replaces it.
  g_later = std::move(work);
  SetTimer(nullptr, 0, delay_ms, run_later);
}

namespace {
// The title and text of each dialog box of this process, one per line.
BOOL CALLBACK add_dialog_text(HWND hwnd, LPARAM texts) {
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  char class_name[16] = {};
  GetClassNameA(hwnd, class_name, sizeof class_name);
  if (process == GetCurrentProcessId() && std::string(class_name) == "#32770") {
    char title[256] = {}, text[1024] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    GetDlgItemTextA(hwnd, 0xFFFF, text, sizeof text);  // a message box's text
    *reinterpret_cast<std::string*>(texts) += std::string("  \"") + title + "\": " + text + "\n";
  }
  return TRUE;
}
}  // namespace

HangGuard::HangGuard(std::string what, DWORD limit_ms)
    : what_(std::move(what)),
      limit_ms_(limit_ms),
      ended_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      thread_(CreateThread(nullptr, 0, watch, this, 0, nullptr)) {}

HangGuard::~HangGuard() {
  // The thread reads this object's members, so it must have finished before the handles close and
  // the members go.
  SetEvent(ended_);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(ended_);
}

DWORD WINAPI HangGuard::watch(void* guard) {
  const HangGuard& self = *static_cast<HangGuard*>(guard);
  if (WaitForSingleObject(self.ended_, self.limit_ms_) != WAIT_TIMEOUT) return 0;
  std::string boxes;
  EnumWindows(add_dialog_text, reinterpret_cast<LPARAM>(&boxes));
  std::fflush(stdout);
  std::fprintf(stdout, "Failure: %s did not end within %lu ms; the test process ends here.\n",
               self.what_.c_str(), static_cast<unsigned long>(self.limit_ms_));
  if (!boxes.empty()) std::fprintf(stdout, "Dialog boxes of the process:\n%s", boxes.c_str());
  // TerminateProcess does not flush C streams, so the report would be lost without this.
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 1);
  return 0;
}
