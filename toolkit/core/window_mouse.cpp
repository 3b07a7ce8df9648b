/*
 * Turns mouse messages in client coordinates into presses, hover changes, drags and activations of
 * windowless elements. The dispatch tries a busy window, the border and a held capture in turn,
 * then hit-tests the elements; capture, focus and hover are positions kept in SkinWindow.
 * Callbacks and the system's nested loops can destroy the window or remove elements, so the code
 * remembers ids, looks records up again and tests still_attached before it goes on. Loops and real
 * input go through a replaceable table of calls. The size, position and caption button rules at
 * the end work apart from the dispatch.
 */
#include "toolkit/core/window_mouse.h"

namespace {

// The border bands: 8 px at the top and the left, 9 px at the right and the bottom.
constexpr int BORDER_NEAR_BAND = 8;
// Tested with >, so a value of 10 gives 9 px: in a window 100 wide, x from 91 to 99.
constexpr int BORDER_FAR_BAND = 10;
// Reaches 2 px past the left band, but counts only where y is already in the top or bottom band.
constexpr int BORDER_CORNER = 10;
// The system menu opens a little right of and below the pointer.
constexpr int MENU_OFFSET_X = 5;
constexpr int MENU_OFFSET_Y = 10;
// The smallest tracking size: room for the caption buttons and a little more.
constexpr int MIN_TRACK_EXTRA_WIDTH = 40;
constexpr int MIN_TRACK_HEIGHT = 40;
// What the close button takes beyond an ordinary caption button.
constexpr int CLOSE_BUTTON_EXTRA = CLOSE_BUTTON_WIDTH - CAPTION_BUTTON_WIDTH;

// ---- The system's calls ------------------------------------------------------------------

bool system_left_button_down() {
  // The state that came with the input being handled (a press not yet
  // followed by its release), or the hardware's now. Either way a release is
  // still to come through the queue, which is what ends the system's loops.
  // (Wine may answer GetAsyncKeyState from a cache for 50 ms.)
  const int physical = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  // GetKeyState knows logical buttons, while GetAsyncKeyState needs the physical one chosen above.
  // Bit 0x8000 is the down state; the other bits are masked out.
  return (GetKeyState(VK_LBUTTON) & 0x8000) != 0 || (GetAsyncKeyState(physical) & 0x8000) != 0;
}

// SendMessage returns when the move is over. The window's own messages are handled inside it, so a
// caller has to test still_attached before it uses the SkinWindow again.
void system_move_loop(HWND hwnd) { SendMessageA(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0); }

void system_size_loop(HWND hwnd, int side) {
  // The WMSZ_ code sits in the low bits of the command: the top side, 3, gives 0xF003.
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_SIZE | static_cast<WPARAM>(side), 0);
}

void system_popup_menu(HWND hwnd, HMENU menu, int x, int y) {
  TrackPopupMenu(menu, 0, x, y, 0, hwnd, nullptr);
}

BOOL system_track_mouse(HWND hwnd, DWORD flags) {
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), flags, hwnd, 0};
  return TrackMouseEvent(&track);
}

bool system_read_work_area(RECT* area) {
  return SystemParametersInfoA(SPI_GETWORKAREA, 0, area, 0) != FALSE;
}

// Filled by position, so the order must be that of the members of WindowInputSystem.
constexpr WindowInputSystem SYSTEM_INPUT{system_left_button_down, system_move_loop,
                                         system_size_loop,        system_popup_menu,
                                         system_track_mouse,      system_read_work_area};
// Holds the caller's table without copying it, so a replacement has to live until another call of
// set_window_input.
const WindowInputSystem* input_in_force = &SYSTEM_INPUT;

// ---- Small pieces --------------------------------------------------------------------------

bool still_attached(const SkinWindow& window, HWND hwnd) {
  // Both halves count: a callback may have detached the object, or it may by now belong to another
  // handle. The SkinWindow object itself must still exist for this test.
  return window.attached() && window.hwnd() == hwnd;
}

// The element's record, looked up by id; null when it is gone.
const ElementRecord* record_of(const SkinWindow& window, int element_id) {
  // Use the pointer before the next paint, message or callback, since these may change the
  // elements; afterwards it is fetched again by id.
  return element_record(window.window_index(), window_element_position(window, element_id));
}

bool enabled(const ElementRecord& record) { return record.element->disabled() == 0; }

void paint_element(const SkinWindow& window, int element_id, LPARAM cause) {
  window_send_to_element(window, element_id, WM_PAINT, 0, cause);
}

// The system's size loop on one side, only while the left button is really down.
void size_by_border(HWND hwnd, int side) {
  if (window_input().left_button_down()) window_input().size_loop(hwnd, side);
}

void set_system_cursor(int id) { SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(id))); }

// The release that ends a capture: the captured element gets it, and is
// activated when the pointer is still over it.
int end_capture(SkinWindow& window, HWND hwnd, LPARAM lparam) {
  const int captured_id = element_id_at(window.window_index(), window.captured_position());
  // Cleared first: releasing the capture reports its loss to the window.
  window.set_captured_position(0);
  // With the flag at 0, the WM_CAPTURECHANGED that ReleaseCapture sends finds nothing to do in
  // window_on_capture_lost, so the element is not repainted as left.
  window.set_capture_flag(0);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!still_attached(window, hwnd)) return 0;
  int under_id = 0;
  element_hit_test(window.window_index(), lparam, &under_id);
  // Pressed on one element and released over another: nothing is activated, but the id under the
  // pointer is still returned, so the caller reports the button-up there.
  if (under_id == 0 || under_id != captured_id) return under_id;
  // The element acts first, then the system menu for the caption icon, then the application's
  // callback. The first two can close the window, hence the tests after them.
  window_send_to_element(window, under_id, ACTIVATE_MESSAGE, 0, 0);
  if (!still_attached(window, hwnd)) return 0;
  if (under_id == window.caption_icon().element_id()) window_show_system_menu(window, hwnd, lparam);
  if (!still_attached(window, hwnd)) return 0;
  window_call_element_callback(window, window.callbacks().activate, under_id);
  return under_id;
}

// A left press on a focusable, enabled element: capture, focus, callbacks.
void press_focusable(SkinWindow& window, HWND hwnd, int pressed_id) {
  const int position = window_element_position(window, pressed_id);
  window.set_focus_rect_flag(0);
  window.set_capture_flag(1);
  window.set_captured_position(position);
  SetCapture(hwnd);
  // Read before the new position overwrites it. The focus has already moved when the callbacks
  // below run, so they find the new state.
  const int old_id = element_id_at(window.window_index(), window.focused_position());
  window.set_focused_position(position);
  if (old_id != 0 && old_id != pressed_id) {
    // A hidden element loses the focus without a repaint or a callback.
    const ElementRecord* old = record_of(window, old_id);
    if (old && old->visible != 0) {
      paint_element(window, old_id, PAINT_FOCUS_LOST);
      window_call_element_callback(window, window.callbacks().focus_lost, old_id);
    }
  }
  // Also called when the pressed element already had the focus; the focus-lost part above is
  // skipped then.
  window_call_element_callback(window, window.callbacks().focus_gained, pressed_id);
  if (still_attached(window, hwnd)) window_take_keyboard_focus(hwnd);
}

// The element under the pointer changed: the one left is repainted as left.
void leave_hovered(SkinWindow& window, int hovered_id) {
  const ElementRecord* hovered = record_of(window, hovered_id);
  if (!hovered || hovered->visible == 0) return;
  paint_element(window, hovered_id, PAINT_MOUSE_LEFT);
  window_call_element_callback(window, window.callbacks().mouse_leave, hovered_id);
}

void enter_element(SkinWindow& window, int element_id) {
  window_call_element_callback(window, window.callbacks().mouse_enter, element_id);
  // Looked up after the callback, which may have removed the element or changed its tooltip; the
  // text is read only now.
  const ElementRecord* entered = record_of(window, element_id);
  if (!entered) return;
  const Text tip = entered->element->tooltip_text();
  if (!tip.empty()) entered->element->element_apply_tooltip(tip);
}

}  // namespace

const WindowInputSystem& system_window_input() { return SYSTEM_INPUT; }
const WindowInputSystem& window_input() { return *input_in_force; }
void set_window_input(const WindowInputSystem* calls) {
  input_in_force = calls ? calls : &SYSTEM_INPUT;
}

std::optional<RECT> work_area_get() {
  RECT area{};
  if (!window_input().read_work_area(&area)) return std::nullopt;
  return area;
}

BOOL mouse_leave_track(HWND hwnd, DWORD flags) { return window_input().track_mouse(hwnd, flags); }

int element_id_at(int window_index, int position) {
  const ElementRecord* record = element_record(window_index, position);
  return record ? record->id : 0;
}

int window_element_position(const SkinWindow& window, int element_id) {
  if (element_id == 0 || !window.attached()) return 0;
  return find_element_position(window.window_index(), element_id);
}

void window_call_element_callback(const SkinWindow& window, ElementCallback callback,
                                  int element_id) {
  if (!callback) return;
  const ElementRecord* record = record_of(window, element_id);
  if (!record) return;
  callback(record->host, record->id, record->element, record->type);
}

LRESULT window_send_to_element(const SkinWindow& window, int element_id, UINT message,
                               WPARAM wparam, LPARAM lparam, RedrawMode mode) {
  const int position = window_element_position(window, element_id);
  const ElementRecord* record = element_record(window.window_index(), position);
  if (!record) return 0;
  return element_send_message(window.window_index(), position, record->host, message, wparam,
                              lparam, mode);
}

void window_take_keyboard_focus(HWND hwnd) {
  // GetFocus reports a window of this thread only. With null there is nobody to tell, and SetFocus
  // follows directly.
  const HWND focus = GetFocus();
  if (focus == hwnd) return;
  if (focus) SendMessageA(focus, WM_KILLFOCUS, 0, 0);
  SetFocus(hwnd);
}

void window_drag(HWND hwnd) {
  // With the button already up there would be no release left to end the loop, and the window
  // would follow the pointer.
  if (window_input().left_button_down()) window_input().move_loop(hwnd);
}

// ---- Mouse dispatch --------------------------------------------------------------------------

int window_mouse_dispatch(SkinWindow& window, HWND hwnd, UINT message, WPARAM wparam,
                          LPARAM lparam) {
  // A busy window ignores the mouse altogether, border and capture included.
  if (window.busy()) return 0;
  // Comes before the elements: one that reaches into the border band gets no moves or presses
  // there while the border is active.
  if (window_border_resize(window, hwnd, message, lparam)) return 0;

  // During a press the captured element gets the messages wherever the pointer is, and the hover
  // does not change. Only the left release goes on to end_capture.
  if (window.capture_flag() != 0) {
    const int captured_id = element_id_at(window.window_index(), window.captured_position());
    window_send_to_element(window, captured_id, message, wparam, lparam);
    if (message != WM_LBUTTONUP || !still_attached(window, hwnd)) return 0;
    return end_capture(window, hwnd, lparam);
  }

  int under_id = 0;
  element_hit_test(window.window_index(), lparam, &under_id);
  // Kept as an id, since after a callback the position may belong to another element.
  const int hovered_id = element_id_at(window.window_index(), window.hovered_position());
  if (under_id != hovered_id && hovered_id != 0) {
    leave_hovered(window, hovered_id);
    if (!still_attached(window, hwnd)) return 0;
  }

  const ElementRecord* under = record_of(window, under_id);
  const bool over_element = under != nullptr;
  if (over_element) {
    if (message == WM_LBUTTONDOWN) {
      // An element that takes no focus or is disabled acts as part of the window body: pressing it
      // drags the window, unless bit 0 of the drag lock is set.
      if (under->focusable != 0 && enabled(*under))
        press_focusable(window, hwnd, under_id);
      else if ((window.drag_lock() & 1) == 0)
        window_drag(hwnd);
      // The callbacks or the move loop may have ended the window; 0 tells the caller that there is
      // no element to report.
      if (!still_attached(window, hwnd)) return 0;
    }
    // From here on the element is looked up by its id after every call out.
    window_send_to_element(window, under_id, message, wparam, lparam);
    if (!still_attached(window, hwnd)) return 0;
    if (const ElementRecord* element = record_of(window, under_id)) {
      // Both 0 and the default id leave the cursor as it is.
      const int cursor = element->element->element_cursor();
      if (cursor != 0 && cursor != DEFAULT_CURSOR_ID) set_system_cursor(cursor);
    }
    if (message == WM_MOUSEMOVE && under_id != hovered_id) {
      enter_element(window, under_id);
      if (!still_attached(window, hwnd)) return 0;
    }
  } else if (message == WM_LBUTTONDOWN) {
    // The element that has the toolkit focus keeps it.
    window_take_keyboard_focus(hwnd);
    if ((window.drag_lock() & 1) == 0) window_drag(hwnd);
    if (!still_attached(window, hwnd)) return 0;
  }

  // The callbacks may have moved or removed the element, so its position is looked up now. Over
  // empty space id 0 gives position 0, which means no hover.
  window.set_hovered_position(window_element_position(window, under_id));
  return over_element ? under_id : 0;
}

bool window_border_resize(SkinWindow& window, HWND hwnd, UINT message, LPARAM lparam) {
  // A press in progress is left alone, so dragging inside an element is not cut off when the
  // pointer crosses the border.
  if (window.size_lock() != 0 || window.capture_flag() != 0) return false;
  if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN)
    return false;
  if (IsZoomed(hwnd)) return false;
  const int side = border_hit_test(lparam, window.size().cx, window.size().cy);
  // From here on the message counts as taken, moves and right presses too, and the dispatch does
  // not pass it to an element.
  if (side == 0) return false;
  const int hovered_id = element_id_at(window.window_index(), window.hovered_position());
  if (hovered_id != 0) paint_element(window, hovered_id, PAINT_NORMAL);
  if (message == WM_LBUTTONDOWN && still_attached(window, hwnd)) size_by_border(hwnd, side);
  return true;
}

// In a window of 400 by 300, (395, 295) lies past 390 and 290 and gives the bottom right corner,
// (9, 4) gives the top left and (9, 100) gives 0. Rows are tested first, so the corners are
// settled before the plain left and right sides.
int border_hit_test(LPARAM lparam, int width, int height) {
  const int x = loword_signed(lparam);
  const int y = hiword_signed(lparam);
  const bool left_corner = x < BORDER_CORNER;
  const bool right_band = x > width - BORDER_FAR_BAND;
  int side = 0;
  LPCSTR cursor = nullptr;
  if (y < BORDER_NEAR_BAND) {
    if (left_corner) side = WMSZ_TOPLEFT, cursor = IDC_SIZENWSE;
    else if (right_band) side = WMSZ_TOPRIGHT, cursor = IDC_SIZENESW;
    else side = WMSZ_TOP, cursor = IDC_SIZENS;
  } else if (y > height - BORDER_FAR_BAND) {
    if (left_corner) side = WMSZ_BOTTOMLEFT, cursor = IDC_SIZENESW;
    else if (right_band) side = WMSZ_BOTTOMRIGHT, cursor = IDC_SIZENWSE;
    else side = WMSZ_BOTTOM, cursor = IDC_SIZENS;
  } else if (x < BORDER_NEAR_BAND) {
    side = WMSZ_LEFT, cursor = IDC_SIZEWE;
  } else if (right_band) {
    side = WMSZ_RIGHT, cursor = IDC_SIZEWE;
  }
  if (cursor) SetCursor(LoadCursorA(nullptr, cursor));
  return side;
}

LRESULT window_forward_screen_mouse(SkinWindow& window, HWND, UINT message, WPARAM wparam,
                                    LPARAM lparam) {
  const WindowRecord* own = window.record();
  if (!own) return 0;
  // The client area is the whole window, so subtracting the corner of screen_rect gives client
  // coordinates. On a monitor left of the primary, x = -1500 with the window at -1600 gives 100,
  // which needs the words read as signed.
  const int x = loword_signed(lparam) - own->screen_rect.left;
  const int y = hiword_signed(lparam) - own->screen_rect.top;
  int under_id = 0;
  element_hit_test(window.window_index(), MAKELPARAM(x, y), &under_id);
  if (under_id == 0) return 0;
  // The hit test used client coordinates, but the element gets the original lparam, still in
  // screen coordinates.
  return window_send_to_element(window, under_id, message, wparam, lparam, RedrawMode::Chained);
}

void window_on_capture_lost(SkinWindow& window, HWND hwnd, HWND new_owner) {
  // A flag of 0 covers the window's own release in end_capture; a new owner equal to hwnd means
  // that the window keeps the capture.
  if (new_owner == hwnd || window.capture_flag() == 0) return;
  const int captured_id = element_id_at(window.window_index(), window.captured_position());
  // Cleared before the repaint, so that code run by the paint finds no press in progress. The
  // element is not activated.
  window.set_captured_position(0);
  window.set_capture_flag(0);
  if (captured_id != 0) paint_element(window, captured_id, PAINT_MOUSE_LEFT);
}

void window_on_mouse_leave(SkinWindow& window, HWND hwnd) {
  // The system drops a tracking request once it has sent WM_MOUSELEAVE; the 0 makes the next mouse
  // move ask again.
  window.set_mouse_leave_tracking(0);
  const int hovered_id = element_id_at(window.window_index(), window.hovered_position());
  if (hovered_id != 0) {
    paint_element(window, hovered_id, PAINT_MOUSE_LEFT);
    window.set_hovered_position(0);
  }
  if (!still_attached(window, hwnd) || window.capture_flag() == 0) {
    // No press in progress: a capture left over is not the window's to keep.
    if (GetCapture() == hwnd) ReleaseCapture();
    return;
  }
  // Held capture: the release still goes to the pressed element. A capture
  // the window no longer has is gone with its press.
  if (GetCapture() != hwnd) window_on_capture_lost(window, hwnd, GetCapture());
}

void window_show_system_menu(SkinWindow& window, HWND hwnd, LPARAM lparam) {
  const WindowRecord* own = window.record();
  const HMENU menu = window.system_menu();
  if (!own || !menu) return;
  // Worked out before the drag below, which may move the window. With the window at x = 200 and a
  // click at 12, the menu opens at 217.
  const int x = own->screen_rect.left + loword_signed(lparam) + MENU_OFFSET_X;
  const int y = own->screen_rect.top + hiword_signed(lparam) + MENU_OFFSET_Y;
  window_drag(hwnd);
  if (!still_attached(window, hwnd)) return;
  // The menu of a background window would not close when the user clicks elsewhere.
  SetForegroundWindow(hwnd);
  window_input().popup_menu(hwnd, menu, x, y);
  // The usual companion of SetForegroundWindow around a popup menu: without it, a later menu can
  // vanish as soon as it is shown.
  PostMessageA(hwnd, WM_NULL, 0, 0);
  if (still_attached(window, hwnd)) window_drag(hwnd);
}

void window_caption_double_click(SkinWindow& window, HWND hwnd, LPARAM lparam) {
  if (hiword_signed(lparam) >= CAPTION_DOUBLE_CLICK_ROWS) return;
  if ((window.caption_flags() & CAPTION_MAXIMISE) == 0) return;
  window_drag(hwnd);
  // Posted, so the state changes after this message is finished. IsZoomed is asked after the drag,
  // which may itself have changed the answer.
  PostMessageA(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
  window_drag(hwnd);
}

// ---- Size and position rules -------------------------------------------------------------------

void window_on_size(SkinWindow& window, HWND hwnd, int width, int height) {
  // Leaves the last real size and its buffers in place while the window is minimised.
  if (width == 0 && height == 0) return;
  WindowRecord* own = window.record();
  if (!own) return;
  // Size and buffers are set before the resize callback runs. That callback may detach the window,
  // so the record is not used after it.
  window.set_size({width, height});
  back_buffer_create(width, height, own->background);
  if (own->alpha != -1) back_buffer_create(width, height, own->layered);
  if (const ResizeCallback resize = window.callbacks().resize) resize(hwnd, width, height);
  // The colour in force, not the skin's pixel: a colour the window was given stays.
  if (still_attached(window, hwnd))
    window.window_compose(std::nullopt, window.theme_colour(), false);
}

void window_size_rule(SkinWindow& window, MINMAXINFO& info) {
  // A work area of 1920 by 1040 at (0, 0) gives a maximised size of 1921 by 1040 at (0, 0).
  if (const std::optional<RECT> area = work_area_get()) {
    // One pixel wider than the work area, exactly as tall.
    info.ptMaxSize = {area->right - area->left + 1, area->bottom - area->top};
    info.ptMaxPosition = {area->left, area->top};
  }
  const int buttons = window.caption_buttons().size();
  const int close_extra = (window.caption_flags() & CAPTION_CLOSE) ? CLOSE_BUTTON_EXTRA : 0;
  // Three buttons, one of them the close button, need two ordinary widths, one close width and 40
  // px more.
  info.ptMinTrackSize = {CAPTION_BUTTON_WIDTH * buttons + close_extra + MIN_TRACK_EXTRA_WIDTH,
                         MIN_TRACK_HEIGHT};
}

bool window_show_position_rule(HWND hwnd, WINDOWPOS& position) {
  const UINT flags = position.flags;
  // The rule needs a state change that shows the window and is allowed to move it.
  if ((flags & SWP_STATE_CHANGED) == 0 || (flags & SWP_NOMOVE) != 0 ||
      (flags & SWP_SHOWWINDOW) == 0)
    return false;
  // Only the minimise transition: a restore or a maximise keeps its place.
  if (!IsIconic(hwnd)) return false;
  // On a 1920 by 1080 screen a window 160 wide goes to (1760, 1080): its right edge at the
  // screen's, its top row just below the last visible one.
  position.x = GetSystemMetrics(SM_CXSCREEN) - position.cx;
  position.y = GetSystemMetrics(SM_CYSCREEN);
  return true;
}

// ---- SkinWindow: caption buttons and locks -------------------------------------------------------

int SkinWindow::window_caption_button_command(int kind, int command,
                                              const CaptionCommandArgument& argument) {
  // Borrowed from the list, which keeps ownership. If two buttons had the same kind, the first
  // would get the command.
  CaptionButton* button = nullptr;
  for (const std::unique_ptr<CaptionButton>& candidate : caption_buttons_) {
    if (candidate->caption_button_kind() == kind) {
      button = candidate.get();
      break;
    }
  }
  if (!button) return 0;
  if (command == CAPTION_COMMAND_DISABLE) {
    // An argument of the wrong type is ignored, here and in the commands below, and the result is
    // still 0.
    if (const int* value = std::get_if<int>(&argument)) button->element_disabled(*value != 0);
  } else if (command == CAPTION_COMMAND_TOOLTIP) {
    if (const Text* text = std::get_if<Text>(&argument)) button->element_tooltip_text(*text);
  } else if (command == CAPTION_COMMAND_BOUNDS) {
    // The casts cut off the fraction: 10.9 becomes 10.
    if (const RectF* bounds = std::get_if<RectF>(&argument))
      button->element_set_bounds(static_cast<int>(bounds->x), static_cast<int>(bounds->y),
                                 static_cast<int>(bounds->width),
                                 static_cast<int>(bounds->height));
  }
  return 0;
}

int SkinWindow::window_caption_button_kind(int element_id) {
  // Id 0 stands for no element, so it must not match a button whose own id is 0.
  for (const std::unique_ptr<CaptionButton>& button : caption_buttons_)
    if (element_id != 0 && button->element_id() == element_id)
      return button->caption_button_kind();
  return 0;
}

int SkinWindow::window_sizable(std::optional<int> value) {
  if (value) {
    // Only bit 0 counts, turned round: 1 gives lock 0, while 0 or 2 gives lock 1. It is stored
    // even when there is no window handle yet.
    size_lock_ = 1 - (*value & 1);
    // The system sizes only a window with a sizing frame.
    if (const HWND window = hwnd()) {
      const LONG style = GetWindowLongA(window, GWL_STYLE);
      const LONG wanted = size_lock_ ? (style & ~WS_THICKFRAME) : (style | WS_THICKFRAME);
      if (wanted != style) SetWindowLongA(window, GWL_STYLE, wanted);
    }
  }
  return size_lock_ == 0 ? 1 : 0;
}

int SkinWindow::window_draggable(std::optional<int> value) {
  // Stored and returned whole, though the dispatch tests bit 0 alone: an odd value stops dragging
  // by the body, an even one allows it.
  if (value) drag_lock_ = *value;
  return drag_lock_;
}
