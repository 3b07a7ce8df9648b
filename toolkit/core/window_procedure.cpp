/*
 * Receives the messages of a skinned window and decides who answers them. window_procedure finds
 * the SkinWindow of the handle and looks the message up in a table; the handler does the toolkit's
 * part and returns how to go on. An empty outcome goes to the application's hook and then to the
 * previous procedure, a handled one to the hook alone, and an immediate one straight back to the
 * sender. Handlers may run callbacks that detach the window, so the hook and the previous
 * procedure are read before the handler is called.
 */
#include "toolkit/core/window_procedure.h"

#include "toolkit/core/window_animation.h"
#include "toolkit/core/window_keyboard.h"
#include "toolkit/core/window_mouse.h"

namespace {

// A hook returns this to let a message go on. Any other value, 0 included, becomes the final
// answer.
constexpr LRESULT NOT_HANDLED = -1;
constexpr LRESULT WHOLE_WINDOW_IS_CLIENT = 1;
constexpr LRESULT ALLOW_DEACTIVATION = 1;

// The hook still sees the message and can replace this result; the previous procedure is left out.
HandlerResult handled(LRESULT result = 0) { return {Reply::HandledAfterHook, result}; }
// Leaves out both the hook and the previous procedure.
HandlerResult at_once(LRESULT result) { return {Reply::AtOnce, result}; }

void keep_screen_rect(SkinWindow& window, HWND hwnd) {
  // Wheel messages and the system menu convert between screen and client points with this
  // rectangle, so the move and size handlers refresh it.
  if (WindowRecord* own = window.record()) GetWindowRect(hwnd, &own->screen_rect);
}

int focused_id(const SkinWindow& window) {
  return element_id_at(window.window_index(), window.focused_position());
}

// ---- Window state -------------------------------------------------------------------------

HandlerResult on_destroy(SkinWindow& window, HWND hwnd, WPARAM, LPARAM) {
  window.set_mouse_leave_tracking(0);
  // The empty outcome still sends WM_DESTROY on to the hook and the previous procedure, which
  // window_procedure saved before this call.
  window.window_teardown(hwnd);
  return {};
}

HandlerResult on_move(SkinWindow& window, HWND hwnd, WPARAM, LPARAM) {
  keep_screen_rect(window, hwnd);
  return {};
}

HandlerResult on_size(SkinWindow& window, HWND hwnd, WPARAM, LPARAM lparam) {
  // Done before window_on_size, whose resize callback may already need the new place.
  keep_screen_rect(window, hwnd);
  window_on_size(window, hwnd, loword_signed(lparam), hiword_signed(lparam));
  return handled();
}

HandlerResult on_get_min_max_info(SkinWindow& window, HWND hwnd, WPARAM, LPARAM lparam) {
  keep_screen_rect(window, hwnd);
  // The structure belongs to the sender and is changed in place; a hook called afterwards sees the
  // changed values.
  window_size_rule(window, *reinterpret_cast<MINMAXINFO*>(lparam));
  return handled();
}

HandlerResult on_window_pos_changing(SkinWindow&, HWND hwnd, WPARAM, LPARAM lparam) {
  if (window_show_position_rule(hwnd, *reinterpret_cast<WINDOWPOS*>(lparam))) return handled();
  return {};
}

HandlerResult on_activate(SkinWindow& window, HWND, WPARAM wparam, LPARAM) {
  // The toolkit focus survives deactivation, so the same element is repainted as focused when the
  // window becomes active again.
  const int element_id = focused_id(window);
  if (element_id == 0) return {};
  // The high word tells whether the window is minimised, so it must not take part in the
  // comparison.
  const bool deactivated = LOWORD(wparam) == WA_INACTIVE;
  window_send_to_element(window, element_id, WM_PAINT, 0,
                         deactivated ? PAINT_FOCUS_LOST : PAINT_PLAIN);
  const WindowCallbacks& callbacks = window.callbacks();
  window_call_element_callback(window, deactivated ? callbacks.focus_lost : callbacks.focus_gained,
                               element_id);
  return {};
}

HandlerResult on_kill_focus(SkinWindow& window, HWND hwnd, WPARAM, LPARAM) {
  // Only while the window stays active: deactivation keeps the element's focus.
  const int element_id = focused_id(window);
  if (element_id == 0 || GetActiveWindow() != hwnd) return {};
  // No null test is needed: a nonzero id came from a record at this same position.
  const ElementRecord* focused = element_record(window.window_index(), window.focused_position());
  if (focused->element->disabled() != 0) return {};
  // Cleared before the repaint, so the element is painted when it no longer has the focus. A
  // disabled element has left above and keeps it.
  window.set_focused_position(0);
  window_send_to_element(window, element_id, WM_PAINT, 0, PAINT_FOCUS_LOST);
  return {};
}

HandlerResult on_set_text(SkinWindow& window, HWND, WPARAM, LPARAM lparam) {
  // Paints the toolkit's own caption; the empty outcome then lets the previous procedure handle
  // the text as well.
  window.window_caption_text_paint(Text(reinterpret_cast<const char*>(lparam)), true, true);
  return {};
}

HandlerResult on_paint(SkinWindow& window, HWND hwnd, WPARAM, LPARAM) {
  const WindowRecord* own = window.record();
  window_paint(hwnd, own ? own->compose.dc : nullptr);
  return handled();
}

HandlerResult on_close(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  const int effect = window.close_effect();
  if (effect == CLOSE_EFFECT_NONE) return {};
  // The animation runs before anyone has agreed to the close. Its result is kept because
  // window_close_refused needs it to bring the window back.
  const bool made_layered = window_close_animation(window.window_index(), effect);
  // The close itself: the message hook, then the previous procedure.
  const LRESULT result =
      window_default_handling(hwnd, WM_CLOSE, wparam, lparam, 0, false,
                              window.callbacks().message, window.previous_procedure());
  // Still there: the close was refused, so the window shows again.
  if (IsWindow(hwnd) && window_from_handle(hwnd) == &window) window_close_refused(hwnd, made_layered);
  // WM_CLOSE has already been through the hook and the previous procedure above; any other kind of
  // reply would send it through them a second time.
  return at_once(result);
}

// With no frame, window and client coordinates start at the same corner, and the conversions with
// screen_rect rely on that.
HandlerResult on_nc_calc_size(SkinWindow&, HWND, WPARAM wparam, LPARAM) {
  // The proposed rectangle stays as it is: the client area is the whole window.
  if (wparam == TRUE) return at_once(WHOLE_WINDOW_IS_CLIENT);
  return {};
}

HandlerResult on_nc_activate(SkinWindow&, HWND hwnd, WPARAM wparam, LPARAM) {
  // The toolkit draws no system caption; a minimised window keeps the system's.
  if (wparam == FALSE) return at_once(ALLOW_DEACTIVATION);
  if (!IsIconic(hwnd)) return at_once(0);
  return {};
}

HandlerResult on_command(SkinWindow&, HWND hwnd, WPARAM wparam, LPARAM) {
  // The system menu shown from the caption icon reports its choice this way.
  SendMessageA(hwnd, WM_SYSCOMMAND, wparam, 0);
  return {};
}

HandlerResult on_timer(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  window_on_timer(window, hwnd, wparam, lparam);
  return {};
}

// ---- Keyboard --------------------------------------------------------------------------------

HandlerResult on_key_down(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  // The result is dropped, here and for WM_CHAR: the key still goes on to the message hook and the
  // previous procedure.
  window_on_key_down(window, hwnd, wparam, lparam);
  return {};
}

HandlerResult on_key_up(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  window_on_key_up(window, hwnd, wparam, lparam);
  return {};
}

HandlerResult on_char(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  window_on_char(window, hwnd, wparam, lparam);
  return {};
}

HandlerResult on_sys_key_down(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  // Passed on even when an element was activated, so system keys such as Alt+F4 keep working.
  window_on_sys_key_down(window, hwnd, wparam, lparam);
  return {};
}

HandlerResult on_sys_char(SkinWindow& window, HWND, WPARAM wparam, LPARAM) {
  // An access key's character: the system would beep for a menu it does not find.
  if (window_answers_sys_char(window, wparam)) return handled();
  return {};
}

HandlerResult on_register_access_key(SkinWindow& window, HWND, WPARAM wparam, LPARAM lparam) {
  // The element id comes in wparam and the key code in lparam. The sender gets the 1 or 0
  // directly.
  return at_once(window_set_access_key(window, static_cast<int>(wparam), static_cast<int>(lparam)));
}

// ---- Mouse -----------------------------------------------------------------------------------

HandlerResult on_mouse_move(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  // One request brings one WM_MOUSELEAVE, so it is made once per visit of the pointer. The flag
  // stays 0 if the request fails, and the next move tries again.
  if (window.mouse_leave_tracking() == 0)
    window.set_mouse_leave_tracking(mouse_leave_track(hwnd, TME_LEAVE) ? 1 : 0);
  window_mouse_dispatch(window, hwnd, WM_MOUSEMOVE, wparam, lparam);
  return {};
}

HandlerResult on_left_button_down(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  const int element_id = window_mouse_dispatch(window, hwnd, WM_LBUTTONDOWN, wparam, lparam);
  // The mark is put in by on_left_button_double_click, which sends the second press through this
  // handler.
  const bool second_press = wparam == DOUBLE_CLICK_MARK;
  if (element_id == 0) {
    // The dispatch may have run a move or size loop in which the window was detached, so the
    // handle is checked again.
    if (second_press && window_from_handle(hwnd) == &window)
      window_caption_double_click(window, hwnd, lparam);
    return {};
  }
  const WindowCallbacks& callbacks = window.callbacks();
  if (!second_press) {
    window_call_element_callback(window, callbacks.left_down, element_id);
    return {};
  }
  // A second press is reported as a double click instead of another left_down.
  window_send_to_element(window, element_id, WM_LBUTTONDBLCLK, DOUBLE_CLICK_MARK, lparam);
  window_call_element_callback(window, window.callbacks().double_click, element_id);
  return {};
}

HandlerResult on_left_button_up(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  const int element_id = window_mouse_dispatch(window, hwnd, WM_LBUTTONUP, wparam, lparam);
  // For a completed click this comes after the activate callback, which the dispatch has already
  // run.
  if (element_id != 0) window_call_element_callback(window, window.callbacks().left_up, element_id);
  return {};
}

HandlerResult on_left_button_double_click(SkinWindow&, HWND hwnd, WPARAM, LPARAM lparam) {
  // The second press of a double click, marked.
  SendMessageA(hwnd, WM_LBUTTONDOWN, DOUBLE_CLICK_MARK, lparam);
  // The sent WM_LBUTTONDOWN did the whole work, so a hook sees the marked press but not
  // WM_LBUTTONDBLCLK.
  return at_once(0);
}

HandlerResult on_right_button_down(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  const int element_id = window_mouse_dispatch(window, hwnd, WM_RBUTTONDOWN, wparam, lparam);
  if (element_id == 0) return {};
  // The menu stays open inside this call, so right_down follows when it has closed, and is skipped
  // if the element is gone by then.
  if (element_id == window.caption_icon().element_id())
    window_show_system_menu(window, hwnd, lparam);
  window_call_element_callback(window, window.callbacks().right_down, element_id);
  return {};
}

HandlerResult on_right_button_up(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  const int element_id = window_mouse_dispatch(window, hwnd, WM_RBUTTONUP, wparam, lparam);
  if (element_id != 0)
    window_call_element_callback(window, window.callbacks().right_up, element_id);
  return {};
}

HandlerResult on_mouse_wheel(SkinWindow& window, HWND hwnd, WPARAM wparam, LPARAM lparam) {
  window_forward_screen_mouse(window, hwnd, WM_MOUSEWHEEL, wparam, lparam);
  return {};
}

HandlerResult on_mouse_leave(SkinWindow& window, HWND hwnd, WPARAM, LPARAM) {
  window_on_mouse_leave(window, hwnd);
  return {};
}

HandlerResult on_capture_changed(SkinWindow& window, HWND hwnd, WPARAM, LPARAM lparam) {
  // lparam is the window that gains the capture, null when it was simply released.
  window_on_capture_lost(window, hwnd, reinterpret_cast<HWND>(lparam));
  return {};
}

// ---- Questions ------------------------------------------------------------------------------

HandlerResult on_get_background_image(SkinWindow& window, HWND, WPARAM, LPARAM) {
  return at_once(reinterpret_cast<LRESULT>(window.background_image().image_get_handle()));
}

HandlerResult on_get_theme_colour(SkinWindow& window, HWND, WPARAM, LPARAM) {
  return at_once(static_cast<LRESULT>(window.theme_colour()));
}

struct MessageRoute {
  UINT message;
  MessageHandler handler;
};

// The first match wins, so a second entry for the same message would not be reached.
constexpr MessageRoute ROUTES[] = {
    {WM_DESTROY, on_destroy},
    {WM_MOVE, on_move},
    {WM_EXITSIZEMOVE, on_move},
    {WM_SIZE, on_size},
    {WM_ACTIVATE, on_activate},
    {WM_KILLFOCUS, on_kill_focus},
    {WM_SETTEXT, on_set_text},
    {WM_PAINT, on_paint},
    {WM_CLOSE, on_close},
    {WM_GETMINMAXINFO, on_get_min_max_info},
    {WM_WINDOWPOSCHANGING, on_window_pos_changing},
    {WM_NCCALCSIZE, on_nc_calc_size},
    {WM_NCACTIVATE, on_nc_activate},
    {WM_KEYDOWN, on_key_down},
    {WM_KEYUP, on_key_up},
    {WM_CHAR, on_char},
    {WM_SYSKEYDOWN, on_sys_key_down},
    {WM_SYSCHAR, on_sys_char},
    {WM_COMMAND, on_command},
    {WM_TIMER, on_timer},
    {WM_MOUSEMOVE, on_mouse_move},
    {WM_LBUTTONDOWN, on_left_button_down},
    {WM_LBUTTONUP, on_left_button_up},
    {WM_LBUTTONDBLCLK, on_left_button_double_click},
    {WM_RBUTTONDOWN, on_right_button_down},
    {WM_RBUTTONUP, on_right_button_up},
    {WM_MOUSEWHEEL, on_mouse_wheel},
    {WM_MOUSELEAVE, on_mouse_leave},
    {WM_CAPTURECHANGED, on_capture_changed},
    {REGISTER_ACCESS_KEY_MESSAGE, on_register_access_key},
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
  // CallWindowProcA is required: the saved value may be a handle that the system translates, not a
  // function address.
  return CallWindowProcA(previous, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  SkinWindow* window = window_from_handle(hwnd);
  // Covers messages that arrive while no SkinWindow belongs to the handle.
  if (!window) return DefWindowProcA(hwnd, message, wparam, lparam);
  // Taken first: the handler may detach the window (WM_DESTROY).
  const WNDPROC previous = window->previous_procedure();
  const MessageHook hook = window->callbacks().message;
  HandlerResult outcome;
  if (const MessageHandler handler = window_message_handler(message))
    outcome = handler(*window, hwnd, wparam, lparam);
  // From here on just the saved hook and procedure are used, since the handler may have detached
  // the window.
  if (outcome.reply == Reply::AtOnce) return outcome.result;
  return window_default_handling(hwnd, message, wparam, lparam, outcome.result,
                                 outcome.reply == Reply::HandledAfterHook, hook, previous);
}
