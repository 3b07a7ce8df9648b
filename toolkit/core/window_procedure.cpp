#include "toolkit/core/window_procedure.h"

namespace {

constexpr LRESULT NOT_HANDLED = -1;
constexpr LRESULT WHOLE_WINDOW_IS_CLIENT = 1;

void keep_screen_rect(SkinWindow& window, HWND hwnd) {
  if (WindowRecord* own = window.record()) GetWindowRect(hwnd, &own->screen_rect);
}

HandlerResult on_destroy(SkinWindow& window, HWND hwnd, WPARAM, LPARAM) {
  window.set_mouse_leave_tracking(0);
  window.window_teardown(hwnd);
  return {};
}

HandlerResult on_move(SkinWindow& window, HWND hwnd, WPARAM, LPARAM) {
  keep_screen_rect(window, hwnd);
  return {};
}

HandlerResult on_set_text(SkinWindow& window, HWND, WPARAM, LPARAM lparam) {
  window.window_caption_text_paint(Text(reinterpret_cast<const char*>(lparam)), true, true);
  return {};
}

HandlerResult on_paint(SkinWindow& window, HWND hwnd, WPARAM, LPARAM) {
  const WindowRecord* own = window.record();
  window_paint(hwnd, own ? own->compose.dc : nullptr);
  return {Reply::HandledAfterHook, 0};
}

HandlerResult on_nc_calc_size(SkinWindow&, HWND, WPARAM wparam, LPARAM) {
  // The proposed rectangle stays as it is: the client area is the whole window.
  if (wparam == TRUE) return {Reply::AtOnce, WHOLE_WINDOW_IS_CLIENT};
  return {};
}

// Element timer ids go to the element that armed them; the open fade-in's
// timer is not stepped here.
HandlerResult on_timer(SkinWindow& window, HWND, WPARAM wparam, LPARAM lparam) {
  if (wparam != FADE_IN_TIMER_ID) element_timer_route(window.window_index(), wparam, lparam);
  return {};
}

HandlerResult on_get_background_image(SkinWindow& window, HWND, WPARAM, LPARAM) {
  return {Reply::AtOnce, reinterpret_cast<LRESULT>(window.background_image().image_get_handle())};
}

HandlerResult on_get_theme_colour(SkinWindow& window, HWND, WPARAM, LPARAM) {
  return {Reply::AtOnce, static_cast<LRESULT>(window.theme_colour())};
}

struct MessageRoute {
  UINT message;
  MessageHandler handler;
};

constexpr MessageRoute ROUTES[] = {
    {WM_DESTROY, on_destroy},
    {WM_MOVE, on_move},
    {WM_EXITSIZEMOVE, on_move},
    {WM_SETTEXT, on_set_text},
    {WM_PAINT, on_paint},
    {WM_NCCALCSIZE, on_nc_calc_size},
    {WM_TIMER, on_timer},
    {GET_BACKGROUND_IMAGE_MESSAGE, on_get_background_image},
    {GET_THEME_COLOUR_MESSAGE, on_get_theme_colour},
};

}  // namespace

MessageHandler window_message_handler(UINT message) {
  for (const MessageRoute& route : ROUTES)
    if (route.message == message) return route.handler;
  return nullptr;
}

LRESULT window_default_handling(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                LRESULT result, bool handled, MessageHook hook, WNDPROC previous) {
  if (hook) {
    const LRESULT hooked = hook(hwnd, message, wparam, lparam);
    if (hooked != NOT_HANDLED) return hooked;
  }
  if (handled) return result;
  if (!previous) return DefWindowProcA(hwnd, message, wparam, lparam);
  return CallWindowProcA(previous, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  SkinWindow* window = window_from_handle(hwnd);
  if (!window) return DefWindowProcA(hwnd, message, wparam, lparam);
  // Taken first: the handler may detach the window (WM_DESTROY).
  const WNDPROC previous = window->previous_procedure();
  const MessageHook hook = window->callbacks().message;
  HandlerResult outcome;
  if (const MessageHandler handler = window_message_handler(message))
    outcome = handler(*window, hwnd, wparam, lparam);
  if (outcome.reply == Reply::AtOnce) return outcome.result;
  return window_default_handling(hwnd, message, wparam, lparam, outcome.result,
                                 outcome.reply == Reply::HandledAfterHook, hook, previous);
}
