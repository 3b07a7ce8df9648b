// The mouse side of a skinned window: routing mouse messages to its
// windowless elements (capture, hover, focus, clicks, the cursor), dragging
// the window by its body, resizing it by its border, the system menu on the
// caption icon, and the size rules the window answers the system with.
#pragma once

#include <windows.h>

#include <optional>

#include "toolkit/core/skin_window.h"

// Rows of the caption strip in which a double click maximises or restores.
inline constexpr int CAPTION_DOUBLE_CLICK_ROWS = 25;
// WINDOWPOS flag the system sets when the window changes state (minimise, maximise, restore).
inline constexpr UINT SWP_STATE_CHANGED = 0x8000;

// ---- The system behind the mouse handling ------------------------------------------

// The calls that enter the system's nested loops or read the real input
// state. Tests put recording ones in place; `system_window_input` gives the real ones.
struct WindowInputSystem {
  // The left button as the hardware has it now.
  bool (*left_button_down)();
  // WM_NCLBUTTONDOWN with HTCAPTION: the system's move loop, until the button is released.
  void (*move_loop)(HWND hwnd);
  // WM_SYSCOMMAND SC_SIZE with the side: the system's size loop.
  void (*size_loop)(HWND hwnd, int side);
  // TrackPopupMenu at a screen point; the choice reaches the window as WM_COMMAND.
  void (*popup_menu)(HWND hwnd, HMENU menu, int x, int y);
  // TrackMouseEvent with {size, flags, hwnd, hover time 0}.
  BOOL (*track_mouse)(HWND hwnd, DWORD flags);
  // SPI_GETWORKAREA; false when the system cannot say.
  bool (*read_work_area)(RECT* area);
};
const WindowInputSystem& system_window_input();
// The calls in force (the system's unless replaced).
const WindowInputSystem& window_input();
// Replaces the calls in force; null puts the system's back.
void set_window_input(const WindowInputSystem* calls);

// ---- Small helpers --------------------------------------------------------------------

// The low word of a message parameter as a signed number.
inline int loword_signed(LPARAM value) { return static_cast<short>(LOWORD(value)); }
// The high word of a message parameter as a signed number.
inline int hiword_signed(LPARAM value) { return static_cast<short>(HIWORD(value)); }

// The work area of the primary monitor; nothing when the system cannot say.
std::optional<RECT> work_area_get();
// TrackMouseEvent for the window (through the calls in force).
BOOL mouse_leave_track(HWND hwnd, DWORD flags);

// The id of the element at a position, 0 when there is none.
int element_id_at(int window_index, int position);
// Where the element with that id is now in the window, 0 when it is gone.
int window_element_position(const SkinWindow& window, int element_id);
// Calls an element callback with the element that has that id; nothing when
// the callback is not set or the element is gone.
void window_call_element_callback(const SkinWindow& window, ElementCallback callback,
                                  int element_id);
// A message to the element with that id, standalone and not forced; 0 when it is gone.
LRESULT window_send_to_element(const SkinWindow& window, int element_id, UINT message,
                               WPARAM wparam, LPARAM lparam,
                               RedrawMode mode = RedrawMode::Standalone);
// Gives the window the system's keyboard focus when another window has it.
void window_take_keyboard_focus(HWND hwnd);

// ---- Mouse dispatch ---------------------------------------------------------------------

// Routes WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN and
// WM_RBUTTONUP (client coordinates) to the window's elements. Returns the id
// of the element under the pointer; 0 over empty space and when the message
// was taken before the hit test (busy window, border, a capture that goes on).
int window_mouse_dispatch(SkinWindow& window, HWND hwnd, UINT message, WPARAM wparam,
                          LPARAM lparam);

// True when the message was taken by the border: sizing cursor, a repaint of
// the hovered element and, for a left press, the system's size loop.
bool window_border_resize(SkinWindow& window, HWND hwnd, UINT message, LPARAM lparam);

// The side of the border under the client point in lParam (0 none, else the
// WMSZ_ code) for a window of that size; sets the matching sizing cursor.
int border_hit_test(LPARAM lparam, int width, int height);

// A mouse message with screen coordinates (WM_MOUSEWHEEL) to the element
// under the point, chained; its result, or 0 over empty space.
LRESULT window_forward_screen_mouse(SkinWindow& window, HWND hwnd, UINT message, WPARAM wparam,
                                    LPARAM lparam);

// The capture went to another window: the captured element is let go and
// repainted as the pointer had left it.
void window_on_capture_lost(SkinWindow& window, HWND hwnd, HWND new_owner);
// WM_MOUSELEAVE: the hovered element is repainted as left; a capture the
// window still holds is kept for the release that ends it.
void window_on_mouse_leave(SkinWindow& window, HWND hwnd);

// The system menu at the client point of lParam, shown from the caption icon.
void window_show_system_menu(SkinWindow& window, HWND hwnd, LPARAM lparam);
// A double click over empty space: maximise or restore, when it hit the
// caption rows and the window has a maximise button.
void window_caption_double_click(SkinWindow& window, HWND hwnd, LPARAM lparam);
// The system's move loop, only while the left button is really down (the loop
// ends on a release it takes from the queue).
void window_drag(HWND hwnd);

// ---- Size and position rules ---------------------------------------------------------------

// WM_SIZE: new background (and layered) buffers, the resize callback and a
// full repaint; nothing for a minimised window (0 x 0).
void window_on_size(SkinWindow& window, HWND hwnd, int width, int height);
// WM_GETMINMAXINFO: the maximised size and place from the work area (left as
// the system proposed when it cannot be read) and the smallest tracking size
// that keeps the caption buttons.
void window_size_rule(SkinWindow& window, MINMAXINFO& info);
// WM_WINDOWPOSCHANGING: a window being minimised is placed off the bottom of
// the screen. True when the rule applied.
bool window_show_position_rule(HWND hwnd, WINDOWPOS& position);
