// Label: where the text lands, the gradient background, auto contrast,
// wrapping and the font the label owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/core_window_support.h"
#include "toolkit/core/startup.h"
#include "toolkit/elements/label.h"

namespace {

// Both skins are opaque. Their channel sums, as brightness() counts them, are 720 and 110, so one
// calls for black ink and the other for white.
constexpr ARGB LIGHT_SKIN = 0xFFF0F0F0;
constexpr ARGB DARK_SKIN = 0xFF141E3C;

// A plain window showing a solid skin of its own size.
class LabelWindow {
 public:
  // A single colour all over, with no caption flags and the plain frame, so that the pixels the
  // tests measure come from the label and not from a pattern in the skin.
  LabelWindow(ARGB skin_colour, int width = 200, int height = 90) : window(width, height) {
    WindowAttachOptions options;
    options.skin = png_bytes(width, height, [=](int, int) { return skin_colour; });
    options.caption_flags = 0;
    options.frame_style = FRAME_PLAIN;
    window.attach(options);
  }
  HWND hwnd() const { return window.hwnd(); }

  // The smallest rectangle of compose pixels that differ from the background
  // buffer (what lies under the elements); empty when none does.
  RECT ink_bounds() const {
    // Starts inside out, with left and top at the far edges and right and bottom at 0, so the
    // first differing pixel sets all four sides.
    RECT ink{window.skin.size().cx, window.skin.size().cy, 0, 0};
    for (int y = 0; y < window.skin.size().cy; ++y)
      for (int x = 0; x < window.skin.size().cx; ++x)
        if (window.compose_pixel(x, y) != window.background_pixel(x, y)) {
          ink.left = std::min<LONG>(ink.left, x);
          ink.top = std::min<LONG>(ink.top, y);
          // One past the pixel, as a RECT excludes its right and bottom edges. It also makes right
          // at least 1 once there is ink, which is why 0 can stand for none in the return below.
          ink.right = std::max<LONG>(ink.right, x + 1);
          ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    return ink.right == 0 ? RECT{} : ink;
  }
  bool has_ink() const {
    const RECT ink = ink_bounds();
    return !IsRectEmpty(&ink);
  }
  // The ink pixel farthest in brightness from the skin.
  std::uint32_t strongest_ink() const {
    std::uint32_t best = 0;
    // Below every possible distance, so the first pixel is taken at once. On a window without ink
    // the result is therefore that pixel, plain background, and not 0.
    int best_distance = -1;
    for (int y = 0; y < window.skin.size().cy; ++y)
      for (int x = 0; x < window.skin.size().cx; ++x) {
        const std::uint32_t c = window.compose_pixel(x, y);
        const int d = std::abs(brightness(c) - brightness(window.background_pixel(x, y)));
        if (d > best_distance) best_distance = d, best = c;
      }
    return best;
  }
  // The sum of the three colour channels, from 0 to 765; alpha is left out.
  static int brightness(std::uint32_t p) {
    return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
  }

  TestWindow window;
};

// ---- Placement ---------------------------------------------------------------------------------

TEST(Label, EachAlignmentPutsTheInkInsideTheInsetTextRectangle) {
  // Bounds (20, 10, 160, 70): the text rectangle is (22, 12, 156, 66).
  constexpr int LEFT = 22, TOP = 12, RIGHT = 178, BOTTOM = 78;
  // The centre of the text rectangle is (100, 45).
  constexpr int MIDDLE_X = (LEFT + RIGHT) / 2, MIDDLE_Y = (TOP + BOTTOM) / 2;
  enum Horizontal { Near, Centre, Far };
  struct Case {
    TextAlignment alignment;
    Horizontal horizontal;
    bool middle;
  };
  const Case cases[] = {{TEXT_ALIGN_NEAR, Near, false},
                        {TEXT_ALIGN_CENTRE, Centre, false},
                        {TEXT_ALIGN_FAR, Far, false},
                        {TEXT_ALIGN_NEAR_MIDDLE, Near, true},
                        {TEXT_ALIGN_CENTRE_MIDDLE, Centre, true},
                        {TEXT_ALIGN_FAR_MIDDLE, Far, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    LabelWindow window(LIGHT_SKIN);
    Label label;
    LabelOptions options;
    options.alignment = c.alignment;
    ASSERT_NE(label.label_create(window.hwnd(), "WWW", 20, 10, 160, 70, options), 0);
    const RECT ink = window.ink_bounds();
    ASSERT_FALSE(IsRectEmpty(&ink));
    // These four hold for every alignment: no ink may leave the text rectangle. The checks after
    // them then narrow down where inside it the ink lies.
    EXPECT_GE(ink.left, LEFT);
    EXPECT_GE(ink.top, TOP);
    EXPECT_LE(ink.right, RIGHT);
    EXPECT_LE(ink.bottom, BOTTOM);
    const int centre_x = (ink.left + ink.right) / 2;
    const int centre_y = (ink.top + ink.bottom) / 2;
    // The tolerances leave room for the blank margin around a glyph: near ink starts at 22 to 26,
    // far ink ends at 172 to 178, and centred ink lies within 4 pixels of 100.
    switch (c.horizontal) {
      case Near:
        EXPECT_LE(ink.left, LEFT + 4);
        break;
      case Centre:
        EXPECT_NEAR(centre_x, MIDDLE_X, 4);
        break;
      case Far:
        EXPECT_GE(ink.right, RIGHT - 6);
        break;
    }
    // Without a middle alignment the text hangs from the top, with at most 4 blank pixels above
    // the ink.
    if (c.middle)
      EXPECT_NEAR(centre_y, MIDDLE_Y, 4);
    else
      EXPECT_LE(ink.top, TOP + 4);
  }
}

TEST(Label, DefaultFlagsKeepALongTextOnOneLineAndTheWrapFlagBreaksIt) {
  const Text long_text = "wrap wrap wrap wrap wrap wrap wrap wrap wrap wrap";
  // Ink heights of the same text in the same bounds, first with the default flags and then with
  // wrapping; only the format flags differ between the two rounds.
  int heights[2] = {};
  const int flags[2] = {LABEL_DEFAULT_FORMAT_FLAGS, LABEL_WRAP_FORMAT_FLAGS};
  for (int i = 0; i < 2; ++i) {
    LabelWindow window(LIGHT_SKIN);
    Label label;
    LabelOptions options;
    options.alignment = TEXT_ALIGN_NEAR;
    options.format_flags = flags[i];
    label.label_create(window.hwnd(), long_text, 10, 10, 120, 70, options);
    const RECT ink = window.ink_bounds();
    heights[i] = ink.bottom - ink.top;
    // The bounds end at 10 + 120 = 130, and the inset of 2 pixels leaves 128.
    EXPECT_LE(ink.right, 128);  // clipped to the text rectangle either way
  }
  EXPECT_GT(heights[0], 0);
  // At most 16 pixels is one line of the default font. The wrapped text is measured against this
  // height and not a fixed one, and must be at least twice as tall.
  EXPECT_LE(heights[0], 16);
  EXPECT_GE(heights[1], 2 * heights[0]);
}

TEST(Label, EmptyTextDrawsNothingAndANewTextRedrawsAtOnce) {
  LabelWindow window(LIGHT_SKIN);
  Label label;
  label.label_create(window.hwnd(), "", 10, 10, 100, 30);
  EXPECT_FALSE(window.has_ink());
  // The setter returns the new text and paints by itself: no redraw is called before the pixels
  // are read. Called without an argument, as below, it only reads.
  EXPECT_EQ(label.label_text(Text("Hello")), Text("Hello"));
  const RECT ink = window.ink_bounds();
  EXPECT_FALSE(IsRectEmpty(&ink));
  EXPECT_EQ(label.label_text(), Text("Hello"));
}

// ---- Background and frame ----------------------------------------------------------------------

TEST(Label, GradientChangesPixelsOnlyWithAColourSet) {
  const ARGB RED = make_argb(RGB(255, 0, 0), 255);
  struct Case {
    ARGB colour1, colour2;
    bool changes;
  };
  // One colour is enough for a gradient, whichever of the two it is; only with both unset does the
  // mode paint nothing.
  const Case cases[] = {{LABEL_COLOUR_UNSET, LABEL_COLOUR_UNSET, false},
                        {RED, LABEL_COLOUR_UNSET, true},
                        {LABEL_COLOUR_UNSET, RED, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Hex{c.colour1} << " " << Hex{c.colour2});
    LabelWindow window(DARK_SKIN);
    Label label;
    LabelOptions options;
    options.gradient_mode = GRADIENT_VERTICAL;
    options.gradient_colour1 = c.colour1;
    options.gradient_colour2 = c.colour2;
    // The text is empty, so any ink found is the gradient's. The label spans x from 20 to 80,
    // which are the limits checked below.
    label.label_create(window.hwnd(), "", 20, 20, 60, 40, options);
    const RECT ink = window.ink_bounds();
    EXPECT_EQ(!IsRectEmpty(&ink), c.changes);
    if (c.changes) {
      EXPECT_GE(ink.left, 20);
      EXPECT_LE(ink.right, 80);
    }
  }
  // Unsetting both again through the setters clears the background.
  LabelWindow window(DARK_SKIN);
  Label label;
  LabelOptions options;
  options.gradient_colour1 = RED;
  options.gradient_colour2 = RED;
  label.label_create(window.hwnd(), "", 20, 20, 60, 40, options);
  EXPECT_FALSE(window.has_ink());  // no mode: none
  // Each setter returns the value now in force and repaints at once, so the pixels can be checked
  // without a redraw call in between.
  EXPECT_EQ(label.label_gradient_mode(GRADIENT_HORIZONTAL), GRADIENT_HORIZONTAL);
  EXPECT_TRUE(window.has_ink());
  EXPECT_EQ(label.label_gradient_colour1(LABEL_COLOUR_UNSET), LABEL_COLOUR_UNSET);
  EXPECT_EQ(label.label_gradient_colour2(LABEL_COLOUR_UNSET), LABEL_COLOUR_UNSET);
  EXPECT_FALSE(window.has_ink());
}

TEST(Label, BorderIsDrawnAlongTheBoundsAndTheGradientCoversIt) {
  LabelWindow window(LIGHT_SKIN);
  Label label;
  LabelOptions options;
  options.border = BORDER_SINGLE;
  label.label_create(window.hwnd(), "", 20, 20, 60, 40, options);
  // (50, 20) lies on the top edge of the bounds and (50, 40) in the middle, so the two checks
  // together show a frame that leaves its inside untouched.
  EXPECT_TRUE(
      colour_near(window.window.compose_pixel(50, 20), premultiplied(BORDER_SINGLE_COLOUR)));
  EXPECT_EQ(window.window.compose_pixel(50, 40), window.window.background_pixel(50, 40));
  // The mode is set last: as long as it is unset, colours alone paint no gradient.
  label.label_gradient_colour1(make_argb(RGB(0, 0, 255), 255));
  label.label_gradient_colour2(make_argb(RGB(0, 0, 255), 255));
  label.label_gradient_mode(GRADIENT_VERTICAL);
  // The pixel that showed the border before now reads blue, so the gradient is painted over the
  // border and not under it.
  EXPECT_TRUE(colour_near(window.window.compose_pixel(50, 20), premultiplied(0xFE0000FF), 2))
      << Hex{window.window.compose_pixel(50, 20)};
}

// ---- Auto contrast -----------------------------------------------------------------------------

TEST(Label, AutoContrastPicksTheInkByTheBackgroundAndKeepsIt) {
  struct Case {
    ARGB skin;
    COLORREF expected;
  };
  const Case cases[] = {{DARK_SKIN, RGB(255, 255, 255)}, {LIGHT_SKIN, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex{c.skin});
    LabelWindow window(c.skin);
    Label label;
    LabelOptions options;
    // Neither black nor white, so a switch to either is visible, and partly transparent, so the
    // test also shows that auto contrast replaces the colour but keeps the alpha of 200.
    options.text_colour = make_argb(RGB(128, 128, 128), 200);
    label.label_create(window.hwnd(), "WWWW", 10, 10, 150, 40, options);
    const std::uint32_t grey_ink = window.strongest_ink();

    // Setting the flag draws nothing; the next paint applies it.
    EXPECT_EQ(label.label_auto_contrast(1), 1);
    EXPECT_EQ(window.strongest_ink(), grey_ink);
    EXPECT_EQ(label.text_colour(), make_argb(RGB(128, 128, 128), 200));
    label.element_redraw();
    const ARGB contrast = make_argb(c.expected, 200);
    EXPECT_EQ(label.text_colour(), contrast);
    const std::uint32_t ink = window.strongest_ink();
    // The ink is the contrast colour laid over the skin at 200 of 255. In the red channel that is
    // about 204 for white on the dark skin (20 * 55 / 255 + 200) and about 52 for black on the
    // light one (240 * 55 / 255).
    EXPECT_TRUE(colour_near(
        ink, blended(premultiplied(colour_with_alpha(contrast, 255)), premultiplied(c.skin), 200),
        12))
        << Hex{ink};

    // Cleared, the colour stays until it is set again.
    EXPECT_EQ(label.label_auto_contrast(0), 0);
    // Even a repaint doesn't bring the grey back, because auto contrast has overwritten the stored
    // colour. Only the setter below restores it, and that paints at once.
    label.element_redraw();
    EXPECT_EQ(label.text_colour(), contrast);
    EXPECT_EQ(window.strongest_ink(), ink);
    label.label_set_text_colour(make_argb(RGB(128, 128, 128), 200));
    EXPECT_EQ(window.strongest_ink(), grey_ink);
  }
}

// ---- The font ----------------------------------------------------------------------------------

std::vector<GpFont*>& released_fonts() {
  // The release hook is a plain function and can't capture anything, so the list it fills has to
  // be static. It outlives each test and must be cleared by its users.
  static std::vector<GpFont*> fonts;
  return fonts;
}

// Takes the place of the normal release, so it has to delete the font itself or the font would
// leak. The recorded pointers are dead from then on: compare them, but don't pass them to GDI+.
void record_release(GpFont* font) {
  released_fonts().push_back(font);
  GdipDeleteFont(font);
}

// Records each font that labels release during a test. The list is cleared first because it still
// holds the entries of the test before, and the hook is taken out at the end so that other tests
// aren't recorded.
class LabelFont : public testing::Test {
 protected:
  void SetUp() override {
    released_fonts().clear();
    label_set_font_release(record_release);
  }
  void TearDown() override { label_set_font_release(nullptr); }
};

// Gives 0 when the size can't be read, as the variable keeps its starting value.
float font_size(GpFont* font) {
  float size = 0;
  GdipGetFontSize(font, &size);
  return size;
}

TEST_F(LabelFont, ASizeOnlyLabelOwnsAFontOfTheDefaultFamilyFreedOnce) {
  enum class Removal { Visible, Hidden, Suspended };
  // An own font must be freed in the same way whether the label is on show, was created hidden or
  // is suspended when it is destroyed.
  for (const Removal removal : {Removal::Visible, Removal::Hidden, Removal::Suspended}) {
    SCOPED_TRACE(static_cast<int>(removal));
    // SetUp runs once per test and not per round, so without this the font of the round before
    // would still be in the list.
    released_fonts().clear();
    LabelWindow window(LIGHT_SKIN);
    // Declared outside the block so that it can still be compared after the label's end.
    GpFont* own = nullptr;
    {
      Label label;
      LabelOptions options;
      options.size = 20;
      options.visible = removal == Removal::Hidden ? 0 : 1;
      label.label_create(window.hwnd(), "Big", 10, 10, 100, 40, options);
      ASSERT_TRUE(label.owns_font());
      own = label.font();
      ASSERT_NE(own, nullptr);
      EXPECT_NE(own, default_font());
      EXPECT_EQ(font_size(own), 20.0f);
      EXPECT_EQ(font_family_name(own), font_family_name(default_font()));
      if (removal == Removal::Suspended) label.element_suspend();

      EXPECT_EQ(label.element_destroy(), 1);
      // Comparing the whole list checks two things at once: the right font was released, and it
      // was released exactly once.
      EXPECT_EQ(released_fonts(), std::vector<GpFont*>{own});
      EXPECT_FALSE(label.owns_font());
      // After the destroy the label falls back to the shared font, so font() doesn't hand out the
      // deleted one.
      EXPECT_EQ(label.font(), default_font());
    }
    // The object's end frees nothing more.
    EXPECT_EQ(released_fonts(), std::vector<GpFont*>{own});
  }
}

TEST_F(LabelFont, ALabelWithoutFontArgumentsUsesTheDefaultFontAndFreesNothing) {
  GpFont* const shared = default_font();
  ASSERT_NE(shared, nullptr);
  {
    LabelWindow window(LIGHT_SKIN);
    Label label;
    label.label_create(window.hwnd(), "Plain", 10, 10, 100, 40);
    EXPECT_FALSE(label.owns_font());
    EXPECT_EQ(label.font(), shared);
    EXPECT_EQ(label.element_destroy(), 1);
  }
  {
    // A label whose window goes first is freed by the teardown.
    LabelWindow window(LIGHT_SKIN);
    Label label;
    label.label_create(window.hwnd(), "Plain", 10, 10, 100, 40);
  }
  EXPECT_TRUE(released_fonts().empty());
  // The shared font must survive the labels that used it: the same pointer as before, and its size
  // can still be read.
  EXPECT_EQ(default_font(), shared);
  EXPECT_EQ(font_size(shared), DEFAULT_FONT_SIZE);
}

TEST_F(LabelFont, TheWindowsTeardownFreesTheOwnFontOfAHiddenLabel) {
  GpFont* own = nullptr;
  // Outside the block on purpose: the window ends first and its teardown must destroy the label,
  // while the label object lives on to be questioned afterwards.
  Label label;
  {
    LabelWindow window(LIGHT_SKIN);
    LabelOptions options;
    // A style alone, without a family or a size, is enough to make the label create its own font.
    options.style = Gdiplus::FontStyleBold;
    options.visible = 0;
    label.label_create(window.hwnd(), "Bold", 10, 10, 100, 40, options);
    own = label.font();
    EXPECT_NE(own, default_font());
  }
  EXPECT_FALSE(label.element_is_created());
  // Read while the label object still exists, so the release can only come from the window's
  // teardown and not from the label's destructor.
  EXPECT_EQ(released_fonts(), std::vector<GpFont*>{own});
}

}  // namespace
