/*
 * Starts the program with stubs in place of its system actions: the token, privilege and shutdown
 * stubs report failure, while the handle and run stubs report success without doing anything.
 */
#include "tools/bench/bench_app_support.h"

#include "app/main_window.h"

namespace {

BOOL WINAPI quiet_open_process_token(HANDLE, DWORD, PHANDLE token) {
  *token = nullptr;
  return FALSE;
}
BOOL WINAPI quiet_lookup_privilege_value(LPCSTR, LPCSTR, PLUID) { return FALSE; }
BOOL WINAPI quiet_adjust_token_privileges(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD,
                                          PTOKEN_PRIVILEGES, PDWORD) {
  return FALSE;
}
BOOL WINAPI quiet_close_handle(HANDLE) { return TRUE; }
// Never the real one: under Wine it ends the session. Refused, so nothing ends.
BOOL WINAPI quiet_exit_windows_ex(UINT, DWORD) { return FALSE; }
bool quiet_run_program(const Text&) { return true; }
void quiet_end_program() {}

}  // namespace

HWND bench_start_program() {
  // The stubs are matched by position, so their order matters.
  return start_program(SystemActions{quiet_open_process_token, quiet_lookup_privilege_value,
                                     quiet_adjust_token_privileges, quiet_close_handle,
                                     quiet_exit_windows_ex, quiet_run_program, quiet_end_program});
}
