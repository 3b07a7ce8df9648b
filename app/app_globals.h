// The application's global state, built at start-up and destroyed by the exit routine.
#pragma once

#include <windows.h>

// The start window, once the host has created it.
HWND start_window();
void set_start_window(HWND window);
