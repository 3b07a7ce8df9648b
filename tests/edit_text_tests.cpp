// The edit model without a window: input modes, the key table, two-byte
// characters, the maximum length, scrolling, the hit test and the paste.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/edit_model_host.h"
#include "toolkit/elements/edit_text.h"

namespace {

// Code page 936: "啊" is B0 A1, "丂" is 81 40 (a second byte below 0x80).
const std::string AH = "\xB0\xA1";
const std::string KAO = "\x81\x40";

constexpr float RECT_LEFT = 2;
constexpr float RECT_WIDTH = 100;

class EditModel : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 936u);
    model.set_text_rect(RECT_LEFT, RECT_WIDTH);
  }
  void start(const std::string& text, InputMode mode = INPUT_NORMAL, int max = 0) {
    model.set_input_mode(mode);
    model.set_max_length(max);
    model.set_text(Text(text));
  }
  void keys(const std::string& k) { play_keys(model, host, k); }
  std::string text() const { return model.text().str(); }

  FakeEditHost host;
  EditText model{host};
};

// ---- Character walking ----------------------------------------------------------------------------

TEST_F(EditModel, CharactersFollowTheCodePagesLeadBytes) {
  struct Case {
    std::string text;
    int count, double_bytes;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 3, 0},
      {"a" + AH + "b", 3, 1},
      {KAO + "b", 2, 1},        // the second byte 0x40 belongs to the character
      {"\x80" "a\xFF", 3, 0},   // 0x80 and 0xFF are characters of one byte
      {AH + "\x81", 2, 1},      // a lead byte that ends the text stands alone
      {"\x81\x81" "a", 2, 1},   // a lead byte as the second byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(char_count(Text(c.text), ansi_lead_byte), c.count);
    EXPECT_EQ(count_double_byte_chars(Text(c.text), ansi_lead_byte), c.double_bytes);
  }
  const Text mixed("a" + AH + "b");
  EXPECT_EQ(char_index_to_byte(mixed, 1, ansi_lead_byte), 2);
  EXPECT_EQ(char_index_to_byte(mixed, 2, ansi_lead_byte), 4);
  EXPECT_EQ(char_index_to_byte(mixed, 3, ansi_lead_byte), 0);  // past the end
  ByteRange range;
  EXPECT_EQ(mbcs_substring(mixed, 3, 1, ansi_lead_byte, &range).str(), AH + "b");
  EXPECT_EQ(range.first, 2);
  EXPECT_EQ(range.end, 5);
  EXPECT_EQ(mbcs_substring(mixed, 1, 1, ansi_lead_byte).str(), "");
  EXPECT_EQ(mbcs_substring(mixed, 0, 4, ansi_lead_byte).str(), "");  // past the count
  EXPECT_EQ(whole_chars_within(mixed, 2, ansi_lead_byte), 1);
  EXPECT_EQ(whole_chars_within(mixed, 3, ansi_lead_byte), 3);
}

// ---- Input modes --------------------------------------------------------------------------------------

TEST_F(EditModel, EachInputModeFiltersTypingAndTheClipboard) {
  struct Case {
    InputMode mode;
    std::string typed;     // into an empty box
    std::string expected;
    bool copies;  // Ctrl+C puts the selection on the clipboard
    bool pastes;  // Ctrl+V inserts
    bool cuts;    // Ctrl+X removes the selection
  };
  const std::string typed = "a1.:\x1F" + AH + "\x01\x7F" "2";
  const Case cases[] = {
      {INPUT_NORMAL, typed, "a1.:\x1F" + AH + "2", true, true, true},
      {INPUT_READ_ONLY, typed, "", true, false, false},
      {INPUT_PASSWORD, typed, "a1.:\x1F" + AH + "2", false, true, false},
      {INPUT_DIGITS, typed, "12", true, true, true},
      {INPUT_DIGITS_DOT, typed, "1.2", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    start("", c.mode);
    keys(c.typed);
    EXPECT_EQ(text(), c.expected);

    start("12", c.mode);
    host.clipboard = "x";
    keys("@^");
    EXPECT_EQ(host.clipboard.str(), c.copies ? "12" : "x");
    host.clipboard = "9";
    keys("}%");
    EXPECT_EQ(text(), c.pastes ? "129" : "12");
    keys("@$");
    EXPECT_EQ(text(), c.cuts ? "" : (c.pastes ? "129" : "12"));
    keys("}~");  // Backspace changes nothing only when read-only
    if (c.mode == INPUT_READ_ONLY) {
      EXPECT_EQ(text(), "12");
    }
  }
}

// ---- The key table ----------------------------------------------------------------------------------

TEST_F(EditModel, KeyTable) {
  struct Case {
    std::string text;
    std::string keys;  // see play_keys
    std::string clipboard_before;
    std::string expected_text;
    int caret, anchor;
    std::string selected;
    std::string clipboard;
  };
  const Case cases[] = {
      {"abc", "}", "", "abc", 3, 3, "", ""},
      {"abc", "}<<", "", "abc", 1, 1, "", ""},
      {"abc", "}<<<<<", "", "abc", 0, 0, "", ""},  // not past the start
      {"abc", ">>>>>", "", "abc", 3, 3, "", ""},   // not past the end
      {"abc", "}{", "", "abc", 0, 0, "", ""},
      {"abc", "}[[", "", "abc", 1, 3, "bc", ""},
      {"abc", "]]", "", "abc", 2, 0, "ab", ""},
      {"abc", "]]]]]", "", "abc", 3, 0, "abc", ""},  // Shift+Right stops at the end
      {"abc", "[", "", "abc", 0, 0, "", ""},         // Shift+Left stops at 0
      {"abc", ">)", "", "abc", 3, 1, "bc", ""},
      {"abc", "}(", "", "abc", 0, 3, "abc", ""},
      {"abc", "}~", "", "ab", 2, 2, "", ""},
      {"abc", "}#", "", "ab", 2, 2, "", ""},  // Delete removes before the caret too
      {"abc", "{#~", "", "abc", 0, 0, "", ""},
      {"abc", "}[[~", "", "a", 1, 1, "", ""},
      {"abc", "@x", "", "x", 1, 1, "", ""},
      {"abc", "@^", "", "abc", 3, 0, "abc", "abc"},
      {"abc", "^", "old", "abc", 0, 0, "", "old"},  // nothing to copy
      {"abc", "$", "old", "abc", 0, 0, "", "old"},  // nothing to cut
      {"abc", "@$", "", "", 0, 0, "", "abc"},
      {"abc", "]]<^", "old", "abc", 1, 1, "", "old"},  // a plain move collapses the selection
      {"abc", "]]<$", "old", "abc", 1, 1, "", "old"},  // ... leaving nothing to cut
      {"abc", "]]<x", "", "axbc", 2, 2, "", ""},       // ... and typing just inserts
      {"abc", "}%", "xy", "abcxy", 5, 5, "", "xy"},
      {"abc", "@%", "xy", "xy", 2, 2, "", "xy"},
      {"abc", ">%", "", "abc", 1, 1, "", ""},  // an empty clipboard pastes nothing
      {"a" + AH + "b", "]]", "", "a" + AH + "b", 2, 0, "a" + AH, ""},
      {"a" + AH + "b", "}<~", "", "ab", 1, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.keys);
    start(c.text);
    host.clipboard = Text(c.clipboard_before);
    keys(c.keys);
    EXPECT_EQ(text(), c.expected_text);
    EXPECT_EQ(model.caret(), c.caret);
    EXPECT_EQ(model.anchor(), c.anchor);
    EXPECT_EQ(model.selected_text().str(), c.selected);
    EXPECT_EQ(host.clipboard.str(), c.clipboard);
  }
}

// Whatever collapses the selection leaves nothing selected: Backspace and
// Delete then take the character before the caret, and copy and cut leave
// the clipboard as it was.
TEST_F(EditModel, ACollapsedSelectionLeavesNothingSelected) {
  enum class Mouse { None, DragBackToThePress };
  struct Case {
    std::string name;
    std::string text;
    InputMode mode;
    std::string keys;  // see play_keys
    Mouse mouse;       // after the keys
    std::string then;  // keys after the mouse
    std::string expected;
    int caret;
  };
  const Case cases[] = {
      {"End, Backspace", "abc", INPUT_NORMAL, "@}~", Mouse::None, "", "ab", 2},
      {"End, Delete", "abc", INPUT_NORMAL, "@}#", Mouse::None, "", "ab", 2},
      {"Home, Delete at the start, copy", "abc", INPUT_NORMAL, "@{#^", Mouse::None, "", "abc", 0},
      {"Home, Right, Delete", "abc", INPUT_NORMAL, "@{>#", Mouse::None, "", "bc", 0},
      {"Left, copy", "abc", INPUT_NORMAL, "@<^", Mouse::None, "", "abc", 2},
      {"Left, Backspace", "abc", INPUT_NORMAL, "@<~", Mouse::None, "", "ac", 1},
      {"Left, cut", "abc", INPUT_NORMAL, "@<$", Mouse::None, "", "abc", 2},
      {"Right, cut", "abc", INPUT_NORMAL, "@>$", Mouse::None, "", "abc", 3},
      {"Right, Backspace", "abc", INPUT_NORMAL, "@>~", Mouse::None, "", "ab", 2},
      {"Shift+Right twice, Left, Backspace", "abc", INPUT_NORMAL, "]]<~", Mouse::None, "", "bc", 0},
      {"Shift+End, Home, cut", "abc", INPUT_NORMAL, ">){$", Mouse::None, "", "abc", 0},
      {"a drag back to the press, Backspace", "abc", INPUT_NORMAL, "@", Mouse::DragBackToThePress,
       "~", "ac", 1},
      {"a drag back to the press, copy", "abc", INPUT_NORMAL, "@", Mouse::DragBackToThePress, "^",
       "abc", 2},
      {"Left over a two-byte character, Backspace", "a" + AH + "c", INPUT_NORMAL, "@<~",
       Mouse::None, "", "ac", 1},
      {"password: End, Backspace", "abc", INPUT_PASSWORD, "@}~", Mouse::None, "", "ab", 2},
      {"password: a refused cut, End, Backspace", "abc", INPUT_PASSWORD, "@$}~", Mouse::None, "",
       "ab", 2},
      {"password: Left, Delete", "abc", INPUT_PASSWORD, "@<#", Mouse::None, "", "ac", 1},
      {"password: Home, Right, Backspace", "abc", INPUT_PASSWORD, "@{>~", Mouse::None, "", "bc", 0},
  };
  // 6 px per character from x 2: x 15 is left of the middle of the third.
  const float at_2 = RECT_LEFT + 6 * 2 + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.text, c.mode);
    host.clipboard = "old";
    keys(c.keys);
    if (c.mouse == Mouse::DragBackToThePress) {
      model.press(at_2);
      model.drag(at_2);
    }
    keys(c.then);
    EXPECT_EQ(text(), c.expected);
    EXPECT_EQ(model.caret(), c.caret);
    EXPECT_EQ(model.anchor(), c.caret);
    EXPECT_EQ(model.selected_text().str(), "");
    EXPECT_EQ(host.clipboard.str(), "old");
  }
}

TEST_F(EditModel, MouseSelectsByPressAndReleaseAndADoubleClickSelectsAll) {
  start("abcdef");
  // 6 px per character from x 2: x 15 is in "c", left of its middle.
  model.press(15);
  model.release(RECT_LEFT + 6 * 5 + 1, false);
  EXPECT_EQ(model.anchor(), 2);
  EXPECT_EQ(model.caret(), 5);
  EXPECT_EQ(model.selected_text().str(), "cde");
  model.press(0);
  model.release(0, true);
  EXPECT_EQ(model.anchor(), 0);
  EXPECT_EQ(model.caret(), 6);
  EXPECT_EQ(model.selected_text().str(), "abcdef");
  EXPECT_FLOAT_EQ(model.caret_x(), RECT_LEFT + 36);
  // A click collapses the selection onto the caret: Backspace then takes
  // the character before it.
  model.press(15);
  model.release(15, false);
  EXPECT_EQ(model.selected_text().str(), "");
  keys("~");
  EXPECT_EQ(text(), "acdef");
}

// ---- Two-byte characters ------------------------------------------------------------------------------

TEST_F(EditModel, TwoByteCharactersAreTypedWholeAndRemovedWhole) {
  struct Case {
    std::string name;
    std::string typed;
    std::string expected;
    int caret;
    unsigned char pending;
  };
  const Case cases[] = {
      {"a lead byte alone shows nothing", "\xB0", "", 0, 0xB0},
      {"its second byte inserts both", "\xB0\xA1", AH, 1, 0},
      {"a second byte below 0x80 pairs", "\x81\x40", KAO, 1, 0},
      {"a lead byte pairs with a lead byte", "\x81\x81", "\x81\x81", 1, 0},
      {"0x80 and 0xFF stand alone", "\x80\xFF", "\x80\xFF", 2, 0},
      {"a control code ends the lead byte", "a\xB0\x01", "a", 1, 0},
      {"Backspace drops the lead byte and deletes", "ab\xB0\x08", "a", 1, 0},
      {"Backspace removes a whole character", AH + "\x08", "", 0, 0},
      {"... with a low second byte", "a" + KAO + "\x08", "a", 1, 0},
      {"... and a single 0x80", "a\x80\x08", "a", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("");
    for (const char byte : c.typed) model.on_char(static_cast<unsigned char>(byte), false);
    EXPECT_EQ(text(), c.expected);
    EXPECT_EQ(model.caret(), c.caret);
    EXPECT_EQ(model.pending_lead(), c.pending);
  }
}

TEST_F(EditModel, APendingLeadByteBelongsToOneBoxAndEndsWithItsText) {
  FakeEditHost other_host;
  EditText other(other_host);
  other.set_text_rect(RECT_LEFT, RECT_WIDTH);
  start("");
  model.on_char(0xB0, false);
  other.on_char('x', false);
  EXPECT_EQ(other.text().str(), "x");
  EXPECT_EQ(model.pending_lead(), 0xB0);

  model.set_text("q");  // replacing the text drops it
  model.on_char(0xA1, false);
  EXPECT_EQ(text(), "q");
  EXPECT_EQ(model.pending_lead(), 0xA1);

  host.clipboard = Text("z\xB0");  // a paste that ends in a lead byte leaves none behind
  keys("}%");
  EXPECT_EQ(text(), "qz");
  EXPECT_EQ(model.pending_lead(), 0);
}

TEST_F(EditModel, ModesWithoutTwoByteCharactersForgetALeadByte) {
  start("");
  model.on_char(0xB0, false);
  model.set_input_mode(INPUT_DIGITS);
  model.on_char('5', false);
  model.set_input_mode(INPUT_NORMAL);
  model.on_char(0xA1, false);  // now a lead byte of its own
  EXPECT_EQ(text(), "5");
  EXPECT_EQ(model.pending_lead(), 0xA1);
}

// ---- Maximum length -------------------------------------------------------------------------------------

TEST_F(EditModel, MaximumLength) {
  struct Case {
    std::string name;
    std::string text;
    InputMode mode;
    int max;
    std::string keys;
    std::string expected;
    int caret;
  };
  const Case cases[] = {
      {"a digit past the end is cut off again", "12", INPUT_DIGITS, 2, "}3", "12", 2},
      {"one in the middle pushes out the last", "12", INPUT_DIGITS, 2, "}<3", "13", 1},
      {"a time pasted into two digits", "", INPUT_DIGITS, 2, "%", "12", 2},
      {"the cut keeps whole characters", "a", INPUT_NORMAL, 2, "}" + AH, "a", 1},
      {"... also when a character fits", "a", INPUT_NORMAL, 4, "}" + AH + AH, "a" + AH, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.text, c.mode, c.max);
    host.clipboard = "12:34";
    keys(c.keys);
    EXPECT_EQ(text(), c.expected);
    EXPECT_EQ(model.caret(), c.caret);
  }
  // A maximum set below the text keeps it until the next insertion, which
  // cuts it and brings caret and anchor back into it.
  start("abcdef");
  keys("}");
  ASSERT_TRUE(model.set_max_length(2));
  EXPECT_EQ(text(), "abcdef");
  keys("g");
  EXPECT_EQ(text(), "ab");
  EXPECT_EQ(model.caret(), 2);
  EXPECT_EQ(model.anchor(), 2);

  // A cut-back insertion measures and redraws once, like any other edit,
  // wherever the caret stood.
  for (const char* before : {"}", "}<", "{"}) {
    SCOPED_TRACE(before);
    start("12", INPUT_DIGITS, 2);
    keys(before);
    const int measures = host.measures;
    const int redraws = host.redraws;
    keys("3");
    EXPECT_EQ(host.measures, measures + 1);
    EXPECT_EQ(host.redraws, redraws + 1);
  }

  // Replacing the text cuts it on a character boundary.
  start("a" + AH + AH, INPUT_NORMAL, 4);
  EXPECT_EQ(text(), "a" + AH);

  // A negative maximum is refused.
  EXPECT_FALSE(model.set_max_length(-1));
  EXPECT_EQ(model.max_length(), 4);
}

// ---- Scroll and hit test --------------------------------------------------------------------------------

TEST_F(EditModel, TheScrollStaysInRangeWithFractionalWidths) {
  host.narrow = 6.4f;
  model.set_text_rect(RECT_LEFT, 20);
  start("");
  keys(std::string(20, 'a'));
  EXPECT_NEAR(model.scroll(), 20 - model.text_width(), 1e-3);
  // Each Backspace at the end keeps the end of the text at the right edge:
  // the scroll moves by exactly the width removed, without drifting.
  for (int i = 0; i < 15; ++i) {
    keys("~");
    SCOPED_TRACE(i);
    EXPECT_NEAR(model.scroll(), std::min(0.0f, 20 - model.text_width()), 1e-3);
  }
  keys("@~");
  EXPECT_EQ(model.scroll(), 0);
  EXPECT_FLOAT_EQ(model.caret_x(), RECT_LEFT);
}

TEST_F(EditModel, HitTest) {
  // "ab啊cd": a at 0-6, b 6-12, 啊 12-24, c 24-30, d 30-36, from x 2.
  struct Case {
    float x;
    int position;
  };
  const Case cases[] = {
      {-50, 0}, {2, 0}, {4.9f, 0}, {6, 1},  {14, 2},
      {21, 3},  {27, 3}, {33, 4},   {36, 5}, {37.5f, 5}, {300, 5},
  };
  start("ab" + AH + "cd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(model.hit_test(c.x), c.position);
  }
  start("");
  EXPECT_EQ(model.hit_test(40), 0);
  EXPECT_FLOAT_EQ(model.caret_x(), RECT_LEFT);

  // A point between two characters that GDI+ measured with a gap between
  // them ends the search on the edge between them.
  host.gap = 2;
  start("abcd");
  EXPECT_EQ(model.hit_test(RECT_LEFT + 6 * 2 - 1), 2);
  EXPECT_EQ(model.hit_test(RECT_LEFT + 6 * 3 - 1), 3);
}

// ---- Paste ----------------------------------------------------------------------------------------------

TEST_F(EditModel, APasteIsTypingTheSameBytesMeasuredAndDrawnOnce) {
  struct Case {
    std::string text, keys;
    InputMode mode;
    int max;
    std::string pasted;
  };
  const Case cases[] = {
      {"abc", "}", INPUT_NORMAL, 0, "x" + AH + "\x08" "y\x81" "Az\x80"},
      {"abc", "]]", INPUT_NORMAL, 0, "\x08\x08q"},
      {"abcdef", "}[[[", INPUT_NORMAL, 5, "1234" + AH},
      {"12", "}<", INPUT_DIGITS, 3, "9:87"},
      {"ab", "}", INPUT_PASSWORD, 4, "\x08\x08\x08xyz" + AH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    FakeEditHost typed_host;
    EditText typed(typed_host);
    typed.set_text_rect(RECT_LEFT, RECT_WIDTH);
    typed.set_input_mode(c.mode);
    typed.set_max_length(c.max);
    typed.set_text(Text(c.text));
    play_keys(typed, typed_host, c.keys);
    for (const char byte : c.pasted) typed.on_char(static_cast<unsigned char>(byte), false);
    typed.drop_pending_lead();

    start(c.text, c.mode, c.max);
    keys(c.keys);
    host.clipboard = Text(c.pasted);
    host.measures = host.redraws = 0;
    keys("%");
    EXPECT_EQ(text(), typed.text().str());
    EXPECT_EQ(model.caret(), typed.caret());
    EXPECT_EQ(model.anchor(), typed.anchor());
    EXPECT_EQ(model.selected_text(), typed.selected_text());
    EXPECT_EQ(host.measures, 1);
    EXPECT_EQ(host.redraws, 1);
  }
}

}  // namespace
