// Push buttons: the face of each state, the repeat filter, corners by the
// window's frame, the clip of a partial repaint, access keys and activation.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/button_support.h"
#include "tests/gdiplus_canvas.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/window_frame.h"
#include "toolkit/elements/push_button.h"

namespace {

// Bounds shared by the tests below: columns 20 to 99 and rows 10 to 69, with the middle column at
// 60.
constexpr int X = 20, Y = 10, W = 80, H = 60;
// Painted over the compose buffer before a message is sent; a pixel that still holds it afterwards
// was not drawn.
constexpr ARGB MARKER = 0xFF123456;

// Runs inside the activation and stores its arguments for later checks. The last field is the
// checked state, which a push button does not have, hence -1.
void record_activation(HWND hwnd, int element_id, Element* element, ElementType type) {
  activations().push_back({hwnd, element_id, element, type, -1});
}

// The window is declared before the button, so the button is destroyed first, while its window
// still exists.
class PushButtonTest : public testing::Test {
 public:
  void SetUp() override {
    window.attach(button_window_options());
    window.skin.window_set_activate_callback(record_activation);
    // The list is shared by all tests of the process, so entries of an earlier test have to go.
    activations().clear();
  }
  // A square button without caption, so that its face is all there is.
  int create_square(const Text& caption = "") {
    PushButtonOptions options;
    options.rounded = 0;
    return button.push_button_create(window.hwnd(), caption, X, Y, W, H, options);
  }
  // Looked up at each use, because several tests destroy and recreate the button and a stored
  // position could go stale.
  int position() const { return find_element_position(window.index(), button.element_id()); }
  // Addresses the element directly, without the window's hit testing, so the message and redraw
  // mode are exactly the ones given.
  void send(UINT message, RedrawMode mode = RedrawMode::Standalone, LPARAM lparam = 0) {
    element_send_message(window.index(), position(), window.hwnd(), message, 0, lparam, mode);
  }
  // Gives the keys in list order; an empty result means that the element has no access key.
  std::vector<int> access_keys_of(int element_id) {
    std::vector<int> keys;
    for (const AccessKeyEntry& entry : window.skin.access_keys())
      if (entry.element_id == element_id) keys.push_back(entry.key_code);
    return keys;
  }

  TestWindow window{200, 100};
  PushButton button;
};

// ---- Faces -----------------------------------------------------------------------------------

// What the face table gives at a row of the face, through its fill and
// vertical gradient, over a transparent window.
std::uint32_t expected_body(PushButtonState state, int row) {
  // The half puts the sample at the centre of the pixel row: row 12 gives t = 2.5 / 60, about
  // 0.04. The gradient is laid over the fill, and the result is premultiplied to match the pixels
  // of the compose buffer.
  const ButtonFace face = push_button_face(state);
  const double t = (row + 0.5 - Y) / H;
  return premultiplied(over(mix(face.gradient_top, face.gradient_bottom, t), face.fill));
}

struct FaceCase {
  const char* name;
  PushButtonState state;
  ButtonFace table;  // as the table of faces has it
};

// The colours are written out again here on purpose: the drawing tests take theirs from
// push_button_face, so they would follow a changed table without failing.
TEST_F(PushButtonTest, EachStateDrawsItsRowOfTheFaceTable) {
  constexpr COLORREF WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0);
  const FaceCase cases[] = {
      {"disabled",
       PushButtonState::Disabled,
       {make_argb(RGB(96, 96, 96), 60), make_argb(BLACK, 0), make_argb(BLACK, 0),
        make_argb(BLACK, 50), make_argb(WHITE, 40)}},
      {"normal",
       PushButtonState::Normal,
       {make_argb(WHITE, 170), make_argb(WHITE, 180), make_argb(BLACK, 60), make_argb(BLACK, 80),
        make_argb(WHITE, 60)}},
      {"hot",
       PushButtonState::Hot,
       {make_argb(WHITE, 170), make_argb(WHITE, 180), make_argb(RGB(0, 136, 255), 110),
        make_argb(RGB(0, 96, 192), 110), make_argb(WHITE, 30)}},
      {"pressed",
       PushButtonState::Pressed,
       {make_argb(WHITE, 170), make_argb(BLACK, 60), make_argb(WHITE, 0), make_argb(BLACK, 80),
        make_argb(WHITE, 60)}},
      {"focused",
       PushButtonState::Focused,
       {make_argb(WHITE, 170), make_argb(WHITE, 180), make_argb(RGB(0, 136, 255), 90),
        make_argb(RGB(0, 96, 192), 110), make_argb(WHITE, 60)}},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ButtonFace face = push_button_face(c.state);
    EXPECT_EQ(face.fill, c.table.fill);
    EXPECT_EQ(face.gradient_top, c.table.gradient_top);
    EXPECT_EQ(face.gradient_bottom, c.table.gradient_bottom);
    EXPECT_EQ(face.outer_border, c.table.outer_border);
    EXPECT_EQ(face.inner_border, c.table.inner_border);
  }
}

// How each state is reached, and the pixels it leaves in the compose buffer.
TEST_F(PushButtonTest, TheStateFollowsTheMessageAndTheFlags) {
  // Pairs an expected state with the action that brings the button into it; the action gets the
  // fixture, as it may need the window, the skin or the button.
  struct Case {
    const char* name;
    PushButtonState expected;
    std::function<void(PushButtonTest&)> reach;
  };
  const Case cases[] = {
      {"disabled", PushButtonState::Disabled,
       [](PushButtonTest& t) { t.button.element_disabled(1); }},
      {"disabled, chained", PushButtonState::Disabled,
       [](PushButtonTest& t) {
         // The buffer is blanked after disabling, so the pixels checked later can come from the
         // chained move alone.
         t.button.element_disabled(1);
         t.window.fill_compose(0);
         t.send(WM_MOUSEMOVE, RedrawMode::Chained);
       }},
      {"normal", PushButtonState::Normal, [](PushButtonTest& t) { t.button.element_redraw(); }},
      {"hot", PushButtonState::Hot, [](PushButtonTest& t) { t.send(WM_MOUSEMOVE); }},
      {"pressed", PushButtonState::Pressed, [](PushButtonTest& t) { t.send(WM_LBUTTONDOWN); }},
      {"released", PushButtonState::Pressed, [](PushButtonTest& t) { t.send(WM_LBUTTONUP); }},
      {"focused", PushButtonState::Focused,
       [](PushButtonTest& t) { t.window.skin.window_set_focus(t.button.element_id()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a new button. The disabled flag and the focus are reset before it is
    // created, otherwise a disabled or focused case would colour the ones after it.
    button.element_destroy();
    button.element_disabled(0);
    window.skin.set_focused_position(0);
    create_square();
    c.reach(*this);
    const ButtonFace face = push_button_face(c.expected);
    const int middle_x = X + W / 2;
    // Rows 12 and 67 lie inside both border lines and near the two ends of the gradient (t about
    // 0.04 and 0.96), so a swapped or missing gradient colour shows.
    for (const int row : {Y + 2, Y + H - 3}) {
      EXPECT_TRUE(
          colour_near(window.compose_pixel(middle_x, row), expected_body(c.expected, row), 3))
          << "row " << row << ": " << Hex{window.compose_pixel(middle_x, row)} << " expected "
          << Hex{expected_body(c.expected, row)};
    }
    // Row 13 is below the top borders, so at the left edge column 20 holds the outer border alone
    // and column 21 the inner one, each blended over the body colour of that row.
    const int row = Y + 3;
    const ARGB body =
        over(mix(face.gradient_top, face.gradient_bottom, (row + 0.5 - Y) / H), face.fill);
    const std::uint32_t outer = premultiplied(over(face.outer_border, body));
    const std::uint32_t inner = premultiplied(over(face.inner_border, body));
    EXPECT_TRUE(colour_near(window.compose_pixel(X, row), outer, 3))
        << Hex{window.compose_pixel(X, row)} << " expected " << Hex{outer};
    EXPECT_TRUE(colour_near(window.compose_pixel(X + 1, row), inner, 3))
        << Hex{window.compose_pixel(X + 1, row)} << " expected " << Hex{inner};
    // Nothing outside the bounds.
    EXPECT_EQ(window.compose_pixel(X - 1, row) >> 24, 0u);
    // Column 100 is the first one to the right of the button; zero alpha there means that the face
    // did not spill over.
    EXPECT_EQ(window.compose_pixel(X + W, row) >> 24, 0u);
  }
}

TEST_F(PushButtonTest, TheDisabledCaptionIsFaintBlackAndThePressedOneMovesDownRight) {
  Canvas normal(80, 30), disabled(80, 30), pressed(80, 30);
  const RectF bounds{0, 0, 80, 30};
  // Red text can be told from the grey face and border by comparing channels, which the ink search
  // below relies on.
  const ARGB red = make_argb(RGB(255, 0, 0), 255);
  push_button_draw_face(normal.graphics(), bounds, PushButtonState::Normal, "&W", default_font(),
                        red, TEXT_EFFECT_NONE, false);
  push_button_draw_face(disabled.graphics(), bounds, PushButtonState::Disabled, "&W",
                        default_font(), red, TEXT_EFFECT_NONE, false);
  push_button_draw_face(pressed.graphics(), bounds, PushButtonState::Pressed, "&W", default_font(),
                        red, TEXT_EFFECT_NONE, false);
  // Finds the bounding box of the caption pixels, with right and bottom exclusive. The outer three
  // pixels are left out so that the borders do not count as ink. The box starts inverted, so when
  // nothing matches right stays 0 and left stays at the canvas width.
  auto ink = [](const Canvas& canvas, bool reddish) {
    RECT r{canvas.width(), canvas.height(), 0, 0};
    for (int y = 3; y < canvas.height() - 3; ++y)
      for (int x = 3; x < canvas.width() - 3; ++x) {
        const ARGB p = canvas.pixel(x, y);
        const int red_channel = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF;
        // Red ink needs a red channel more than 60 above green; otherwise any pixel with green
        // below 150 counts as dark.
        const bool inked = reddish ? red_channel > green + 60 : green < 150;
        if (!inked) continue;
        r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
    return r;
  };
  const RECT n = ink(normal, true), p = ink(pressed, true), d = ink(disabled, false);
  // Without this check two empty boxes could be compared as if a caption had been drawn.
  ASSERT_LT(n.left, n.right);
  EXPECT_EQ(p.left, n.left + 1);
  EXPECT_EQ(p.top, n.top + 1);
  // The disabled caption is not drawn in the text colour, but in grey ink.
  EXPECT_EQ(ink(disabled, true).right, 0);
  EXPECT_LT(d.left, d.right);
}

// ---- Repeat filter -------------------------------------------------------------------------

TEST_F(PushButtonTest, RepeatedAndCapturedMouseMessagesDrawNothing) {
  struct Step {
    UINT message;
    RedrawMode mode;
  };
  // The messages in before are sent first to set up the filter; last is the one under test, and
  // draws tells whether it has to change the buffer.
  struct Case {
    const char* name;
    bool disabled;
    bool captured;
    std::vector<UINT> before;
    Step last;
    bool draws;
  };
  const RedrawMode S = RedrawMode::Standalone, C = RedrawMode::Chained;
  // A message equal to the one before is dropped, but a paint in between lets it draw again: move,
  // move leaves the buffer alone, while move, paint, move draws. Paints are never taken as repeats
  // here. Under capture a move is dropped and the release still draws. A disabled button ignores a
  // standalone move but draws for a chained one.
  const Case cases[] = {
      {"second move", false, false, {WM_MOUSEMOVE}, {WM_MOUSEMOVE, S}, false},
      {"move after a paint", false, false, {WM_MOUSEMOVE, WM_PAINT}, {WM_MOUSEMOVE, S}, true},
      {"second press", false, false, {WM_LBUTTONDOWN}, {WM_LBUTTONDOWN, S}, false},
      {"paint after paint", false, false, {WM_PAINT}, {WM_PAINT, S}, true},
      {"move while captured", false, true, {WM_LBUTTONDOWN}, {WM_MOUSEMOVE, S}, false},
      {"release while captured", false, true, {WM_LBUTTONDOWN}, {WM_LBUTTONUP, S}, true},
      {"disabled move", true, false, {}, {WM_MOUSEMOVE, S}, false},
      {"disabled paint", true, false, {}, {WM_PAINT, S}, true},
      {"disabled chained move", true, false, {}, {WM_MOUSEMOVE, C}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button.element_destroy();
    create_square();
    button.element_disabled(c.disabled ? 1 : 0);
    for (const UINT message : c.before) send(message);
    // Capture is set after the preparing messages, so it affects the last message alone; position
    // 0 afterwards means that nothing is captured, which the next case needs.
    if (c.captured) window.skin.set_captured_position(position());
    // Filling comes after the earlier messages, whose own drawing would otherwise be taken for
    // that of the last one.
    window.fill_compose(MARKER);
    send(c.last.message, c.last.mode);
    window.skin.set_captured_position(0);
    // Samples column 60, row 12: inside the borders, and free of text because the button has no
    // caption.
    const bool drawn = window.compose_pixel(X + W / 2, Y + 2) != premultiplied(MARKER);
    EXPECT_EQ(drawn, c.draws);
  }
}

// ---- Fade-in --------------------------------------------------------------------------------

TEST(PushButtonFade, ARedrawOfItsOwnFadesInFromItsStatesStartValue) {
  struct Case {
    const char* name;
    UINT message;
    std::vector<int> steps;  // the fade value after each tick; 0 once stopped
  };
  // A hot face shows 204 at the first tick, 255 at the second and stops at the third; normal and
  // pressed faces are at 255 on the first tick and stop on the second.
  const Case cases[] = {{"normal", WM_PAINT, {255, 0}},
                        {"hot", WM_MOUSEMOVE, {204, 255, 0}},
                        {"pressed", WM_LBUTTONDOWN, {255, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow window(200, 100);
    WindowAttachOptions options = button_window_options();
    options.element_fade = 1;
    window.attach(options);
    PushButton button;
    button.push_button_create(window.hwnd(), "", X, Y, W, H);
    const int position = find_element_position(window.index(), button.element_id());
    // The timer id is derived from the window index and the element position, so the test can name
    // the timer without having started it.
    const UINT_PTR timer = element_timer_id(window.index(), position);
    // A standalone redraw starts the fade; the owner check after it proves that the timer now
    // belongs to this button.
    element_send_message(window.index(), position, window.hwnd(), c.message, 0, PAINT_PLAIN,
                         RedrawMode::Standalone);
    EXPECT_EQ(element_timer_owner(window.index(), timer), button.element_id());
    std::vector<int> steps;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // Ticks are sent by hand, so the sequence does not depend on real time, and the alpha is
      // read right after each one.
      SendMessageA(window.hwnd(), WM_TIMER, timer, 0);
      steps.push_back(button.fade_alpha());
    }
    EXPECT_EQ(steps, c.steps);
    // Owner 0 means that the timer is no longer registered, so a finished fade does not keep
    // ticking.
    EXPECT_EQ(element_timer_owner(window.index(), timer), 0);
    // A redraw within a composition never fades.
    window.skin.window_compose();
    EXPECT_EQ(element_timer_owner(window.index(), timer), 0);
  }
}

// ---- Corners and clipping ------------------------------------------------------------------

TEST_F(PushButtonTest, CornersFollowTheWindowsFrameUnlessGiven) {
  // An empty rounded leaves the choice to the frame style; a given value wins over it, so 1 rounds
  // under FRAME_SQUARE and 0 squares under FRAME_DEFAULT.
  struct Case {
    int frame_style;
    std::optional<int> rounded;
    bool expected;
  };
  const Case cases[] = {{FRAME_SQUARE, std::nullopt, false},
                        {FRAME_PLAIN, std::nullopt, true},
                        {FRAME_DEFAULT, std::nullopt, true},
                        {FRAME_SQUARE, 1, true},
                        {FRAME_DEFAULT, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame_style);
    // The frame style is fixed at attaching, so each case needs a window of its own.
    TestWindow framed(200, 100);
    framed.attach(button_window_options(c.frame_style));
    PushButton b;
    PushButtonOptions options;
    options.rounded = c.rounded;
    b.push_button_create(framed.hwnd(), "x", X, Y, W, H, options);
    EXPECT_EQ(b.rounded(), c.expected);
    // A rounded face leaves its corner pixel as the window has it.
    const std::uint32_t corner = framed.compose_pixel(X, Y);
    const std::uint32_t outside = framed.compose_pixel(X - 2, Y - 2);
    // Compared with the expectation in both directions: a rounded corner must match the window two
    // pixels outside, and a square one must differ from it.
    EXPECT_EQ(colour_near(corner, outside, 2), c.expected) << Hex{corner} << " " << Hex{outside};
  }
}

TEST_F(PushButtonTest, ARoundedFaceInAPartialRepaintStaysInsideItsRectangle) {
  PushButtonOptions options;
  options.rounded = 1;
  button.push_button_create(window.hwnd(), "", X, Y, W, H, options);
  window.fill_compose(MARKER);
  // The left half of the button only.
  window_redraw_rect(window.index(), {0, 0, X + W / 2, 100}, false);
  // The repaint ends at column 60: column 30 has to be drawn, while columns 65 and 97, though
  // inside the button, have to keep the marker.
  EXPECT_NE(window.compose_pixel(X + 10, Y + H / 2), premultiplied(MARKER));
  EXPECT_EQ(window.compose_pixel(X + W / 2 + 5, Y + H / 2), premultiplied(MARKER));
  EXPECT_EQ(window.compose_pixel(X + W - 3, Y + 3), premultiplied(MARKER));

  // The clip the caller had is in force again afterwards.
  Canvas canvas(100, 80);
  // The caller's clip covers 5 to 35 both ways, much less than the 100 x 80 face drawn next.
  graphics_set_clip_rect(canvas.graphics(), {5, 5, 30, 30});
  push_button_draw_face(canvas.graphics(), {0, 0, 100, 80}, PushButtonState::Normal, "",
                        default_font(), PUSH_BUTTON_TEXT_COLOUR, TEXT_EFFECT_NONE, true);
  Gdiplus::GpRectF clip{};
  GdipGetClipBounds(canvas.graphics(), &clip);
  EXPECT_FLOAT_EQ(clip.X, 5);
  EXPECT_FLOAT_EQ(clip.Width, 30);
  // (50, 50) is within the face but outside the clip, and (20, 20) is within both, so the rounded
  // outline has to narrow the caller's clip and not replace it.
  EXPECT_FALSE(canvas.painted(50, 50));
  EXPECT_TRUE(canvas.painted(20, 20));
}

// ---- Access keys -----------------------------------------------------------------------------

TEST_F(PushButtonTest, AccessKeysFromTheCaption) {
  struct Case {
    const char* name;
    const char* earlier;  // the caption before, or null
    const char* caption;
    bool result;
    std::vector<int> keys;
  };
  // The byte after the first "&" is the key, so "&&x" gives "&" itself and a later "&" is ignored.
  // The result tells whether the caption has an "&" at all: "OK&" returns true yet leaves no key.
  // A lead byte is stored as a signed char, so its key code is negative.
  const Case cases[] = {
      {"letter after &", nullptr, "&OK", true, {'O'}},
      {"two & in a row", nullptr, "&&x", true, {'&'}},
      {"& last removes the key", "&OK", "OK&", true, {}},
      {"a lead byte after &", nullptr, "&中文", true, {static_cast<signed char>("中"[0])}},
      {"the first & counts", nullptr, "中&a&b", true, {'a'}},
      {"no & removes the earlier key", "&OK", "Cancel", false, {}},
      {"no & and no earlier key", nullptr, "Cancel", false, {}},
      {"a new key replaces the old", "&OK", "&Yes", true, {'Y'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button.element_destroy();
    // Entries are matched by element id, so a leftover from the button before could be counted for
    // the new one.
    window.skin.access_keys().clear();
    create_square(c.earlier ? c.earlier : "");
    // Creating the button with the earlier caption has already registered its key, so this call
    // has to replace or remove that entry, not add a second one.
    EXPECT_EQ(register_access_key(window.hwnd(), button.element_id(), c.caption), c.result);
    EXPECT_EQ(access_keys_of(button.element_id()), c.keys);
    // push_button_text gives the same.
    button.push_button_text(Text(c.earlier ? c.earlier : ""));
    // Setting the earlier caption again first restores the starting point, so this call passes
    // through the same change as the direct registration above.
    EXPECT_EQ(button.push_button_text(Text(c.caption)), Text(c.caption));
    EXPECT_EQ(access_keys_of(button.element_id()), c.keys);
  }
  window.skin.access_keys().clear();
  // A null window or element id 0 is refused without adding an entry, which the empty list
  // confirms.
  EXPECT_FALSE(register_access_key(nullptr, 1, "&a"));
  EXPECT_FALSE(register_access_key(window.hwnd(), 0, "&a"));
  EXPECT_EQ(window.skin.access_keys().size(), 0);
}

// ---- Activation --------------------------------------------------------------------------------

TEST_F(PushButtonTest, ClickEnterSpaceAndAltKeyReachTheActivationCallbackOnce) {
  struct Case {
    const char* name;
    std::function<void(PushButtonTest&)> act;
  };
  // The click presses and releases at (25, 15), inside the button. Enter and Space go to the
  // focused element, so focus is set first. Alt+O needs no focus, as the key is found from the
  // caption; bit 29 of lparam says that Alt is held.
  const Case cases[] = {
      {"click",
       [](PushButtonTest& t) {
         SendMessageA(t.window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X + 5, Y + 5));
         SendMessageA(t.window.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(X + 5, Y + 5));
       }},
      {"Enter",
       [](PushButtonTest& t) {
         t.window.skin.window_set_focus(t.button.element_id());
         SendMessageA(t.window.hwnd(), WM_KEYDOWN, VK_RETURN, 1);
       }},
      {"Space",
       [](PushButtonTest& t) {
         t.window.skin.window_set_focus(t.button.element_id());
         SendMessageA(t.window.hwnd(), WM_KEYDOWN, VK_SPACE, 1);
       }},
      {"Alt+O",
       [](PushButtonTest& t) { SendMessageA(t.window.hwnd(), WM_SYSKEYDOWN, 'O', 1 << 29); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button.element_destroy();
    // Focus from the Enter and Space cases is dropped, so the Alt case shows that the access key
    // works alone.
    window.skin.set_focused_position(0);
    create_square("&OK");
    activations().clear();
    c.act(*this);
    // Stops the test when the list is empty, since the lines below read its first entry; a second
    // entry would mean that one action was reported twice.
    ASSERT_EQ(activations().size(), 1u);
    EXPECT_EQ(activations()[0].element, &button);
    EXPECT_EQ(activations()[0].element_id, button.element_id());
    EXPECT_EQ(activations()[0].type, ELEMENT_PUSH_BUTTON);
    EXPECT_EQ(activations()[0].hwnd, window.hwnd());
  }
  // A disabled button, or one whose caption lost its "&", is not pressed.
  button.element_disabled(1);
  // The entry of the last case is still in the list, so the final count stays at 1 if both key
  // presses are ignored. The button is enabled again before the second press, so that the missing
  // "&" is the one reason left.
  SendMessageA(window.hwnd(), WM_SYSKEYDOWN, 'O', 1 << 29);
  button.element_disabled(0);
  button.push_button_text(Text("OK"));
  SendMessageA(window.hwnd(), WM_SYSKEYDOWN, 'O', 1 << 29);
  EXPECT_EQ(activations().size(), 1u);
}

}  // namespace
