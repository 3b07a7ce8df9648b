// Helpers the tests share: their own folder, scratch folders, child processes
// and a bound on a test that would hang.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The folder holding the running test executable, with a trailing backslash.
std::string executable_folder();

// A new empty scratch folder under the temporary folder whose name ends in `name`.
std::string make_scratch_folder(const std::string& name);

bool path_exists(const std::string& path);
std::string read_file(const std::string& path);

// Polls until `path` exists or `timeout_ms` passes.
bool wait_for_file(const std::string& path, DWORD timeout_ms);

// Runs once from a thread timer, that is from inside whatever loop runs then.
void later(std::function<void()> work, UINT delay_ms = 20);

// Ends a test process that hangs. Unless it is destroyed within `limit_ms`,
// it writes that `what` did not end, with the text of every dialog box the
// process shows (a fatal error waits on its box), and ends the process with
// exit code 1: a thread that waits on such a box cannot be resumed.
class HangGuard {
 public:
  explicit HangGuard(std::string what, DWORD limit_ms = 5000);
  ~HangGuard();
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  static DWORD WINAPI watch(void* guard);

  std::string what_;
  DWORD limit_ms_;
  HANDLE ended_;
  HANDLE thread_;
};
