// The program started in-process as its WinMain starts it, with a power
// seam that only records: no benchmark can reach the real ExitWindowsEx.
#pragma once

#include <windows.h>

// Host start-up, the globals, the toolkit start-up, the events and the shown
// start window; returns its handle (null when it cannot be made).
HWND bench_start_program();
