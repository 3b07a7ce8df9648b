#include "host/message_loop.h"

namespace {
// Host thread messages live in the WM_APP range, clear of the toolkit's messages.
constexpr UINT kDestroyUnitMessage = WM_APP + 0x3E0;
}  // namespace

void destroy_window_unit(HWND window) {
  if (window) PostThreadMessageA(GetCurrentThreadId(), kDestroyUnitMessage, 0,
                                 reinterpret_cast<LPARAM>(window));
}

bool handle_host_message(const MSG& msg) {
  if (msg.hwnd != nullptr || msg.message != kDestroyUnitMessage) return false;
  const HWND window = reinterpret_cast<HWND>(msg.lParam);
  if (IsWindow(window)) DestroyWindow(window);
  return true;
}

int run_message_loop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (handle_host_message(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
