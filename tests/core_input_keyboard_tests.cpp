// Keyboard routing of a skinned window: keys by the focused element's type,
// the Tab order, access keys and focus by id.
#include <gtest/gtest.h>

#include <memory>

#include "tests/core_input_support.h"
#include "toolkit/core/window_keyboard.h"

namespace {

using Log = std::vector<std::string>;

// One row of the routing table: the focused element's type and state, the keys held down, the key
// sent and the log that has to result.
struct KeyCase {
  const char* name;
  ElementType type;
  int disabled;
  int visible;
  // Virtual key codes that are marked as down before the key is sent.
  std::vector<int> held;
  WPARAM key;
  // Lines in the order of the calls, hook first. The last number in the hook, char and keydown
  // lines is the key code, such as 67 for C.
  Log expected;
};

// The rows show the rules of routing. The hook comes first. An edit box gets certain editing keys
// as a character before the key itself, such as Ctrl+C but not C alone. Enter and Space activate
// enabled buttons before they see the key. Ctrl+Tab makes an extra call for a scroll bar only. A
// hidden element gets nothing after the hook.
TEST_F(InputTest, KeyDownRoutingTable) {
  const KeyCase cases[] = {
      {"edit box Ctrl+C", ELEMENT_EDIT_BOX, 0, 1, {VK_CONTROL}, 'C',
       {"key_down_hook 1 67", "F char 67 mark", "F keydown 67"}},
      {"edit box Ctrl+V", ELEMENT_EDIT_BOX, 0, 1, {VK_CONTROL}, 'V',
       {"key_down_hook 1 86", "F char 86 mark", "F keydown 86"}},
      {"edit box C alone", ELEMENT_EDIT_BOX, 0, 1, {}, 'C', {"key_down_hook 1 67", "F keydown 67"}},
      {"edit box Ctrl+Z", ELEMENT_EDIT_BOX, 0, 1, {VK_CONTROL}, 'Z',
       {"key_down_hook 1 90", "F keydown 90"}},
      {"edit box Shift+Delete", ELEMENT_EDIT_BOX, 0, 1, {VK_SHIFT}, VK_DELETE,
       {"key_down_hook 1 46", "F char 46 mark", "F keydown 46"}},
      {"edit box Home", ELEMENT_EDIT_BOX, 0, 1, {}, VK_HOME,
       {"key_down_hook 1 36", "F char 36 mark", "F keydown 36"}},
      {"edit box Enter: no activation", ELEMENT_EDIT_BOX, 0, 1, {}, VK_RETURN,
       {"key_down_hook 1 13", "F keydown 13"}},
      {"edit box Ctrl+Tab", ELEMENT_EDIT_BOX, 0, 1, {VK_CONTROL}, VK_TAB,
       {"key_down_hook 1 9", "F keydown 9"}},
      {"scroll bar Ctrl+Tab", ELEMENT_SCROLL_BAR, 0, 1, {VK_CONTROL}, VK_TAB,
       {"key_down_hook 1 9", "F ctrltab", "F keydown 9"}},
      {"scroll bar Tab", ELEMENT_SCROLL_BAR, 0, 1, {}, VK_TAB, {"key_down_hook 1 9", "F keydown 9"}},
      {"push button Ctrl+Tab", ELEMENT_PUSH_BUTTON, 0, 1, {VK_CONTROL}, VK_TAB,
       {"key_down_hook 1 9", "F keydown 9"}},
      {"push button Delete", ELEMENT_PUSH_BUTTON, 0, 1, {}, VK_DELETE,
       {"key_down_hook 1 46", "F keydown 46"}},
      {"push button Enter", ELEMENT_PUSH_BUTTON, 0, 1, {}, VK_RETURN,
       {"key_down_hook 1 13", "F activate", "activate F", "F paint -1", "F keydown 13"}},
      {"option button Space", ELEMENT_RADIO_BUTTON, 0, 1, {}, VK_SPACE,
       {"key_down_hook 1 32", "F activate", "activate F", "F paint -1", "F keydown 32"}},
      {"disabled push button Enter", ELEMENT_PUSH_BUTTON, 1, 1, {}, VK_RETURN,
       {"key_down_hook 1 13", "F keydown 13"}},
      {"hidden push button Enter", ELEMENT_PUSH_BUTTON, 0, 0, {}, VK_RETURN,
       {"key_down_hook 1 13"}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has its own window with one element, which is therefore at position 1.
    InputWindow window;
    InputProbe focused("F");
    focused.create(window.hwnd(), 10, 10, 50, 20, 1, c.type, c.visible);
    focused.element_disabled(c.disabled);
    // Set directly, without a click or a Tab, so that the row depends on the key routing alone.
    window.skin.set_focused_position(1);
    input_log().clear();
    BYTE state[256] = {};
    // The high bit of an entry means that the key is down. SetKeyboardState fills the table that
    // GetKeyState reads for this thread, so Ctrl or Shift can be held without real input.
    for (const int key : c.held) state[key] = 0x80;
    SetKeyboardState(state);
    window.send(WM_KEYDOWN, c.key, 1);
    BYTE none[256] = {};
    // Released before the checks, since a key left down would change the rows that follow.
    SetKeyboardState(none);
    EXPECT_EQ(take_log(), c.expected);
    // The previous window procedure gets the key in each row, even where the element got nothing.
    EXPECT_TRUE(saw(previous_messages(), WM_KEYDOWN));
  }
}

TEST_F(InputTest, KeyHookThatHandlesAKeyStopsIt) {
  InputWindow window;
  InputProbe focused("F");
  focused.create(window.hwnd(), 10, 10, 50, 20);
  window.skin.set_focused_position(1);
  // The hook is set to answer 0 for this key, which counts as handled. Neither the activation nor
  // the element's own key handler may follow, so only hook lines appear in the log.
  key_down_answer() = {VK_ESCAPE, 0};
  window.send(WM_KEYDOWN, VK_ESCAPE, 1);
  key_down_answer() = {VK_RETURN, 0};
  window.send(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(take_log(), (Log{"key_down_hook 1 27", "key_down_hook 1 13"}));
  // Called directly, so that the 0 is the answer of the routing itself and not one given by the
  // window procedure around it.
  EXPECT_EQ(window_on_key_down(window.skin, window.hwnd(), VK_RETURN, 1), 0);
}

TEST_F(InputTest, KeyUpAndCharactersGoToTheFocusedElementAfterTheirHooks) {
  InputWindow window;
  InputProbe focused("F");
  focused.create(window.hwnd(), 10, 10, 50, 20);
  // Without a focused element nothing is called at all.
  window.send(WM_KEYDOWN, 'A', 1);
  window.send(WM_KEYUP, 'A', 1);
  window.send(WM_CHAR, 'a', 1);
  EXPECT_TRUE(take_log().empty());

  window.skin.set_focused_position(1);
  // The two messages carry different codes for the same key: WM_KEYUP the virtual key 65, WM_CHAR
  // the character 97.
  window.send(WM_KEYUP, 'A', 1);
  window.send(WM_CHAR, 'a', 1);
  EXPECT_EQ(take_log(), (Log{"key_up_hook 1 65", "F keyup 65", "char_hook 1 97", "F char 97"}));
}

// ---- Tab --------------------------------------------------------------------------------------

// A captioned window (close button and icon first), then A, a hidden H, a
// disabled D, a label L that takes no focus, and B.
class TabTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // Attaching with these flags creates the caption's own elements, which come before A in the
    // window's list. Tab has to step over them when it wraps around.
    WindowAttachOptions options = InputWindow::no_caption();
    options.caption_flags = CAPTION_ICON | CAPTION_CLOSE;
    window = std::make_unique<InputWindow>(options);
    a.create(window->hwnd(), 20, 40, 40, 20);
    h.create(window->hwnd(), 70, 40, 40, 20, 1, ELEMENT_PUSH_BUTTON, 0);
    d.create(window->hwnd(), 120, 40, 40, 20);
    d.element_disabled(1);
    l.create(window->hwnd(), 170, 40, 40, 20, 0, ELEMENT_LABEL);
    b.create(window->hwnd(), 220, 40, 40, 20);
    // Setting up the elements may write to the log, and the tests compare it as a whole.
    input_log().clear();
  }
  void TearDown() override {
    // The window goes while the probes, which are members of the fixture, still exist, and before
    // the base class cleans up.
    window.reset();
    InputTest::TearDown();
  }
  int position(const InputProbe& probe) const {
    // The id stays with an element, while its position is its place in the window's list and
    // changes when elements before it are removed. The focus is kept as a position.
    return find_element_position(window->index(), probe.element_id());
  }
  std::string focused_name() const {
    // Position 0 means that nothing has the focus; there is no record for it, and the name is
    // empty.
    const ElementRecord* record = element_record(window->index(), window->skin.focused_position());
    return record ? element_name(record->element, record->id) : "";
  }
  void tab() const {
    // The focus moves when Tab is released. The press is sent first, as a keyboard would, and its
    // log lines are dropped, so the log shows what the release did.
    window->send(WM_KEYDOWN, VK_TAB, 1);
    input_log().clear();
    window->send(WM_KEYUP, VK_TAB, 1);
  }

  std::unique_ptr<InputWindow> window;
  InputProbe a{"A"}, h{"H"}, d{"D"}, l{"L"}, b{"B"};
};

// One row of the Tab order: where the focus starts, which of A and B may take it, and where it has
// to end. An empty name stands for no focus.
struct TabCase {
  const char* name;
  const char* from;
  bool a_focusable;
  bool b_focusable;
  const char* to;
  Log expected;
};

// In the expected lines, paint 2 goes to the element that loses the focus and paint -1 to the one
// that gains it. The old element is finished with, callback included, before the new one is
// painted. If A is the only stop, it goes through both halves.
TEST_F(TabTest, TabOrderTable) {
  const TabCase cases[] = {
      {"from nothing to the first stop", "", true, true, "A", {"A paint -1", "focus_gained A"}},
      {"past hidden, disabled and label", "A", true, true, "B",
       {"A paint 2", "focus_lost A", "B paint -1", "focus_gained B"}},
      {"wraps past the caption button and icon", "B", true, true, "A",
       {"B paint 2", "focus_lost B", "A paint -1", "focus_gained A"}},
      {"the only stop keeps the focus", "A", true, false, "A",
       {"A paint 2", "focus_lost A", "A paint -1", "focus_gained A"}},
      {"no stop at all", "A", false, false, "", {"A paint 2", "focus_lost A"}},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is built anew for each row, but the probes are the same objects, created again in
    // the new window.
    TearDown();
    SetUp();
    a.element_focusable(c.a_focusable ? 1 : 0);
    b.element_focusable(c.b_focusable ? 1 : 0);
    const std::string from = c.from;
    window->skin.set_focused_position(from == "A" ? position(a) : from == "B" ? position(b) : 0);
    tab();
    EXPECT_EQ(take_log(), c.expected);
    EXPECT_EQ(focused_name(), c.to);
    // The flag ends at 1 only when Tab has found a stop. With no stop at all the old focus is
    // given up, not kept, and the flag is 0.
    EXPECT_EQ(window->skin.focus_rect_flag(), *c.to ? 1 : 0);
  }
}

TEST_F(TabTest, TheOldElementRepaintsAfterTheFocusHasMoved) {
  window->skin.set_focused_position(position(a));
  tab();
  // The single false says that A was painted once for losing the focus and was no longer the
  // focused element at that moment. Painting before the move would record true.
  EXPECT_EQ(a.focus_lost_paints_while_focused, std::vector<bool>{false});
  EXPECT_EQ(focused_name(), "B");
}

TEST_F(TabTest, CtrlTabReleaseKeepsTheFocusAndShiftDoesNotReverse) {
  window->skin.set_focused_position(position(a));
  {
    // Ctrl is held only for this block, so it no longer counts when Shift is tried.
    HeldKeys ctrl({VK_CONTROL});
    tab();
  }
  EXPECT_TRUE(take_log().empty());
  EXPECT_EQ(focused_name(), "A");
  {
    HeldKeys shift({VK_SHIFT});
    tab();
  }
  EXPECT_EQ(focused_name(), "B");
  // The release of Tab reaches neither the key-up hook nor the element.
  EXPECT_TRUE(log_entries("key_up_hook").empty());
  EXPECT_TRUE(log_entries("B keyup").empty());
}

TEST_F(TabTest, TabTakesTheKeyboardFocus) {
  const HWND other = other_window();
  // The keyboard focus is put elsewhere first; otherwise the check of GetFocus could pass without
  // Tab doing anything.
  SetFocus(other);
  tab();
  EXPECT_EQ(GetFocus(), window->hwnd());
  DestroyWindow(other);
}

// ---- Access keys ---------------------------------------------------------------------------------

TEST_F(InputTest, AccessKeyRegistration) {
  InputWindow window;
  SkinWindow& skin = window.skin;
  // Copies the entries into pairs, so that one comparison covers the contents and the order of the
  // list.
  auto keys = [&] {
    std::vector<std::pair<int, int>> result;
    for (const AccessKeyEntry& entry : skin.access_keys())
      result.emplace_back(entry.element_id, entry.key_code);
    return result;
  };
  using Keys = std::vector<std::pair<int, int>>;
  // The element id travels in wparam and the key code in lparam. The answer is 1 when an entry was
  // added, replaced or removed. The test creates no elements for these ids, so registering does
  // not need one.
  EXPECT_EQ(window.send(REGISTER_ACCESS_KEY_MESSAGE, 1, 'a'), 1);
  EXPECT_EQ(window.send(REGISTER_ACCESS_KEY_MESSAGE, 2, 'b'), 1);
  EXPECT_EQ(window.send(REGISTER_ACCESS_KEY_MESSAGE, 1, 'x'), 1);
  EXPECT_EQ(keys(), (Keys{{1, 'x'}, {2, 'b'}}));  // replaced in place
  // Key code 0 removes the entry of that id. Doing it again finds nothing and answers 0, as does
  // an id that was never registered.
  EXPECT_EQ(window.send(REGISTER_ACCESS_KEY_MESSAGE, 2, 0), 1);
  EXPECT_EQ(window.send(REGISTER_ACCESS_KEY_MESSAGE, 2, 0), 0);
  EXPECT_EQ(window.send(REGISTER_ACCESS_KEY_MESSAGE, 7, 0), 0);
  EXPECT_EQ(keys(), (Keys{{1, 'x'}}));
}

// One row: the key pressed with Alt, up to three probes made unusable beforehand, and the probe
// that has to be activated.
struct AccessKeyCase {
  const char* name;
  WPARAM key;
  const char* hidden;     // a probe hidden first, or null
  const char* disabled;   // a probe disabled first
  const char* destroyed;  // a probe destroyed first
  const char* activated;  // null: none
};

// Entries are tried in the order they were registered. A and B share a letter, so the rows can
// show that an entry whose element is hidden, disabled or gone is passed over and the search goes
// on.
TEST_F(InputTest, AccessKeyMatchingTable) {
  const AccessKeyCase cases[] = {
      {"Alt+A: the first entry", 'A', nullptr, nullptr, nullptr, "A"},
      {"first hidden: the next entry", 'A', "A", nullptr, nullptr, "B"},
      {"first disabled: the next entry", 'A', nullptr, "A", nullptr, "B"},
      {"first gone: the next entry", 'A', nullptr, nullptr, "A", "B"},
      {"both unusable", 'A', "A", "B", nullptr, nullptr},
      {"a digit", '1', nullptr, nullptr, nullptr, "C"},
      {"F4 is no letter", VK_F4, nullptr, nullptr, nullptr, nullptr},
      {"F10 is no letter", VK_F10, nullptr, nullptr, nullptr, nullptr},
      {"numeric pad 1 is no letter", VK_NUMPAD1, nullptr, nullptr, nullptr, nullptr},
      {"a letter without entry", 'Q', nullptr, nullptr, nullptr, nullptr},
  };
  for (const AccessKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    InputWindow window;
    InputProbe a("A"), b("B"), c1("C"), s("S"), y("Y");
    InputProbe* probes[] = {&a, &b, &c1, &s, &y};
    // The mixed case shows that matching ignores it. 's' and 'y' have the same numbers as VK_F4
    // (0x73) and VK_F10 (0x79), and 'a' the same as VK_NUMPAD1 (0x61). Comparing the key code
    // directly with the stored characters would activate S, Y or A for those keys.
    const int codes[] = {'a', 'A', '1', 's', 'y'};  // "&a", "&A", "&1", "&s", "&y"
    for (int i = 0; i < 5; ++i) {
      probes[i]->create(window.hwnd(), 10.0f + 40 * i, 10, 30, 20);
      window.send(REGISTER_ACCESS_KEY_MESSAGE, probes[i]->element_id(), codes[i]);
    }
    for (InputProbe* probe : probes) {
      // Changed only after the registration, so the state has to be looked at when the key
      // arrives.
      if (c.hidden && probe->name() == c.hidden) probe->element_visible(0);
      if (c.disabled && probe->name() == c.disabled) probe->element_disabled(1);
      if (c.destroyed && probe->name() == c.destroyed) probe->element_destroy();
    }
    input_log().clear();
    // Bit 29 of lparam says that Alt is down while the key is pressed.
    window.send(WM_SYSKEYDOWN, c.key, 1 << 29);
    const std::string who = c.activated ? c.activated : "";
    EXPECT_EQ(take_log(), c.activated ? (Log{who + " activate", "activate " + who,
                                             who + " paint -1"})
                                      : Log{});
    // An access key activates its element without giving it the focus.
    EXPECT_EQ(window.skin.focused_position(), 0);
    // The message goes on to the previous procedure whether or not an entry matched, which is also
    // how Alt+F4 reaches the system.
    EXPECT_TRUE(saw(previous_messages(), WM_SYSKEYDOWN));
  }
}

TEST_F(InputTest, AccessKeyCharacterIsAnsweredWithoutTheSystem) {
  InputWindow window;
  InputProbe a("A");
  a.create(window.hwnd(), 10, 10, 30, 20);
  window.send(REGISTER_ACCESS_KEY_MESSAGE, a.element_id(), 'a');
  // The character arrives in either case, depending on Shift and Caps Lock, and both have to match
  // the entry 'a'. DefWindowProc would look for a menu with that letter and beep when it finds
  // none, so a matching character must not get that far.
  for (const WPARAM character : {WPARAM('a'), WPARAM('A')}) {
    previous_messages().clear();
    hooked_messages().clear();
    EXPECT_EQ(window.send(WM_SYSCHAR, character, 1 << 29), 0);
    EXPECT_TRUE(saw(hooked_messages(), WM_SYSCHAR));
    EXPECT_FALSE(saw(previous_messages(), WM_SYSCHAR)) << character;
  }
  previous_messages().clear();
  // No entry has this letter, so the character stays with the system.
  window.send(WM_SYSCHAR, 'q', 1 << 29);
  EXPECT_TRUE(saw(previous_messages(), WM_SYSCHAR));
}

// ---- Focus by id -------------------------------------------------------------------------------

TEST_F(InputTest, SetFocusById) {
  InputWindow window;
  InputProbe a("A"), b("B"), d("D"), l("L"), h("H");
  a.create(window.hwnd(), 10, 10, 30, 20);
  b.create(window.hwnd(), 50, 10, 30, 20);
  d.create(window.hwnd(), 90, 10, 30, 20);
  d.element_disabled(1);
  l.create(window.hwnd(), 130, 10, 30, 20, 0, ELEMENT_LABEL);
  h.create(window.hwnd(), 170, 10, 30, 20, 1, ELEMENT_PUSH_BUTTON, 0);
  SkinWindow& skin = window.skin;
  // The focus starts on A, at position 1, so that a refused call can be seen to leave it there.
  skin.window_set_focus(a.element_id());
  input_log().clear();

  // 99 belongs to no element, D is disabled and L takes no focus. Each call is ignored: the old
  // focus stays and nothing is painted.
  for (const int id : {99, d.element_id(), l.element_id()}) {
    skin.window_set_focus(id);
    EXPECT_EQ(skin.focused_position(), 1) << id;
  }
  EXPECT_TRUE(take_log().empty());

  // Set to 1 to show that the call keeps the flag, whereas a mouse press on a focusable element
  // clears it.
  skin.set_focus_rect_flag(1);
  skin.window_set_focus(b.element_id());
  EXPECT_EQ(take_log(), (Log{"A paint 2", "B paint -1"}));  // no callbacks
  EXPECT_EQ(skin.focused_position(), 2);
  // The hover moves along with the focus, although the mouse has not moved.
  EXPECT_EQ(skin.hovered_position(), 2);
  EXPECT_EQ(skin.focus_rect_flag(), 1);
  EXPECT_EQ(a.focus_lost_paints_while_focused, std::vector<bool>{false});

  // A hidden element can take the focus; it is not painted.
  skin.window_set_focus(h.element_id());
  EXPECT_EQ(take_log(), (Log{"B paint 2"}));
  // H was created last and is the fifth element.
  EXPECT_EQ(skin.focused_position(), 5);
}

}  // namespace
