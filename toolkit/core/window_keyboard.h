// The keyboard side of a skinned window: keys to the element that has the
// toolkit focus (after the application's key hooks), the editing keys of an
// edit box, Ctrl+Tab for a scroll bar, Enter and Space activation, the Tab
// order, and access keys (Alt with the letter after "&" in a caption).
#pragma once

#include <windows.h>

#include "toolkit/core/skin_window.h"

inline constexpr WPARAM KEY_TAB = VK_TAB;
inline constexpr WPARAM KEY_ENTER = VK_RETURN;
inline constexpr WPARAM KEY_SPACE = VK_SPACE;

// WM_KEYDOWN: the key-down hook, then by the focused element's type the
// forwarded editing character, Ctrl+Tab or an activation, then the key
// itself. 0 when no element has the focus.
LRESULT window_on_key_down(SkinWindow& window, HWND hwnd, WPARAM key, LPARAM lparam);
// WM_KEYUP: the release of Tab moves the focus (not with Ctrl); any other key
// goes to the key-up hook, then to the focused element.
void window_on_key_up(SkinWindow& window, HWND hwnd, WPARAM key, LPARAM lparam);
// WM_CHAR: the char hook, then the focused element. 0 when none has the focus.
LRESULT window_on_char(SkinWindow& window, HWND hwnd, WPARAM character, LPARAM lparam);
// WM_SYSKEYDOWN: activates the first visible, enabled element whose access
// key is that letter or digit. True when one was activated.
bool window_on_sys_key_down(SkinWindow& window, HWND hwnd, WPARAM key, LPARAM lparam);
// WM_SYSCHAR: true when the character is an access key of the window, so the
// system does not beep for it.
bool window_answers_sys_char(SkinWindow& window, WPARAM character);

// Registers (or with key code 0 removes) the access key of an element; only
// the low byte of the code counts. 1 on success, 0 when there was nothing to remove.
int window_set_access_key(SkinWindow& window, int element_id, int key_code);

// The letter or digit a code stands for, upper case; 0 for anything else.
// A registered code is a character ("&a" gives 'a'); a pressed key is a
// virtual-key code, of which only the letter and digit keys count.
int access_key_of_character(int character);
int access_key_of_virtual_key(WPARAM key);
