// Option buttons: exclusivity within a group, what the activation callback
// sees, the repeat filter, and where the mark and the caption stand.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/button_support.h"
#include "toolkit/core/startup.h"
#include "toolkit/elements/radio_button.h"

namespace {

// Fills the compose buffer before a message; a pixel that no longer holds it shows that the button
// drew.
constexpr ARGB MARKER = 0xFF123456;

// Reads the checked state during the callback, which shows whether the button was already checked
// when the application heard of it. The cast is valid for an option button alone, so other types
// get -1.
void record_activation(HWND hwnd, int element_id, Element* element, ElementType type) {
  const int checked = type == ELEMENT_RADIO_BUTTON
                          ? static_cast<RadioButton*>(element)->radio_button_checked()
                          : -1;
  activations().push_back({hwnd, element_id, element, type, checked});
}

// Counts across all buttons; it is a global because the bound handler is a plain function without
// access to the fixture.
int uncheck_messages = 0;
void count_uncheck(int, int, WPARAM, LPARAM, RedrawMode) { ++uncheck_messages; }

// Four buttons of one group side by side (A checked, C hidden and checked, D
// disabled), and E of another group, checked.
class RadioGroupTest : public testing::Test {
 public:
  // Called by the test framework and again by a test between its cases, so it also resets the
  // shared activation list and the counter.
  void SetUp() override {
    window.attach(button_window_options());
    window.skin.window_set_activate_callback(record_activation);
    RadioButtonOptions group;
    group.group = 7;
    const char* captions[] = {"&A", "&B", "&C", "&D"};
    for (int i = 0; i < 4; ++i) {
      RadioButtonOptions options = group;
      // A and C both start checked in one group; creating C does not clear A, and the tests rely
      // on that start.
      options.checked = i == 0 || i == 2 ? 1 : 0;
      options.visible = i == 2 ? 0 : 1;
      // The tops are at 10, 35, 60 and 85 with a height of 22, so the buttons do not overlap and a
      // click meets one of them.
      buttons[i].radio_button_create(window.hwnd(), captions[i], 10, 10 + 25 * i, 80, 22, options);
      buttons[i].element_bind_event(GROUP_UNCHECK_MESSAGE, count_uncheck);
    }
    buttons[3].element_disabled(1);
    RadioButtonOptions other;
    other.group = 8;
    other.checked = 1;
    e.radio_button_create(window.hwnd(), "&E", 100, 10, 80, 22, other);
    e.element_bind_event(GROUP_UNCHECK_MESSAGE, count_uncheck);
    // Cleared last, so nothing that happens while the buttons are created is counted.
    activations().clear();
    uncheck_messages = 0;
  }
  // Reads the states in the order A, B, C, D, E, the order of the expected arrays.
  std::array<int, 5> checked() {
    return {buttons[0].radio_button_checked(), buttons[1].radio_button_checked(),
            buttons[2].radio_button_checked(), buttons[3].radio_button_checked(),
            e.radio_button_checked()};
  }
  // Goes through the window's own message handling, so hit testing, disabling and hiding have
  // their effect; B is pressed at (15, 40).
  void click(const RadioButton& button) const {
    const RectF b = button.element_bounds();
    const LPARAM at = MAKELPARAM(static_cast<int>(b.x) + 5, static_cast<int>(b.y) + 5);
    SendMessageA(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(window.hwnd(), WM_LBUTTONUP, 0, at);
  }
  // Keys go to the focused element, so the focus is requested first, for the disabled D as well.
  void press_key(const RadioButton& button, WPARAM key) {
    window.skin.window_set_focus(button.element_id());
    SendMessageA(window.hwnd(), WM_KEYDOWN, key, 1);
  }

  TestWindow window{200, 130};
  RadioButton buttons[4];
  RadioButton e;
};

TEST_F(RadioGroupTest, ActivationChecksOneAndUnchecksTheVisibleOthersOfItsGroup) {
  using Checked = std::array<int, 5>;
  struct Case {
    const char* name;
    std::function<void(RadioGroupTest&)> act;
    Checked expected;
    int callbacks;
    int checked_in_callback;
  };
  // Activating B gives {0, 1, 1, 0, 1}: A is cleared, while the hidden C and E of the other group
  // keep their checks. Setting B from code gives {1, 1, 1, 0, 1}: A stays checked and no callback
  // runs.
  const Case cases[] = {
      {"click on B", [](RadioGroupTest& t) { t.click(t.buttons[1]); }, {0, 1, 1, 0, 1}, 1, 1},
      {"Enter on B",
       [](RadioGroupTest& t) { t.press_key(t.buttons[1], VK_RETURN); },
       {0, 1, 1, 0, 1},
       1,
       1},
      {"Space on B",
       [](RadioGroupTest& t) { t.press_key(t.buttons[1], VK_SPACE); },
       {0, 1, 1, 0, 1},
       1,
       1},
      {"Alt+B",
       [](RadioGroupTest& t) { SendMessageA(t.window.hwnd(), WM_SYSKEYDOWN, 'B', 1 << 29); },
       {0, 1, 1, 0, 1},
       1,
       1},
      {"click on the checked A",
       [](RadioGroupTest& t) { t.click(t.buttons[0]); },
       {1, 0, 1, 0, 1},
       1,
       1},
      {"click on the disabled D",
       [](RadioGroupTest& t) { t.click(t.buttons[3]); },
       {1, 0, 1, 0, 1},
       0,
       0},
      {"Enter on the disabled D",
       [](RadioGroupTest& t) { t.press_key(t.buttons[3], VK_RETURN); },
       {1, 0, 1, 0, 1},
       0,
       0},
      {"Alt+D",
       [](RadioGroupTest& t) { SendMessageA(t.window.hwnd(), WM_SYSKEYDOWN, 'D', 1 << 29); },
       {1, 0, 1, 0, 1},
       0,
       0},
      {"checked from outside",
       [](RadioGroupTest& t) { t.buttons[1].radio_button_checked(1); },
       {1, 1, 1, 0, 1},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old buttons, the focus and the access keys have to go before SetUp builds the group
    // again, or keys of the case before could answer Alt+B or Alt+D.
    for (RadioButton& b : buttons) b.element_destroy();
    e.element_destroy();
    window.skin.set_focused_position(0);
    window.skin.access_keys().clear();
    SetUp();
    c.act(*this);
    EXPECT_EQ(checked(), c.expected);
    // Guards the read of the first entry below; the checked state is compared only for cases that
    // expect a callback.
    ASSERT_EQ(static_cast<int>(activations().size()), c.callbacks);
    if (c.callbacks == 1) {
      EXPECT_EQ(activations()[0].checked_then, c.checked_in_callback);
    }
  }
}

TEST_F(RadioGroupTest, TheCheckedButtonTellsNobodyAndTheNewOneShowsItsMarkAtOnce) {
  // A is checked already, so clicking it changes nothing in the group and no uncheck message goes
  // out.
  click(buttons[0]);
  EXPECT_EQ(uncheck_messages, 0);
  const RectF b = buttons[1].element_bounds();
  const RectF mark = radio_button_mark_rect(b, TEXT_ALIGN_NEAR_MIDDLE);
  // Eight pixels in from the corner is the middle of the 17-pixel mark, where a checked and an
  // unchecked one differ.
  const std::uint32_t before =
      window.compose_pixel(static_cast<int>(mark.x) + 8, static_cast<int>(mark.y) + 8);
  click(buttons[1]);
  // Every other visible option button hears of it (A, the disabled D and E of
  // another group); the hidden C is not told, and B does not tell itself.
  EXPECT_EQ(uncheck_messages, 3);
  EXPECT_NE(window.compose_pixel(static_cast<int>(mark.x) + 8, static_cast<int>(mark.y) + 8),
            before);
}

TEST_F(RadioGroupTest, ACaptionThatLosesItsAmpersandLosesItsAccessKey) {
  // Dropping the "&" has to remove the key registered at creation, so Alt+B then neither activates
  // nor checks the button; the new caption "&Bee" brings the key back.
  EXPECT_EQ(buttons[1].radio_button_text(Text("B")), Text("B"));
  SendMessageA(window.hwnd(), WM_SYSKEYDOWN, 'B', 1 << 29);
  EXPECT_TRUE(activations().empty());
  EXPECT_EQ(buttons[1].radio_button_checked(), 0);
  buttons[1].radio_button_text(Text("&Bee"));
  SendMessageA(window.hwnd(), WM_SYSKEYDOWN, 'B', 1 << 29);
  EXPECT_EQ(activations().size(), 1u);
  EXPECT_EQ(buttons[1].radio_button_checked(), 1);
}

TEST_F(RadioGroupTest, RepeatedMovesAndMovesUnderCaptureDrawNothing) {
  RadioButton& a = buttons[0];
  const int position = find_element_position(window.index(), a.element_id());
  // Goes straight to the element at its position, so capture and repeat rules are tested without
  // hit testing.
  auto send = [&](UINT message) {
    element_send_message(window.index(), position, window.hwnd(), message, 0, 0,
                         RedrawMode::Standalone);
  };
  // The buffer is refilled before every message, so the result speaks for that message alone; (15,
  // 15) lies within A, which starts at (10, 10).
  auto draws = [&](UINT message) {
    window.fill_compose(MARKER);
    send(message);
    return window.compose_pixel(15, 15) != premultiplied(MARKER);
  };
  // The order of these checks matters, as each depends on the message before: the second move is a
  // repeat, and the paint after it makes sure that the next move is dropped because of the capture
  // and not as a repeat.
  EXPECT_TRUE(draws(WM_MOUSEMOVE));
  EXPECT_FALSE(draws(WM_MOUSEMOVE));
  EXPECT_TRUE(draws(WM_PAINT));
  window.skin.set_captured_position(position);
  EXPECT_FALSE(draws(WM_MOUSEMOVE));
  window.skin.set_captured_position(0);
  a.element_disabled(1);
  EXPECT_FALSE(draws(WM_LBUTTONDOWN));
  EXPECT_TRUE(draws(WM_PAINT));  // a disabled option button still paints
}

// ---- Places ------------------------------------------------------------------------------------

// The alpha bounds of a skin cell, in cell pixels.
RECT cell_ink(int cell_x) {
  // Takes the column where a cell starts and returns the box of its pixels with non-zero alpha,
  // right and bottom exclusive. A cell may have a transparent rim, so tests add these offsets to
  // the place of the cell.
  const Image& skin = radio_button_skin();
  RECT r{RADIO_MARK_SIZE, RADIO_MARK_SIZE, 0, 0};
  for (int y = 0; y < RADIO_MARK_SIZE; ++y)
    for (int x = 0; x < RADIO_MARK_SIZE; ++x)
      if (skin.image_get_pixel(cell_x + x, y) >> 24) {
        r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

TEST(RadioButtonPlaces, MarkAndCaptionByAlignment) {
  struct Case {
    TextAlignment alignment;
    int mark_top;  // from the top of the bounds
  };
  constexpr int X = 10, Y = 10, W = 150, H = 51;
  // Alignments 0 to 2 put the mark 2 pixels below the top; 3 to 5 centre it, which for a height of
  // 51 gives (51 - 17) / 2 = 17.
  const Case cases[] = {{0, 2},           {1, 2}, {2, 2}, {3, (H - 17) / 2}, {4, (H - 17) / 2},
                        {5, (H - 17) / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    TestWindow window(200, 80);
    window.attach(button_window_options());
    RadioButton button;
    RadioButtonOptions options;
    options.text_alignment = c.alignment;
    options.checked = 1;
    button.radio_button_create(window.hwnd(), "Wg", X, Y, W, H, options);

    // The mark: the checked cell at 17 x 17, whatever the skin file's resolution.
    const RECT cell = cell_ink(34);
    // The strip is 20 pixels wide and ends where the caption area begins, so text does not widen
    // the box of the mark.
    const RECT mark = inked_bounds(window, {X, Y, X + 20, Y + H});
    EXPECT_EQ(mark.left, X + 2 + cell.left);
    EXPECT_EQ(mark.top, Y + c.mark_top + cell.top);
    EXPECT_EQ(mark.right - mark.left, cell.right - cell.left);
    EXPECT_EQ(mark.bottom - mark.top, cell.bottom - cell.top);

    // The caption: inside (x + 20, y + 2, w - 22, h - 4), placed by the alignment.
    const RECT all = inked_bounds(window, {X + 20, Y, X + W, Y + H});
    // An empty box would have inverted edges and make the comparisons below meaningless.
    ASSERT_LT(all.left, all.right);
    EXPECT_GE(all.top, Y + 2);
    EXPECT_LE(all.bottom, Y + H - 2);
    EXPECT_LE(all.right, X + W - 2);
    // The remainder gives the horizontal place (0 left, 1 centre, 2 right), and values from 3 on
    // are centred vertically: alignment 5 is right and middle.
    const int horizontal = c.alignment % 3;
    if (horizontal == 0) {
      EXPECT_LE(all.left, X + 22);
    } else if (horizontal == 2) {
      EXPECT_GE(all.right, X + W - 6);
    } else {
      // The caption area is 128 wide from column 30, so its centre is 94; the tolerance of 3
      // allows for the space around the glyphs.
      EXPECT_NEAR((all.left + all.right) / 2.0, X + 20 + (W - 22) / 2.0, 3);
    }
    if (c.alignment < 3) {
      EXPECT_LE(all.top, Y + 6);
    } else {
      EXPECT_NEAR((all.top + all.bottom) / 2.0, Y + H / 2.0, 3);
    }
  }
}

TEST(RadioButtonPlaces, TheMarkIs17PixelsSquareWhateverTheSkinsResolution) {
  // The skin image is shared by the option buttons, so it is replaced here before the button is
  // created and draws with it. The substitute is an opaque strip of four 17-pixel cells, so the
  // ink is the full size of the mark.
  Image& skin = radio_button_skin();
  skin.image_load_from_bytes(png_bytes(68, 17, [](int, int) { return 0xFF0000FFu; }));
  // GDI+ scales an image drawn without a target size by its resolution: at 72 dpi on a 96 dpi
  // surface, 17 pixels would become about 23.
  GdipBitmapSetResolution(static_cast<GpBitmap*>(skin.image_get_handle()), 72, 72);
  TestWindow window(200, 80);
  window.attach(button_window_options());
  RadioButton button;
  RadioButtonOptions options;
  options.text_alignment = TEXT_ALIGN_NEAR;
  button.radio_button_create(window.hwnd(), "", 10, 10, 100, 40, options);
  skin.image_release();  // the next option button loads the real skin again
  // The button starts at 10 and the mark stands 2 pixels in, so the box has to run from 12 to 29
  // in both directions.
  const RECT mark = inked_bounds(window, {0, 0, 200, 80});
  EXPECT_EQ(mark.left, 12);
  EXPECT_EQ(mark.top, 12);
  EXPECT_EQ(mark.right, 12 + RADIO_MARK_SIZE);
  EXPECT_EQ(mark.bottom, 12 + RADIO_MARK_SIZE);
}

TEST(RadioButtonPlaces, AFontOfItsOwnIsMadeOnlyWhenAsked) {
  TestWindow window(200, 80);
  window.attach(button_window_options());
  RadioButton plain, sized;
  // No font size is given, so this button uses the shared default font and makes none of its own.
  plain.radio_button_create(window.hwnd(), "a", 0, 0, 80, 20);
  RadioButtonOptions options;
  options.font_size = 20;
  sized.radio_button_create(window.hwnd(), "b", 0, 30, 80, 30, options);
  EXPECT_EQ(plain.font(), default_font());
  // Has to hold before the size is read, otherwise the shared font would be measured.
  ASSERT_NE(sized.font(), default_font());
  float size = 0;
  GdipGetFontSize(sized.font(), &size);
  EXPECT_FLOAT_EQ(size, 20);
  // No group was given, so the window handle serves as the group, and such buttons of one window
  // belong together.
  EXPECT_EQ(sized.group(), reinterpret_cast<LONG_PTR>(window.hwnd()));
  EXPECT_EQ(sized.element_destroy(), 1);
  // After destruction the button reports the default font again, so no pointer to its own font is
  // left behind.
  EXPECT_EQ(sized.font(), default_font());
}

}  // namespace
