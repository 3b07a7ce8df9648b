/*
 * Routes a window's keyboard input to the element that has the focus, moves that focus, and maps
 * Alt combinations to elements. Key down, key up and character messages first go to the
 * application's hook, whose answer can end the handling, and then to the focused element; a
 * released Tab is taken out before that and moves the focus. Focus is stored as a position in the
 * element list, but the handlers work with ids, where 0 means no element. Callbacks may change or
 * detach the window, so state is read or checked again after some of them.
 */
#include "toolkit/core/window_keyboard.h"

#include <optional>

#include "toolkit/core/window_mouse.h"

namespace {

constexpr LRESULT NOT_HANDLED = -1;
// The keys an edit box gets as characters marked FORWARDED_KEY_MARK: with Ctrl,
// select all, copy, paste and cut; with or without modifiers, the moving keys and Delete.
constexpr WPARAM EDIT_CTRL_KEYS[] = {'A', 'C', 'V', 'X'};
constexpr WPARAM EDIT_PLAIN_KEYS[] = {VK_END, VK_HOME, VK_LEFT, VK_RIGHT, VK_DELETE};

// GetKeyState reports the keys as they were when the message being handled was queued, so Ctrl
// matches the key press even if handling lags behind.
bool key_down(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

template <size_t N>
bool one_of(WPARAM key, const WPARAM (&keys)[N]) {
  for (const WPARAM k : keys)
    if (k == key) return true;
  return false;
}

bool forwards_to_edit_box(WPARAM key) {
  return (key_down(VK_CONTROL) && one_of(key, EDIT_CTRL_KEYS)) || one_of(key, EDIT_PLAIN_KEYS);
}

// Turns the stored position into an id. The callers take 0 to mean that nothing has the focus.
int focused_id(const SkinWindow& window) {
  return element_id_at(window.window_index(), window.focused_position());
}

const ElementRecord* record_of(const SkinWindow& window, int element_id) {
  return element_record(window.window_index(), window_element_position(window, element_id));
}

// Takes null, so the result of a failed lookup can be passed straight in.
bool visible_and_enabled(const ElementRecord* record) {
  return record && record->visible != 0 && record->element->disabled() == 0;
}

// ACTIVATE_MESSAGE, the activation callback and a plain repaint; the
// repaint's result.
LRESULT activate(const SkinWindow& window, int element_id) {
  window_send_to_element(window, element_id, ACTIVATE_MESSAGE, 0, 0);
  // The callback runs before the repaint, so whatever it changes in the element is already drawn.
  window_call_element_callback(window, window.callbacks().activate, element_id);
  return window_send_to_element(window, element_id, WM_PAINT, 0, PAINT_PLAIN);
}

// Caption buttons and the caption icon are passed over by Tab even when they are focusable.
bool tab_stop(SkinWindow& window, const ElementRecord& record) {
  return record.visible != 0 && record.element->disabled() == 0 && record.focusable != 0 &&
         record.type != ELEMENT_CAPTION_BUTTON && record.id != window.caption_icon().element_id();
}

// The next Tab stop after `old` in list order, wrapping; old itself is looked
// at last. 0 when there is none.
int next_tab_stop(SkinWindow& window, int old) {
  const int count = element_count(window.window_index());
  // Positions run from 1 to count. With five elements and old = 3 the order is 4, 5, 1, 2, 3; with
  // old = 5 or no focus it starts at 1. An empty list skips the loop and gives 0.
  int position = (old <= 0 || old >= count) ? 1 : old + 1;
  for (int examined = 0; examined < count; ++examined) {
    if (tab_stop(window, *element_record(window.window_index(), position))) return position;
    position = position == count ? 1 : position + 1;
  }
  return 0;
}

void move_focus_by_tab(SkinWindow& window, HWND hwnd) {
  const int old_id = focused_id(window);
  // Held as an id, because the callbacks below may change the list and shift positions. If the old
  // element is the only stop, it is found again and, when visible, gets the lost and then the
  // gained notice.
  const int found_id = element_id_at(window.window_index(),
                                     next_tab_stop(window, window.focused_position()));
  // The new focus is in place before the old element repaints, so it draws
  // no focus rectangle any more.
  window.set_focused_position(window_element_position(window, found_id));
  if (found_id != 0) window.set_focus_rect_flag(1);
  if (const ElementRecord* old = record_of(window, old_id); old && old->visible != 0) {
    window_send_to_element(window, old_id, WM_PAINT, 0, PAINT_FOCUS_LOST);
    window_call_element_callback(window, window.callbacks().focus_lost, old_id);
  }
  // The focus-lost callback may have detached the window, so this is tested before the new element
  // is touched.
  if (found_id == 0 || !window.attached()) return;
  window_send_to_element(window, found_id, WM_PAINT, 0, PAINT_PLAIN);
  window_call_element_callback(window, window.callbacks().focus_gained, found_id);
  if (window.attached() && window.hwnd() == hwnd) window_take_keyboard_focus(hwnd);
}

// A key hook's answer; nothing when it is not set or has not handled the key.
std::optional<LRESULT> ask_key_hook(KeyHook hook, HWND hwnd, int element_id, WPARAM code,
                                    LPARAM lparam) {
  // An answer of 0 counts as handled, which is why "no answer" needs an optional and not a plain
  // zero.
  if (!hook) return std::nullopt;
  const LRESULT answer = hook(hwnd, element_id, code, lparam);
  if (answer == NOT_HANDLED) return std::nullopt;
  return answer;
}

}  // namespace

int access_key_of_character(int character) {
  const int c = character & 0xFF;
  // Both cases become the upper-case code, which is also the virtual key code: 'k' (107) gives 75.
  // That lets typed characters and pressed keys be compared directly.
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  return 0;
}

int access_key_of_virtual_key(WPARAM key) {
  // The letter and digit keys have the codes of their upper-case characters;
  // every other key (F4, F10, the numeric pad) is no access key.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<int>(key);
  return 0;
}

LRESULT window_on_key_down(SkinWindow& window, HWND hwnd, WPARAM key, LPARAM lparam) {
  const int element_id = focused_id(window);
  if (element_id == 0) return 0;
  if (const auto answer =
          ask_key_hook(window.callbacks().key_down, hwnd, element_id, key, lparam))
    return *answer;
  // Fetched only after the hook, which may have removed the element.
  const ElementRecord* focused = record_of(window, element_id);
  if (!focused) return 0;
  if (focused->type == ELEMENT_EDIT_BOX) {
    // Virtual key codes overlap with characters: VK_LEFT is 37, the code of '%'. The mark tells
    // the edit box that a key is meant. Edit boxes never reach the branches below, so Enter and
    // Space do not activate them.
    if (forwards_to_edit_box(key))
      window_send_to_element(window, element_id, WM_CHAR, key, FORWARDED_KEY_MARK);
  } else if (key == KEY_TAB) {
    if (key_down(VK_CONTROL) && focused->type == ELEMENT_SCROLL_BAR)
      window_send_to_element(window, element_id, CTRL_TAB_MESSAGE, 0, 0);
  } else if (key == KEY_ENTER || key == KEY_SPACE) {
    if (visible_and_enabled(focused)) activate(window, element_id);
  }
  return window_send_to_element(window, element_id, WM_KEYDOWN, key, lparam);
}

void window_on_key_up(SkinWindow& window, HWND hwnd, WPARAM key, LPARAM lparam) {
  if (key == KEY_TAB) {
    // Comes before the test for a focused element, so Tab can also give the focus to a window
    // where nothing has it. Neither the key-up hook nor the element sees this key.
    if (!key_down(VK_CONTROL)) move_focus_by_tab(window, hwnd);
    return;
  }
  const int element_id = focused_id(window);
  if (element_id == 0) return;
  if (ask_key_hook(window.callbacks().key_up, hwnd, element_id, key, lparam)) return;
  window_send_to_element(window, element_id, WM_KEYUP, key, lparam);
}

LRESULT window_on_char(SkinWindow& window, HWND hwnd, WPARAM character, LPARAM lparam) {
  const int element_id = focused_id(window);
  if (element_id == 0) return 0;
  if (const auto answer =
          ask_key_hook(window.callbacks().char_hook, hwnd, element_id, character, lparam))
    return *answer;
  return window_send_to_element(window, element_id, WM_CHAR, character, lparam);
}

bool window_on_sys_key_down(SkinWindow& window, HWND, WPARAM key, LPARAM) {
  const int pressed = access_key_of_virtual_key(key);
  if (pressed == 0) return false;
  // Elements may share a key: the first entry whose element is visible and enabled wins.
  // Activation waits until the loop is over, since its callback may change the list being walked.
  int chosen_id = 0;
  for (const AccessKeyEntry& entry : window.access_keys()) {
    if (access_key_of_character(entry.key_code) != pressed) continue;
    if (visible_and_enabled(record_of(window, entry.element_id))) {
      chosen_id = entry.element_id;
      break;
    }
  }
  if (chosen_id == 0) return false;
  activate(window, chosen_id);
  return true;
}

bool window_answers_sys_char(SkinWindow& window, WPARAM character) {
  // access_key_of_character looks at the low byte only. Without this test 0x0141 would pass for
  // 'A' (0x41).
  if (character > 0xFF) return false;
  const int typed = access_key_of_character(static_cast<int>(character));
  if (typed == 0) return false;
  // Any registration counts here, even one whose element is hidden or disabled, unlike in
  // window_on_sys_key_down.
  for (const AccessKeyEntry& entry : window.access_keys())
    if (access_key_of_character(entry.key_code) == typed) return true;
  return false;
}

// Keeps at most one entry per element. A changed key keeps its place in the list, and so its rank
// among elements sharing that key. Code 0 removes the entry; the result is 0 only when there was
// none to remove.
int window_set_access_key(SkinWindow& window, int element_id, int key_code) {
  Array<AccessKeyEntry>& keys = window.access_keys();
  for (int i = 1; i <= keys.size(); ++i) {
    if (keys[i].element_id != element_id) continue;
    if (key_code == 0)
      keys.remove(i);
    else
      keys[i].key_code = key_code;
    return 1;
  }
  if (key_code == 0) return 0;
  keys.append({key_code, element_id});
  return 1;
}

// ---- SkinWindow: focus by id -------------------------------------------------------------------

void SkinWindow::window_set_focus(int element_id) {
  const int position = find_element_position(window_index_, element_id);
  const ElementRecord* record = element_record(window_index_, position);
  if (!record || record->element->disabled() != 0 || record->focusable == 0) return;
  const int old_id = element_id_at(window_index_, focused_position_);
  // Set before the old element repaints, so that it already draws itself without the focus.
  focused_position_ = position;
  if (old_id != 0 && old_id != element_id) {
    if (const ElementRecord* old = record_of(*this, old_id); old && old->visible != 0)
      window_send_to_element(*this, old_id, WM_PAINT, 0, PAINT_FOCUS_LOST);
  }
  window_send_to_element(*this, element_id, WM_PAINT, 0, PAINT_PLAIN);
  // The hover moves along with the focus. The position is looked up again because the repaints
  // above may have changed the list.
  hovered_position_ = window_element_position(*this, element_id);
}
