/*
 * Brackets a run of the program: host_startup sets up memory reporting, OLE and the current
 * folder, and host_finish closes OLE after the exit routine.
 */
#include "host/startup.h"

#include <windows.h>
#include <ole2.h>

#include <string>

#include "host/fatal.h"

namespace {
ExitRoutine g_exit_routine = nullptr;
}

void host_startup() {
  install_out_of_memory_handler();
  OleInitialize(nullptr);
  // Wide on purpose: a code-page-936 trail byte can equal '\\'.
  wchar_t path[MAX_PATH * 2] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return;
  std::wstring folder(path, length);
  const auto slash = folder.find_last_of(L"\\/");
  if (slash != std::wstring::npos) {
    // The slash stays, so a root folder keeps its full form.
    folder.resize(slash + 1);
    SetCurrentDirectoryW(folder.c_str());
  }
}

void set_exit_routine(ExitRoutine routine) { g_exit_routine = routine; }

int host_finish() {
  if (ExitRoutine routine = g_exit_routine) {
    // Cleared first, so a nested call cannot run it twice.
    g_exit_routine = nullptr;
    routine();
  }
  OleUninitialize();
  return 0;
}
