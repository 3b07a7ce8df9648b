// The one seam through which the schedule reaches the system: the shutdown
// privilege, the shut-down, log-off and restart requests, program launching
// and the end of the program. Tests install a recording table.
#pragma once

#include <windows.h>

#include "host/text.h"

struct SystemActions {
  BOOL(WINAPI* open_process_token)(HANDLE process, DWORD access, PHANDLE token);
  BOOL(WINAPI* lookup_privilege_value)(LPCSTR system, LPCSTR name, PLUID luid);
  BOOL(WINAPI* adjust_token_privileges)(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES state,
                                        DWORD length, PTOKEN_PRIVILEGES previous,
                                        PDWORD return_length);
  BOOL(WINAPI* close_handle)(HANDLE handle);
  BOOL(WINAPI* exit_windows_ex)(UINT flags, DWORD reason);
  bool (*run_program)(const Text& path);
  void (*end_program)();  // destroys the start window from the message loop
};

// The table that calls advapi32, ExitWindowsEx and CreateProcess.
SystemActions real_system_actions();
