// The program as its WinMain starts it, for the start-up and memory figures:
// prints the time of its first frame, then opens the program window and a
// message box over the main window and prints its private bytes.
#include <windows.h>

#include <cstdio>

#include "host/message_loop.h"
#include "host/window_unit.h"
#include "toolkit/elements/message_box.h"
#include "tools/bench/bench_app_support.h"
#include "tools/bench/bench_process.h"

namespace {

constexpr UINT SETTLE_MS = 300;

void CALLBACK measure(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  char line[64];
  std::snprintf(line, sizeof line, "private %.0f", bench_private_bytes());
  bench_write_line(line);
  ExitProcess(0);
}

void CALLBACK open_box(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  SetTimer(nullptr, 0, SETTLE_MS, measure);
  show_message_box(unit_window_handle(WindowUnit::Start), "内存", 0, MESSAGE_BOX_DEFAULT_TITLE, 0,
                   nullptr, 0);
}

void CALLBACK open_program_window(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  SetTimer(nullptr, 0, SETTLE_MS, open_box);
  load_window(WindowUnit::Program, WindowUnit::Start);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const HWND hwnd = bench_start_program();
  if (!hwnd) return 1;
  UpdateWindow(hwnd);
  GdiFlush();
  char line[64];
  std::snprintf(line, sizeof line, "frame %.6f", bench_now());
  bench_write_line(line);
  SetTimer(nullptr, 0, SETTLE_MS, open_program_window);
  run_message_loop();
  return 0;
}
