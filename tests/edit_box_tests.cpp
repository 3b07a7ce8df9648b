// The edit box in a real window: measuring, what it draws, the caret line
// on the window, the blink, focus and teardown, clicks, the maximum length,
// the clipboard.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/clipboard.h"
#include "tests/core_window_support.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/text_format.h"
#include "toolkit/elements/edit_box.h"

namespace {

// Two bytes that make one character. Caret positions count characters, while the lengths of stored
// strings count bytes.
const std::string AH = "\xB0\xA1";  // "啊" in code page 936

// Packs a position the way mouse messages carry it, x in the low word and y in the high one:
// point(170, 30) is 0x001E00AA.
LPARAM point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Holds one window and the boxes in it. A test calls open() first, since add() needs the attached
// window, and then drives a box either through the window with click() or directly with send().
class EditBoxTest : public testing::Test {
 protected:
  // alpha -1: an opaque window; otherwise layered, so that the caret can be
  // read back from the layered buffer without showing the window.
  void open(int alpha = 255) {
    WindowAttachOptions options;
    options.caption_flags = 0;
    options.frame_style = FRAME_PLAIN;
    options.alpha = alpha;
    window.attach(options);
    // A fatal assertion in a helper leaves only the helper; the calling test is marked as failed
    // but carries on.
    ASSERT_TRUE(window.skin.attached());
  }
  EditBox& add(const std::string& text, int y = 20, EditBoxOptions options = {}) {
    // Held by pointer, so the references handed out earlier stay valid when the vector grows.
    boxes.push_back(std::make_unique<EditBox>());
    EditBox& box = *boxes.back();
    box.edit_box_create(window.hwnd(), Text(text), 20, y, 160, 24, options);
    // Not an ASSERT, because googletest's fatal assertions need a function that returns void.
    EXPECT_NE(box.element_id(), 0);
    return box;
  }
  int position(const EditBox& box) const {
    return find_element_position(window.index(), box.element_id());
  }
  // Hands the message straight to the element, past the window procedure, so it arrives whether or
  // not the box has the focus.
  void send(const EditBox& box, UINT message, WPARAM wparam, LPARAM lparam) {
    element_send_message(window.index(), position(box), window.hwnd(), message, wparam, lparam,
                         RedrawMode::Standalone);
  }
  // Goes through the window procedure instead, so the window picks the element under the point and
  // moves the focus as for a real click.
  void click(int x, int y) {
    SendMessageA(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, point(x, y));
    SendMessageA(window.hwnd(), WM_LBUTTONUP, 0, point(x, y));
  }
  // Sends the timer message itself. The tests run no message loop, so no real WM_TIMER comes
  // between and each blink step is exact.
  void tick(const EditBox& box) {
    SendMessageA(window.hwnd(), WM_TIMER, element_timer_id(window.index(), position(box)), 0);
  }
  // The id alone does not prove that a timer runs; it counts as armed when the window names this
  // box as the owner of that id.
  bool timer_armed(const EditBox& box) const {
    return element_timer_owner(window.index(), element_timer_id(window.index(), position(box))) ==
           box.element_id();
  }
  // The middle of the caret line in the layered buffer.
  std::uint32_t caret_pixel(const EditBox& box) const {
    return window.layered_pixel(static_cast<int>(box.model().caret_x()),
                                static_cast<int>(box.caret_y() + box.line_height() / 2));
  }
  // The same point in the compose buffer, which gives the colour to expect in the layered buffer
  // while the caret is hidden.
  std::uint32_t compose_at_caret(const EditBox& box) const {
    return window.compose_pixel(static_cast<int>(box.model().caret_x()),
                                static_cast<int>(box.caret_y() + box.line_height() / 2));
  }
  // Character i's bounds as the box measures it.
  RectF char_bounds(const EditBox& box, int i) {
    // Measures with trailing spaces counted and no wrapping. The result is relative to the text,
    // so callers add the left edge of the text rectangle.
    TextFormat format;
    format.text_format_create_typographic();
    format.text_format_set_flags(FORMAT_FLAG_MEASURE_TRAILING_SPACES | FORMAT_FLAG_NO_WRAP);
    const WideText wide = wide_layout(box.model().text(), ansi_lead_byte);
    RectF bounds;
    // Character i covers the UTF-16 units from starts[i] up to starts[i + 1], so starts holds one
    // more entry than there are characters, and i must be below the character count.
    EXPECT_TRUE(measure_char_range(window_compose_graphics(window.index()), wide.units, box.font(),
                                   format.text_format_handle(), box.text_bounds(), wide.starts[i],
                                   wide.starts[i + 1] - wide.starts[i], bounds));
    return bounds;
  }

  TestWindow window{240, 100};
  // Declared after the window, so the boxes are destroyed first, while their window still exists.
  std::vector<std::unique_ptr<EditBox>> boxes;
};

// A threshold rather than an exact black; the alpha byte is ignored.
bool dark(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 60 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
}

// ---- Measuring ------------------------------------------------------------------------------------------

TEST_F(EditBoxTest, MeasuringPastTheEndFails) {
  open();
  EditBox& box = add("ab");
  ASSERT_NE(box.font(), nullptr);
  TextFormat format;
  format.text_format_create_typographic();
  GpGraphics* graphics = window_compose_graphics(window.index());
  const std::wstring text = L"ab";
  RectF bounds;
  EXPECT_TRUE(measure_char_range(graphics, text, box.font(), format.text_format_handle(),
                                 box.text_bounds(), 1, 1, bounds));
  EXPECT_GT(bounds.width, 0);
  // The text has two units: {2, 1} begins at its end, {1, 2} would reach 3, and {-1, 1} begins
  // before it.
  for (const auto& [first, count] : {std::pair{2, 1}, {1, 2}, {-1, 1}}) {
    SCOPED_TRACE(first);
    EXPECT_FALSE(measure_char_range(graphics, text, box.font(), format.text_format_handle(),
                                    box.text_bounds(), first, count, bounds));
  }
  // So the caret cannot be placed before the position after the last character.
  EXPECT_FALSE(box.edit_box_caret_before(2));
  EXPECT_TRUE(box.edit_box_caret_after(2));
}

TEST_F(EditBoxTest, AnEmptyBoxDrawsBackgroundAndFrameAndCentresItsCaret) {
  open();
  EditBox& box = add("");
  const RectF r = box.text_rect();
  EXPECT_FLOAT_EQ(box.model().caret_x(), r.x);
  float font_height = 0;
  // The height in pixels depends on the resolution of the graphics, so it is taken from the one
  // the box draws with.
  GdipGetFontHeight(box.font(), window_compose_graphics(window.index()), &font_height);
  EXPECT_FLOAT_EQ(box.line_height(), font_height);
  // Half of the free height plus one goes above the line: with a rectangle 20 high at y 22 and a
  // font height of 14, the caret top is 22 + 7 / 2 = 25.5.
  EXPECT_FLOAT_EQ(box.caret_y(), r.y + (r.height - font_height + 1) / 2);
  // Inside the frame every pixel is the background.
  const std::uint32_t inside = window.compose_pixel(30, 30);
  EXPECT_NE(inside, window.compose_pixel(20, 20));  // the frame
  // The box covers 20 to 179 by 20 to 43, so these loops stay at least three pixels inside its
  // edge and miss the frame.
  for (int y = 23; y < 41; ++y)
    for (int x = 23; x < 176; ++x) ASSERT_EQ(window.compose_pixel(x, y), inside) << x << "," << y;
}

// ---- Caret ----------------------------------------------------------------------------------------------

TEST_F(EditBoxTest, TheCaretOnAnOpaqueWindowRestoresWhatWasUnderIt) {
  // Shown away from where the other test programs put their windows, so that
  // the screen pixels are this window's.
  SetWindowPos(window.hwnd(), nullptr, 900, 760, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // An opaque window has no layered buffer, so the caret is drawn on the window itself and has to
  // be read back from its DC. That is why the window is really shown here.
  open(-1);
  ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
  EditBox& box = add("ab");
  const HDC dc = window.record().window_dc;
  click(170, 30);  // after the text: the caret stands over the background
  const int x = static_cast<int>(box.model().caret_x());
  const int y = static_cast<int>(box.caret_y() + box.line_height() / 2);
  // Read after the release of the click, which has redrawn the box without the caret.
  const COLORREF under = GetPixel(dc, x, y);
  box.edit_box_draw_caret(window.index(), true);
  EXPECT_EQ(GetPixel(dc, x, y), RGB(0, 0, 0));
  box.edit_box_draw_caret(window.index(), false);
  EXPECT_EQ(GetPixel(dc, x, y), under);
}

// Follows the caret through the layered buffer: hidden after the click, hidden at counter 2, then
// shown and hidden in turn with each tick.
TEST_F(EditBoxTest, TheCaretBlinksOnOddTicksAndStopsWithTheFocus) {
  open();
  EditBox& box = add("ab");
  EditBox& other = add("", 60);
  click(170, 30);
  ASSERT_TRUE(timer_armed(box));
  // Taken from the compose buffer while no caret is shown; the later comparisons allow a
  // difference of 1 per channel.
  const std::uint32_t under = compose_at_caret(box);
  // The release redrew the box over the caret the press had shown.
  EXPECT_TRUE(colour_near(caret_pixel(box), under));
  tick(box);
  EXPECT_EQ(box.blink_counter(), 2);
  EXPECT_TRUE(colour_near(caret_pixel(box), under));
  tick(box);
  EXPECT_TRUE(dark(caret_pixel(box))) << Hex{caret_pixel(box)};
  tick(box);
  EXPECT_TRUE(colour_near(caret_pixel(box), under));
  tick(box);
  EXPECT_TRUE(dark(caret_pixel(box)));

  // The focus goes: the caret is hidden and the timer killed.
  click(170, 70);
  EXPECT_TRUE(colour_near(caret_pixel(box), under));
  EXPECT_FALSE(timer_armed(box));
  EXPECT_FALSE(box.caret_enabled());
  EXPECT_TRUE(timer_armed(other));
}

TEST_F(EditBoxTest, ALeadByteTypedBeforeTheFocusMovesPairsWithNothingElsewhere) {
  open();
  EditBox& first = add("");
  EditBox& second = add("", 60);
  click(100, 30);
  // 0xB0 is the first half of a two-byte character, so the box stores nothing yet and waits for
  // the second half.
  SendMessageA(window.hwnd(), WM_CHAR, 0xB0, 1);
  EXPECT_EQ(first.model().pending_lead(), 0xB0);
  click(100, 70);
  // Leaving the box drops the waiting byte, and its text stays empty.
  EXPECT_EQ(first.model().pending_lead(), 0);
  SendMessageA(window.hwnd(), WM_CHAR, 'x', 1);
  // Itself a lead byte, so it waits, and 'y' completes the pair. Had the 0xB0 from the other box
  // still counted, it would have joined with 'x' or with this byte instead.
  SendMessageA(window.hwnd(), WM_CHAR, 0xA1, 1);
  SendMessageA(window.hwnd(), WM_CHAR, 'y', 1);  // pairs with the lead typed here
  EXPECT_EQ(second.edit_box_text().str(), "x\xA1y");
  EXPECT_EQ(first.edit_box_text().str(), "");
}

TEST_F(EditBoxTest, DestroyingTheBoxKillsItsBlinkTimer) {
  open();
  EditBox& box = add("ab");
  click(100, 30);
  ASSERT_TRUE(timer_armed(box));
  // Only the element is told, and the window stays, so its timer table can still be asked
  // afterwards.
  send(box, WM_DESTROY, 0, 0);
  EXPECT_FALSE(timer_armed(box));
  EXPECT_EQ(box.edit_box_text().str(), "");
}

TEST_F(EditBoxTest, TypingPastTheRightEdgeScrollsTheCaretBackIntoView) {
  open();
  EditBox& box = add("");
  click(100, 30);
  const RectF r = box.text_rect();
  for (int i = 0; i < 40; ++i) {
    // Wide and narrow letters alternate, so the text grows by unequal steps and the scroll is
    // tried with both.
    SendMessageA(window.hwnd(), WM_CHAR, i % 3 == 0 ? 'W' : 'i', 1);
    SCOPED_TRACE(i);
    ASSERT_GE(box.model().caret_x(), r.x);
    ASSERT_LE(box.model().caret_x(), r.x + r.width + 1e-3f);
    ASSERT_LE(box.model().scroll(), 0);
    // The scroll never goes further left than needed to bring the end of the text into view: with
    // a rectangle of 150 and a text of 200 it stays between -50 and 0. The small margin allows for
    // float rounding.
    ASSERT_GE(box.model().scroll(), std::min(0.0f, r.width - box.text_bounds().width) - 1e-3f);
  }
  // Makes sure that the text really outgrew the box; otherwise the bounds above would hold without
  // any scrolling.
  ASSERT_GT(box.text_bounds().width, r.width);
  SendMessageA(window.hwnd(), WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(box.model().caret(), 0);
  EXPECT_EQ(box.model().scroll(), 0);
  EXPECT_FLOAT_EQ(box.model().caret_x(), r.x + char_bounds(box, 0).x);
  SendMessageA(window.hwnd(), WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(box.model().caret(), 40);
  // At the end of a text wider than the box, the caret stands on the right edge of the text
  // rectangle.
  EXPECT_NEAR(box.model().caret_x(), r.x + r.width, 1e-3);
}

// ---- Clicks ---------------------------------------------------------------------------------------------

// The position comes from each message; the pointer stays wherever it is.
TEST_F(EditBoxTest, ClicksPutTheCaretAtTheNearerEdgeOfTheCharacter) {
  open();
  EditBox& box = add("ab" + AH + "cd");
  const float rx = box.text_rect().x;
  // Five characters, though the text has six bytes.
  const int n = 5;
  const float y = 30;
  for (int i = 0; i < n; ++i) {
    const RectF c = char_bounds(box, i);
    SCOPED_TRACE(i);
    // A click in the left quarter puts the caret before the character, and one past three quarters
    // puts it after. The extra pixel in the second click makes up for cutting the coordinate down
    // to an integer.
    click(static_cast<int>(rx + c.x + c.width / 4), static_cast<int>(y));
    EXPECT_EQ(box.model().caret(), i);
    click(static_cast<int>(rx + c.x + c.width * 3 / 4 + 1), static_cast<int>(y));
    EXPECT_EQ(box.model().caret(), i + 1);
  }
  click(170, 30);
  EXPECT_EQ(box.model().caret(), n);
  const RectF last = char_bounds(box, n - 1);
  EXPECT_FLOAT_EQ(box.model().caret_x(), rx + last.x + last.width);
  // Still inside the box, which starts at x 20, so the click reaches it and the caret goes to the
  // start of the text.
  click(21, 30);  // left of the text rectangle
  EXPECT_EQ(box.model().caret(), 0);
  EXPECT_FLOAT_EQ(box.model().caret_x(), rx + char_bounds(box, 0).x);
}

TEST_F(EditBoxTest, DraggingSelectsAndADoubleClickSelectsEverything) {
  open();
  EditBox& box = add("abcdef");
  const float rx = box.text_rect().x;
  const RectF b = char_bounds(box, 1);
  const RectF e = char_bounds(box, 4);
  // One pixel into "b" sets the anchor at 1, and one pixel into "e" brings the caret to 4. The
  // selection runs between those positions, which is "bcd".
  SendMessageA(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, point(static_cast<int>(rx + b.x + 1), 30));
  SendMessageA(window.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, point(static_cast<int>(rx + e.x + 1), 30));
  // No caret is shown while the drag goes on.
  EXPECT_FALSE(box.caret_enabled());
  EXPECT_EQ(box.model().caret(), 4);
  SendMessageA(window.hwnd(), WM_LBUTTONUP, 0, point(static_cast<int>(rx + e.x + 1), 30));
  EXPECT_EQ(box.edit_box_selected_text().str(), "bcd");

  // Windows sends WM_LBUTTONDBLCLK in place of the second press, so a release has to follow it as
  // well.
  SendMessageA(window.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, point(60, 30));
  SendMessageA(window.hwnd(), WM_LBUTTONUP, 0, point(60, 30));
  EXPECT_EQ(box.edit_box_selected_text().str(), "abcdef");
  EXPECT_EQ(box.model().caret(), 6);
}

// ---- What it draws --------------------------------------------------------------------------------------

TEST_F(EditBoxTest, APasswordShowsOneCharacterPerByte) {
  open();
  EditBoxOptions password;
  password.input_mode = INPUT_PASSWORD;
  // The stored text is wider than its stars, so that the layout holds them all.
  EditBox& hidden = add("W" + AH, 10, password);
  EditBox& stars = add("***", 40);
  EditBox& plain = add("W" + AH, 70);
  ASSERT_GT(hidden.text_bounds().width, stars.text_bounds().width);
  const int width = static_cast<int>(stars.text_bounds().width);
  // Keeps the loop below from passing on an empty or very narrow strip.
  ASSERT_GT(width, 8);
  int differs_from_plain = 0;
  const int x0 = static_cast<int>(hidden.text_rect().x);
  for (int dy = 0; dy < 20; ++dy)
    for (int x = x0; x < x0 + width; ++x) {
      // The boxes are 30 pixels apart, so rows 12, 42 and 72 are the same row of each. The
      // password box must match the stars pixel for pixel.
      ASSERT_EQ(window.compose_pixel(x, 12 + dy), window.compose_pixel(x, 42 + dy)) << x << "," << dy;
      if (window.compose_pixel(x, 12 + dy) != window.compose_pixel(x, 72 + dy)) ++differs_from_plain;
    }
  // Proves that the strip holds visible text: if nothing had been drawn in it, the match with the
  // stars would mean nothing.
  EXPECT_GT(differs_from_plain, 0);
  // Caret positions follow the stored characters.
  EXPECT_FLOAT_EQ(hidden.text_bounds().width, plain.text_bounds().width);
}

TEST_F(EditBoxTest, TheSelectionIsFilledBehindTheText) {
  open();
  EditBox& box = add("abcd");
  EXPECT_EQ(box.edit_box_selection_rect(window.index()).width, 0);
  const int x = static_cast<int>(box.text_rect().x + char_bounds(box, 1).x + 1);
  // One row above the caret's top. The selection starts two rows above it, so this point is inside
  // the fill but clear of the letters.
  const int y = static_cast<int>(box.caret_y() - 1);
  const std::uint32_t unselected = window.compose_pixel(x, y);
  // With this mark the key acts as a command, and 'A' selects the whole text.
  send(box, WM_CHAR, 'A', FORWARDED_KEY_MARK);
  const RectF selection = box.edit_box_selection_rect(window.index());
  const RectF last = char_bounds(box, 3);
  EXPECT_FLOAT_EQ(selection.x, box.text_rect().x + char_bounds(box, 0).x);
  EXPECT_FLOAT_EQ(selection.width, last.x + last.width - char_bounds(box, 0).x);
  EXPECT_FLOAT_EQ(selection.y, box.caret_y() - 2);
  // The fill starts 2 above the line and is 3 higher than it, so it ends 1 below.
  EXPECT_FLOAT_EQ(selection.height, box.line_height() + 3);
  const std::uint32_t selected = window.compose_pixel(x, y);
  EXPECT_NE(selected, unselected);
  // Pixels are 0xAARRGGBB, so this asks for a clearly blue fill without fixing the exact colour.
  EXPECT_GT(selected & 0xFF, ((selected >> 16) & 0xFF) + 50) << Hex{selected};
}

TEST_F(EditBoxTest, OnlyAPlainRepaintOrTheFocusLossRedraws) {
  open();
  EditBox& box = add("ab");
  struct Case {
    LPARAM cause;
    bool redraws;
  };
  for (const Case c : {Case{PAINT_NORMAL, false}, Case{PAINT_MOUSE_LEFT, false},
                       Case{PAINT_PLAIN, true}, Case{PAINT_FOCUS_LOST, true}}) {
    SCOPED_TRACE(c.cause);
    // Green serves as a marker: where it is still there after the paint message, the box drew
    // nothing.
    window.fill_compose(0xFF00FF00);
    element_send_message(window.index(), position(box), window.hwnd(), WM_PAINT, 0, c.cause,
                         RedrawMode::Chained);
    // The pixel must still be green exactly in the cases that do not redraw.
    EXPECT_EQ(window.compose_pixel(30, 30) == premultiplied(0xFF00FF00), !c.redraws);
  }
}

// ---- Maximum length ---------------------------------------------------------------------------------------

// A digits box of two at most holding "12" takes a third digit: the text is
// cut back to two, and the box shows the digits it now holds, exactly as a
// box given that text.
struct CutBackCase {
  const char* name;
  std::vector<unsigned> keys;  // forwarded before the digit is typed
  std::string stored;          // the text after the digit
  // Checked against the anchor too, so nothing may be left selected.
  int caret;
  std::string other;  // a text the box must not look like
};
// Googletest uses this to show the parameter in its output by name instead of as raw bytes.
void PrintTo(const CutBackCase& c, std::ostream* out) { *out << c.name; }

// Adds a parameter to the fixture above, so these cases use the same window and helpers.
class EditBoxCutBack : public EditBoxTest, public testing::WithParamInterface<CutBackCase> {
 protected:
  // The first pixel where two boxes of the same size differ, or nothing.
  std::string first_difference(const EditBox& a, const EditBox& b) const {
    // Pixels are compared relative to each box's own corner, row by row. The size comes from the
    // first box, so the second must be at least as large.
    const RectF ra = a.element_bounds();
    const RectF rb = b.element_bounds();
    const int ax = static_cast<int>(ra.x), ay = static_cast<int>(ra.y);
    const int bx = static_cast<int>(rb.x), by = static_cast<int>(rb.y);
    for (int dy = 0; dy < static_cast<int>(ra.height); ++dy)
      for (int dx = 0; dx < static_cast<int>(ra.width); ++dx) {
        const std::uint32_t pa = window.compose_pixel(ax + dx, ay + dy);
        const std::uint32_t pb = window.compose_pixel(bx + dx, by + dy);
        if (pa != pb) {
          std::ostringstream out;
          out << "at " << dx << "," << dy << ": " << Hex{pa} << " against " << Hex{pb};
          return out.str();
        }
      }
    return {};
  }
};

TEST_P(EditBoxCutBack, TheBoxShowsTheTextItHolds) {
  const CutBackCase& c = GetParam();
  open();
  EditBoxOptions digits;
  digits.input_mode = INPUT_DIGITS;
  EditBox& box = add("12", 4, digits);
  // The limit is set once the box holds "12", so it starts out full and the next digit goes over
  // it.
  box.edit_box_max_length(2);
  EditBox& reference = add("", 38, digits);
  // Given its text in one piece and never typed into, so it shows what a plain drawing of that
  // text looks like.
  reference.edit_box_text(Text(c.stored));
  EditBox& other = add(c.other, 72, digits);
  // In the first case End and Left bring the caret to 1, and typing 3 gives "132", cut back to
  // "13". In the second the 3 lands at the end, and "123" is cut back to "12".
  for (const unsigned key : c.keys) send(box, WM_CHAR, key, FORWARDED_KEY_MARK);
  send(box, WM_CHAR, '3', 1);
  EXPECT_EQ(box.edit_box_text().str(), c.stored);
  EXPECT_EQ(box.model().caret(), c.caret);
  EXPECT_EQ(box.model().anchor(), c.caret);
  // The two texts look different, so that the comparison below can tell them apart.
  ASSERT_NE(first_difference(reference, other), "");
  EXPECT_EQ(first_difference(box, reference), "") << "the box does not show \"" << c.stored << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Digits, EditBoxCutBack,
    testing::Values(CutBackCase{"BetweenTheDigits", {EDIT_KEY_END, EDIT_KEY_LEFT}, "13", 1, "12"},
                    CutBackCase{"AtTheEnd", {EDIT_KEY_END}, "12", 2, "13"}),
    [](const testing::TestParamInfo<CutBackCase>& info) { return std::string(info.param.name); });

// ---- Clipboard ------------------------------------------------------------------------------------------

TEST_F(EditBoxTest, CopyAndPasteGoThroughTheSystemClipboard) {
  open();
  // Starts from a known clipboard, so the text found later must come from the copy.
  ASSERT_TRUE(clipboard_set_text(""));
  EXPECT_EQ(clipboard_get_text().str(), "");
  EditBox& source = add("a" + AH + "9");
  EditBoxOptions digits;
  digits.input_mode = INPUT_DIGITS;
  EditBox& target = add("", 60, digits);
  send(source, WM_CHAR, 'A', FORWARDED_KEY_MARK);
  send(source, WM_CHAR, 'C', FORWARDED_KEY_MARK);
  EXPECT_EQ(clipboard_get_text().str(), "a" + AH + "9");
  send(target, WM_CHAR, 'V', FORWARDED_KEY_MARK);
  // A digits box keeps only the digits of what is pasted, so of the three characters just "9"
  // remains.
  EXPECT_EQ(target.edit_box_text().str(), "9");
  send(source, WM_CHAR, 'X', FORWARDED_KEY_MARK);  // the selection is still all of it
  EXPECT_EQ(source.edit_box_text().str(), "");
  EXPECT_EQ(clipboard_get_text().str(), "a" + AH + "9");
  // A copy with nothing selected leaves the clipboard as it is.
  send(target, WM_CHAR, 'C', FORWARDED_KEY_MARK);
  EXPECT_EQ(clipboard_get_text().str(), "a" + AH + "9");
}

}  // namespace
