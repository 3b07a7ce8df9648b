#include "app/app_globals.h"

namespace {
HWND g_start_window = nullptr;
}

HWND start_window() { return g_start_window; }
void set_start_window(HWND window) { g_start_window = window; }
