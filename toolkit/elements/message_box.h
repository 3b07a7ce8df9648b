// The toolkit's own modal message box: a translucent skinned popup with a
// text, an optional icon and up to three push buttons. It disables its owner,
// runs a message loop of its own until the box is gone and returns the code
// of the button that closed it. One box at a time.
#pragma once

#include <windows.h>

#include "host/text.h"
#include "toolkit/core/gdiplus.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/elements/label.h"
#include "toolkit/elements/push_button.h"

// MessageBoxResult: the code of each button. Any other way of closing the
// box, and a box that could not be opened, gives MESSAGE_BOX_CANCEL.
inline constexpr int MESSAGE_BOX_OK = 0;
inline constexpr int MESSAGE_BOX_CANCEL = 1;
inline constexpr int MESSAGE_BOX_ABORT = 2;
inline constexpr int MESSAGE_BOX_RETRY = 3;
inline constexpr int MESSAGE_BOX_IGNORE = 4;
inline constexpr int MESSAGE_BOX_YES = 5;
inline constexpr int MESSAGE_BOX_NO = 6;

// MessageBoxButtons: 0 OK; 1 OK, Cancel; 2 Ignore, Retry, Abort; 3 Yes, No,
// Cancel; 4 Yes, No; 5 Retry, Cancel. Any other set has no button.
inline constexpr int MESSAGE_BOX_BUTTON_SETS = 6;

// MessageBoxIcon: the Windows icon flags, and one for success. Any other
// non-zero code shows the error icon.
inline constexpr int MESSAGE_BOX_ICON_NONE = 0;
inline constexpr int MESSAGE_BOX_ICON_ERROR = 0x10;
inline constexpr int MESSAGE_BOX_ICON_QUESTION = 0x20;
inline constexpr int MESSAGE_BOX_ICON_WARNING = 0x30;
inline constexpr int MESSAGE_BOX_ICON_INFORMATION = 0x40;
inline constexpr int MESSAGE_BOX_ICON_SUCCESS = 0x80;
inline constexpr int MESSAGE_BOX_ICON_SIZE = 40;

inline constexpr const char* MESSAGE_BOX_DEFAULT_TITLE = "提示：";
// The box window's property that holds its icon code for the paint hook.
inline constexpr const char* MESSAGE_BOX_ICON_PROPERTY = "msg_wnd";

// Called with the laid-out box before it is shown.
using MessageBoxShowCallback = void (*)(HWND box, int width, int height);

// The calls through which the box beeps and shows itself. Tests put
// recording ones in place.
struct MessageBoxSystem {
  BOOL (*beep)(UINT type);          // MessageBeep
  BOOL (*show)(HWND box, int how);  // ShowWindow
};
const MessageBoxSystem& system_message_box_calls();
// Replaces the calls in force; null puts the system's back.
void set_message_box_system(const MessageBoxSystem* calls);

// Shows the box modal to the owner (0: none) and returns the code of the
// button that closed it. Refused, with MESSAGE_BOX_CANCEL at once, while
// another box is open or when the window cannot be created.
int show_message_box(HWND owner, const Text& text, int buttons = 0,
                     const Text& title = MESSAGE_BOX_DEFAULT_TITLE, int icon = 0,
                     MessageBoxShowCallback show_callback = nullptr, int beep = 1);

// The buttons in their places in a box of that size: 70 x 24, 36 px above
// the bottom, ending 13, 88 and 163 px left of the right edge. Each button's
// tag holds its result code.
void add_message_box_button_right(HWND box, const Text& caption, int result, int width, int height);
void add_message_box_button_middle(HWND box, const Text& caption, int result, int width,
                                   int height);
void add_message_box_button_left(HWND box, const Text& caption, int result, int width, int height);

// The box's background: three white panels, a line above the buttons and the icon.
void paint_message_box(HWND hwnd, GpGraphics* graphics, HDC dc, int width, int height);
// The resize callback: the buttons that exist move to 85, 165 and 245 px
// left of the right edge, 36 px above the bottom.
void layout_message_box_buttons(HWND hwnd, int width, int height);
// The activation callback: a push button closes the box with its code; the
// close caption button enables the owner (it closes the box itself).
void on_message_box_activate(HWND hwnd, int element_id, Element* element, ElementType type);
// The key-down hook: Escape closes the box (0, handled); any other key -1.
LRESULT on_message_box_key(HWND hwnd, int element_id, WPARAM key, LPARAM lparam);

// The left edge of the icon's cell in the icon strip, -1 for no icon.
int message_box_icon_cell(int icon);

// ---- The box's objects, shared by every box ---------------------------------------------

SkinWindow& message_box_window();
Label& message_box_text();
PushButton& message_box_button_right();
PushButton& message_box_button_middle();
PushButton& message_box_button_left();
// The copy of the owner's background that the open box's window holds; null
// once that window has released it.
GpBitmap* message_box_background();
