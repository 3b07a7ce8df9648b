// The one seam through which the application reaches the system: the
// shutdown privilege, the shut-down, log-off and restart requests, program
// launching, the end of the program and the current time. Tests install a
// recording table.
#pragma once

#include <windows.h>

#include "host/datetime.h"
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
  DateTime (*now)() = ::now;  // the local time in whole seconds
};

// The table that calls advapi32, ExitWindowsEx, CreateProcess and the local clock.
SystemActions real_system_actions();
