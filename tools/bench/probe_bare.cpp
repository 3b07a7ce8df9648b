// A bare Win32 window program of the main window's size: the yardstick of the
// start-up and memory figures. Prints the time of its first frame and its
// private bytes.
#include <windows.h>

#include <cstdio>

#include "tools/bench/bench_process.h"

namespace {

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    FillRect(dc, &paint.rcPaint, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    TextOutA(dc, 10, 10, "bare", 4);
    EndPaint(hwnd, &paint);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.lpszClassName = "BareWindow";
  RegisterClassA(&window_class);
  const HWND hwnd = CreateWindowExA(0, "BareWindow", "bare", WS_POPUP | WS_SYSMENU, 100, 100, 545,
                                    353, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  GdiFlush();
  char line[64];
  std::snprintf(line, sizeof line, "frame %.6f", bench_now());
  bench_write_line(line);
  // Settled as the program's probe is before it measures.
  MSG msg;
  const double until = bench_now() + 0.6;
  while (bench_now() < until) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  std::snprintf(line, sizeof line, "private %.0f", bench_private_bytes());
  bench_write_line(line);
  return 0;
}
