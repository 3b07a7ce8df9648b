#include "host/message_loop.h"

#include <vector>

#include "host/window_unit.h"

namespace {

constexpr const char kSignalWindowClass[] = "KestruneHostSignal";
constexpr UINT kDeferredWorkMessage = WM_APP + 0x3E0;

bool g_ending = false;
bool g_marked[WINDOW_UNIT_COUNT] = {};

// One modal opening: its window and the windows it disabled.
struct ModalFrame {
  HWND window = nullptr;
  std::vector<HWND> disabled;
};
std::vector<ModalFrame> g_modal_frames;

LRESULT CALLBACK signal_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kDeferredWorkMessage) {
    run_deferred_work();
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// A message-only window: any loop of the thread, ours or the system's,
// dispatches what is posted to it.
HWND signal_window() {
  static HWND window = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = signal_window_procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kSignalWindowClass;
    RegisterClassA(&wc);
    return CreateWindowExA(0, kSignalWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }();
  return window;
}

void enable_again(ModalFrame& frame) {
  for (HWND window : frame.disabled)
    if (IsWindow(window)) EnableWindow(window, TRUE);
  frame.disabled.clear();
}

bool any_marked() {
  for (bool marked : g_marked)
    if (marked) return true;
  return false;
}

void destroy_unit_window(WindowUnit unit) {
  if (HWND hwnd = unit_window_handle(unit)) {
    modal_window_going(hwnd);
    DestroyWindow(hwnd);
  }
}

// One message of a host loop; false on WM_QUIT.
bool pump_one() {
  MSG msg;
  if (GetMessageA(&msg, nullptr, 0, 0) <= 0) return false;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  run_deferred_work();
  return true;
}

}  // namespace

void destroy_window_unit(WindowUnit unit) {
  if (!unit_window_handle(unit)) return;
  g_marked[static_cast<int>(unit)] = true;
  if (unit == WindowUnit::Start) g_ending = true;
  PostMessageA(signal_window(), kDeferredWorkMessage, 0, 0);
}

bool host_ending() { return g_ending; }

void run_deferred_work() {
  if (g_ending) {
    // Loops that are not ours end on WM_QUIT too; the windows go once they have.
    PostQuitMessage(0);
    return;
  }
  if (!any_marked()) return;
  for (WindowUnit unit : ALL_WINDOW_UNITS) {
    if (!g_marked[static_cast<int>(unit)]) continue;
    g_marked[static_cast<int>(unit)] = false;
    destroy_unit_window(unit);
  }
}

void modal_window_going(HWND hwnd) {
  for (ModalFrame& frame : g_modal_frames)
    if (frame.window == hwnd) enable_again(frame);
}

void load_window(WindowUnit unit, WindowUnit owner) {
  if (g_ending || unit_window_handle(unit)) return;
  // Disabled before the window exists, so that nothing reaches the others meanwhile.
  ModalFrame frame;
  for (WindowUnit other : ALL_WINDOW_UNITS) {
    const HWND window = unit_window_handle(other);
    if (window && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      frame.disabled.push_back(window);
    }
  }
  g_modal_frames.push_back(frame);
  const HWND window = create_window_unit(unit, unit_window_handle(owner));
  g_modal_frames.back().window = window;
  bool quit = false;
  while (window && IsWindow(window) && !g_ending) {
    if (!pump_one()) {
      quit = true;
      break;
    }
  }
  enable_again(g_modal_frames.back());
  g_modal_frames.pop_back();
  if (window && IsWindow(window)) DestroyWindow(window);
  // The loop that called us ends as well.
  if (quit || g_ending) PostQuitMessage(0);
  if (HWND owner_window = unit_window_handle(owner); owner_window && !g_ending) {
    SetActiveWindow(owner_window);
  }
}

int run_message_loop() {
  while (open_window_unit_count() > 0 && !g_ending) {
    if (!pump_one()) break;
  }
  // The program ends: the windows left go now, the start window last.
  for (WindowUnit unit : {WindowUnit::Program, WindowUnit::Date, WindowUnit::Start})
    destroy_unit_window(unit);
  // A later run (a test's) starts afresh: no end pending, no WM_QUIT left.
  g_ending = false;
  for (bool& marked : g_marked) marked = false;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  return 0;
}
