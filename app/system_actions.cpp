/*
 * Fills the SystemActions table with the Windows calls themselves and the host's launcher and
 * clock.
 */
#include "app/system_actions.h"

#include "host/launch.h"
#include "host/message_loop.h"

namespace {

// The table's end_program takes no argument, so this wrapper names the window unit.
void destroy_start_window() { destroy_window_unit(WindowUnit::Start); }

}  // namespace

SystemActions real_system_actions() {
  return SystemActions{
      .open_process_token = OpenProcessToken,
      .lookup_privilege_value = LookupPrivilegeValueA,
      .adjust_token_privileges = AdjustTokenPrivileges,
      .close_handle = CloseHandle,
      .exit_windows_ex = ExitWindowsEx,
      .run_program = run_program,
      .end_program = destroy_start_window,
      .now = now,
  };
}
