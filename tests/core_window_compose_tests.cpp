// Composition and presentation: the buffers by frame kind, the window region,
// partial repaints, WM_PAINT, the caption text and the setters.
#include <gtest/gtest.h>

#include "tests/core_window_support.h"
#include "toolkit/core/window_frame.h"

namespace {

constexpr ARGB SKIN_COLOUR = 0xFFC83232;
// Sampling at 85 % of each side of the 40 x 30 skin gives x = 34 and y = 25, outside the 30 x 20
// block of SKIN_COLOUR, so the theme colour the window derives must be this one.
constexpr ARGB THEME = 0xFF1E3C78;  // the skin's pixel at 85 %
constexpr ARGB RED = 0xFFFF0000;
constexpr ARGB GREEN = 0xFF00FF00;
constexpr ARGB BLUE = 0xFF0000FF;
constexpr ARGB YELLOW = 0xFFFFFF00;
constexpr ARGB MAGENTA = 0xFFFF00FF;

// 40 x 30: SKIN_COLOUR in the top-left 30 x 20, THEME elsewhere.
const ByteSet& test_skin() {
  // Encoded on the first call and then shared, so the tests that use it work from identical bytes.
  static const ByteSet skin =
      png_bytes(40, 30, [](int x, int y) { return x < 30 && y < 20 ? SKIN_COLOUR : THEME; });
  return skin;
}

// Builds the common starting point. An alpha of -1 stands for an opaque window, while 0 to 255
// asks for a layered one. The edge fade is off so that skin pixels can be compared with their
// source colours; a test that wants the fade turns it on itself.
WindowAttachOptions options_for(int frame_style, int alpha, int caption_flags = 0) {
  WindowAttachOptions options;
  options.skin = test_skin();
  options.caption_flags = caption_flags;
  options.frame_style = frame_style;
  options.alpha = alpha;
  options.edge_fade = 0;
  return options;
}

bool has_region(HWND hwnd) {
  // GetWindowRgn copies into a region that must already exist, hence the empty one created here.
  // It returns ERROR when the window has no region, which is how the absence is told from an empty
  // region. The copy belongs to the caller and must be deleted.
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool result = GetWindowRgn(hwnd, region) != ERROR;
  DeleteObject(region);
  return result;
}

bool in_region(HWND hwnd, int x, int y) {
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  // The coordinates count from the window's top-left corner, not from its client area or the
  // screen. A window without a region gives false for any point, so a false alone does not prove
  // that a region exists.
  const bool result = GetWindowRgn(hwnd, region) != ERROR && PtInRegion(region, x, y);
  DeleteObject(region);
  return result;
}

int brightness(std::uint32_t pixel) {
  // The alpha byte is left out; the sum runs from 0 to 765 and serves just to compare two pixels
  // as darker or lighter.
  return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
}

// ---- Frame kinds -----------------------------------------------------------------------------

TEST(WindowCompose, FrameKindPixelTable) {
  const std::uint32_t skin = premultiplied(SKIN_COLOUR);
  // An alpha of 254 with the comparison's tolerance of 1 accepts a fill at either 254 or 255.
  const std::uint32_t theme_fill = premultiplied(colour_with_alpha(THEME, 254));
  struct Probe {
    int x, y;
    std::uint32_t background, compose;
  };
  struct Case {
    const char* name;
    int frame_style;
    int alpha;
    std::vector<Probe> pixels;
  };
  // The frame stands 5 px inside the 80 x 60 window. On an opaque window that margin holds the
  // theme fill, because the region cuts it from view; on a layered one it must be transparent, and
  // (2, 2) lies in the corner beyond the shadow's reach. The plain frame has neither margin nor
  // fill, so the skin starts at (0, 0) and the area beyond its 40 x 30 pixels stays 0.
  const Case cases[] = {
      {"plain",
       FRAME_PLAIN,
       -1,
       {{10, 10, skin, skin},
        {35, 25, premultiplied(THEME), premultiplied(THEME)},
        {60, 50, 0, 0},
        {0, 0, skin, skin}}},
      {"framed opaque",
       FRAME_DEFAULT,
       -1,
       {{10, 10, skin, skin},
        {40, 26, premultiplied(THEME), premultiplied(THEME)},
        {0, 0, theme_fill, theme_fill},
        {60, 50, theme_fill, theme_fill}}},
      {"framed layered",
       FRAME_DEFAULT,
       255,
       {{10, 10, skin, skin}, {60, 50, theme_fill, theme_fill}, {2, 2, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow window(80, 60);
    window.attach(options_for(c.frame_style, c.alpha));
    EXPECT_EQ(window.skin.theme_colour(), RGB(0x1E, 0x3C, 0x78));
    for (const Probe& p : c.pixels) {
      EXPECT_TRUE(colour_near(window.background_pixel(p.x, p.y), p.background))
          << "background (" << p.x << ", " << p.y << ") " << Hex{window.background_pixel(p.x, p.y)}
          << " expected " << Hex{p.background};
      EXPECT_TRUE(colour_near(window.compose_pixel(p.x, p.y), p.compose))
          << "compose (" << p.x << ", " << p.y << ") " << Hex{window.compose_pixel(p.x, p.y)}
          << " expected " << Hex{p.compose};
      // A layered window has a further buffer, which has to match the composed one exactly, not
      // just within the tolerance. An opaque window is not asked for it.
      if (c.alpha != -1) {
        EXPECT_EQ(window.layered_pixel(p.x, p.y), window.compose_pixel(p.x, p.y));
      }
    }
    // Row 45 is below the skin, so the pixels at x = 5 and x = 6 both have the even theme fill
    // behind them. Comparing with the background buffer, which lacks the border, shows its effect
    // without fixing its exact colours.
    if (c.frame_style != FRAME_PLAIN) {
      // The border: a dark line on the frame's edge, a light one inside it.
      EXPECT_LT(brightness(window.compose_pixel(5, 45)),
                brightness(window.background_pixel(5, 45)));
      EXPECT_GT(brightness(window.compose_pixel(6, 45)),
                brightness(window.background_pixel(6, 45)));
    } else {
      EXPECT_EQ(window.compose_pixel(5, 45), window.background_pixel(5, 45));
    }
  }
}

TEST(WindowCompose, EdgeFadeStripWidths) {
  // The right strip is half the skin's width up to 100 px, else 100 px, and
  // ends at the skin's right edge; above the bottom strip only it changes the skin.
  struct Case {
    int skin_width;
    int untouched_x;  // left of the strip
    int faded_x;      // well inside it
  };
  // The strip starts at the 5 px margin plus the skin width less the strip width: 5 + 100 - 50 =
  // 55, 5 + 101 - 100 = 6 and 5 + 150 - 100 = 55. The first probe sits right at that start, where
  // the fade makes no visible difference yet. For the 101 px skin, x = 40 would still be untouched
  // if the strip were half the width, so it pins the jump to 100 px.
  const Case cases[] = {{100, 55, 90}, {101, 6, 40}, {150, 55, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin_width);
    // 40 * 85 / 100 = 34. The skin has THEME from that row down, so the theme colour sampled there
    // differs from SKIN_COLOUR whatever the width, and a fade in row 10 can be seen.
    const int theme_row = 40 * 85 / 100;
    TestWindow window(200, 60);
    WindowAttachOptions options = options_for(FRAME_DEFAULT, -1);
    options.skin = png_bytes(c.skin_width, 40,
                             [&](int, int y) { return y >= theme_row ? THEME : SKIN_COLOUR; });
    options.edge_fade = 1;
    window.attach(options);
    const std::uint32_t skin = premultiplied(SKIN_COLOUR);
    EXPECT_TRUE(colour_near(window.background_pixel(c.untouched_x, 10), skin))
        << Hex{window.background_pixel(c.untouched_x, 10)};
    // The wider tolerance of 8 demands a clear change, so a rounding difference does not pass for
    // a fade.
    EXPECT_FALSE(colour_near(window.background_pixel(c.faded_x, 10), skin, 8))
        << Hex{window.background_pixel(c.faded_x, 10)};
    // Without the edge fade the skin stays whole.
    TestWindow sharp(200, 60);
    options.edge_fade = 0;
    sharp.attach(options);
    EXPECT_TRUE(colour_near(sharp.background_pixel(c.faded_x, 10), skin));
  }
}

TEST(WindowCompose, PlainNineGridCoversTheWindow) {
  TestWindow natural(80, 60);
  natural.attach(options_for(FRAME_PLAIN, -1));
  // The 40 x 30 skin is not stretched here, so the far corner of the window stays transparent.
  EXPECT_EQ(natural.background_pixel(78, 58), 0u);
  TestWindow stretched(80, 60);
  WindowAttachOptions options = options_for(FRAME_PLAIN, -1);
  // On a 40 x 30 skin this leaves fixed bands of 10 px left, 5 px top, 20 px right and 15 px
  // bottom. Window pixel (78, 58) is 2 px from the far corner and so shows skin pixel (38, 28),
  // which is THEME. Pixel (45, 30) falls in the stretched centre, x 10 to 60 and y 5 to 45, whose
  // source is all SKIN_COLOUR.
  options.nine_grid = RECT{10, 5, 20, 15};
  stretched.attach(options);
  // The skin's corners keep their place and size, its centre stretches.
  EXPECT_TRUE(colour_near(stretched.background_pixel(78, 58), premultiplied(THEME)));
  EXPECT_TRUE(colour_near(stretched.background_pixel(2, 2), premultiplied(SKIN_COLOUR)));
  EXPECT_TRUE(colour_near(stretched.background_pixel(45, 30), premultiplied(SKIN_COLOUR)));
}

TEST(WindowCompose, LayeredShadowRingsFadeOutward) {
  TestWindow window(80, 60);
  window.attach(options_for(FRAME_DEFAULT, 255));
  // Black rings 1 to 4 px outside the frame at alphas 75, 55, 25, 15.
  const int alphas[] = {75, 55, 25, 15, 0};
  for (int ring = 0; ring < 5; ++ring) {
    // Ring 0 is x = 4, the first column outside the frame, and the last step reaches x = 0, where
    // the shadow has ended. Row 30 is half-way down, clear of the corners where the rings bend.
    const std::uint32_t pixel = window.compose_pixel(4 - ring, 30);
    EXPECT_NEAR(static_cast<int>(pixel >> 24), alphas[ring], 6) << "ring " << ring + 1;
    // Black stays zero in the colour channels at any alpha once premultiplied, so this check can
    // be exact.
    EXPECT_EQ(pixel & 0xFFFFFF, 0u) << "ring " << ring + 1;
  }
  EXPECT_EQ(window.layered_pixel(4, 30), window.compose_pixel(4, 30));
}

TEST(WindowCompose, RegionTablePerFrameStyle) {
  struct Point {
    int x, y;
    bool inside;
  };
  struct Case {
    const char* name;
    int frame_style;
    int alpha;
    bool region;
    std::vector<Point> points;
  };
  // With a 5 px margin the 80 x 60 window keeps x 5 to 74 and y 5 to 54; the right and bottom
  // edges, 75 and 55, are already outside. Rounded frames also lose their corners: at 20 the point
  // (7, 7) is cut away while (15, 15) remains. The plain and layered windows must have no region
  // at all, which the flag checks separately from the points.
  const Case cases[] = {
      {"plain", FRAME_PLAIN, -1, false, {}},
      {"square",
       FRAME_SQUARE,
       -1,
       true,
       {{5, 5, true},
        {4, 5, false},
        {5, 4, false},
        {74, 54, true},
        {75, 54, false},
        {74, 55, false}}},
      {"rounded 5",
       FRAME_DEFAULT,
       -1,
       true,
       {{5, 5, false},
        {40, 5, true},
        {5, 30, true},
        {74, 30, true},
        {75, 30, false},
        {40, 4, false},
        {40, 54, true},
        {40, 55, false}}},
      {"rounded 20", 20, -1, true, {{7, 7, false}, {40, 5, true}, {15, 15, true}}},
      {"layered", FRAME_DEFAULT, 255, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow window(80, 60);
    window.attach(options_for(c.frame_style, c.alpha));
    EXPECT_EQ(has_region(window.hwnd()), c.region);
    for (const Point& p : c.points)
      EXPECT_EQ(in_region(window.hwnd(), p.x, p.y), p.inside) << "(" << p.x << ", " << p.y << ")";
  }

  // A change to the plain frame takes the region away; back to framed, it returns.
  TestWindow window(80, 60);
  window.attach(options_for(FRAME_DEFAULT, -1));
  ASSERT_TRUE(has_region(window.hwnd()));
  // The setter has to replace the region on the live window at once; nothing is attached again
  // between these steps.
  window.skin.window_frame_style(FRAME_PLAIN);
  EXPECT_FALSE(has_region(window.hwnd()));
  window.skin.window_frame_style(FRAME_SQUARE);
  EXPECT_TRUE(in_region(window.hwnd(), 5, 5));

  // Maximised: no margin, the region spans the whole window.
  TestWindow big(200, 100);
  // Maximised before attaching, so the first composition already happens at the full size. That
  // size depends on the monitor, which is why the probes below are derived from the window
  // rectangle.
  ShowWindow(big.hwnd(), SW_MAXIMIZE);
  big.attach(options_for(FRAME_DEFAULT, -1));
  RECT rect;
  GetWindowRect(big.hwnd(), &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  EXPECT_TRUE(in_region(big.hwnd(), 0, height / 2));
  EXPECT_TRUE(in_region(big.hwnd(), width / 2, 0));
  EXPECT_TRUE(in_region(big.hwnd(), width - 1, height / 2));
  // The margin is gone but the corners are still rounded, so the very first pixel remains outside.
  EXPECT_FALSE(in_region(big.hwnd(), 0, 0));
  // No shadow and no margin: the skin starts at (0, 0).
  EXPECT_TRUE(colour_near(big.background_pixel(2, 2), premultiplied(SKIN_COLOUR)));
}

// ---- Partial repaint -----------------------------------------------------------------------

class PartialRepaint : public testing::Test {
 protected:
  void SetUp() override {
    WindowAttachOptions options;
    options.caption_flags = 0;
    options.frame_style = FRAME_PLAIN;
    window.attach(options);
    // a covers 10 to 40 in both directions and b 30 to 60, so they overlap in 30 to 40, with b on
    // top. c stands apart at the right. The hidden one lies across a and b, so it would turn up in
    // the log if visibility were ignored.
    a.create(window.hwnd(), 10, 10, 30, 30);
    b.create(window.hwnd(), 30, 30, 30, 30);
    c.create(window.hwnd(), 70, 5, 20, 20);
    hidden.create(window.hwnd(), 20, 20, 20, 20, 0);
    // Cleared after the elements are created, so that messages from the set-up do not count. The
    // magenta fill is then the marker: a pixel that still has it has not been redrawn.
    probe_log().clear();
    window.fill_compose(MAGENTA);
  }
  // Declared before the elements on purpose: members are destroyed in reverse order, so the
  // elements go first and their parent window last.
  TestWindow window{100, 80};
  ProbeElement a{1, RED}, b{2, GREEN}, c{3, BLUE}, hidden{4, YELLOW};
};

TEST_F(PartialRepaint, RestoresOnlyItsRectangleAndPaintsTheOverlappingElementsInOrder) {
  // The rectangle spans 15 to 35 both ways. It meets a, b and the hidden element but not c, so
  // exactly two paints are expected, from the bottom up.
  window_redraw_rect(window.index(), {15, 15, 20, 20}, false);
  const std::vector<ProbeEntry> painted = logged(WM_PAINT);
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0], (ProbeEntry{1, WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Chained, 1}));
  EXPECT_EQ(painted[1], (ProbeEntry{2, WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Chained, 2}));
  struct Pixel {
    int x, y;
    ARGB colour;
  };
  const Pixel pixels[] = {
      {16, 16, RED},      // a inside the rectangle
      {33, 33, GREEN},    // b over a, inside
      {12, 12, MAGENTA},  // a outside the rectangle is not redrawn
      {50, 50, MAGENTA},  // b outside
      {80, 10, MAGENTA},  // c does not overlap
  };
  for (const Pixel& p : pixels)
    EXPECT_TRUE(colour_near(window.compose_pixel(p.x, p.y), premultiplied(p.colour)))
        << "(" << p.x << ", " << p.y << ") " << Hex{window.compose_pixel(p.x, p.y)};

  // Without restore, what lies under the rectangle and outside the elements stays.
  window.fill_compose(MAGENTA);
  // This rectangle ends at 12 and a starts at 10, so a is painted in the small square from 10 to
  // 12, while (5, 5) has no element over it and keeps the marker.
  window_redraw_rect(window.index(), {0, 0, 12, 12}, false, false);
  EXPECT_TRUE(colour_near(window.compose_pixel(11, 11), premultiplied(RED)));
  EXPECT_TRUE(colour_near(window.compose_pixel(5, 5), premultiplied(MAGENTA)));
}

TEST_F(PartialRepaint, NothingRepaintsWhileBusy) {
  window.skin.set_busy(true);
  window_redraw_rect(window.index(), {0, 0, 100, 80}, true);
  a.element_redraw();
  // The log is read after the busy state ends, so a repaint caught up at that moment would be
  // counted too. Both entries must therefore come from a's own redraw.
  window.skin.set_busy(false);
  // The element still draws, and so do those above it, but nothing was
  // restored or clipped first.
  const std::vector<ProbeEntry> painted = logged(WM_PAINT);
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0].probe, 1);
  EXPECT_EQ(painted[1].probe, 2);
  EXPECT_TRUE(colour_near(window.compose_pixel(5, 5), premultiplied(MAGENTA)));
  EXPECT_TRUE(colour_near(window.compose_pixel(80, 10), premultiplied(MAGENTA)));
}

TEST_F(PartialRepaint, PaintCopiesFromTheComposeBufferAndNeverDraws) {
  ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
  // Filled after the window is shown, so that painting caused by showing it cannot replace the
  // test colour.
  window.fill_compose(0xFF102030);
  InvalidateRect(window.hwnd(), nullptr, FALSE);
  // UpdateWindow delivers WM_PAINT before it returns, so the screen can be read straight away.
  UpdateWindow(window.hwnd());
  EXPECT_TRUE(logged(WM_PAINT).empty());
  // The point lies inside b, so a paint that drew the elements would leave b's green here instead
  // of the buffer's colour.
  const COLORREF shown = GetPixel(window.record().window_dc, 50, 50);
  EXPECT_EQ(shown, RGB(0x10, 0x20, 0x30));
}

// ---- Frame repair --------------------------------------------------------------------------

TEST(WindowFrame, RepairOnlyNearTheFrame) {
  TestWindow window(80, 60);
  window.attach(options_for(FRAME_DEFAULT, 255));
  struct Case {
    RectF rect;
    bool near_frame;
  };
  // The frame runs from 5 to 75 across and 5 to 55 down, and a rectangle counts as near when it
  // reaches less than 3 px from an edge. On the left the limit is 5 + 3 = 8: starting at 8 is
  // still clear, 7.9 is not. On the right it is 75 - 3 = 72: 62 + 10 just touches it and is clear,
  // 62.5 + 10 crosses it. Top and bottom follow the same rule with 8 and 52.
  const Case cases[] = {{{8, 20, 10, 10}, false},  {{7.9f, 20, 10, 10}, true},
                        {{30, 8, 10, 10}, false},  {{30, 7.5f, 10, 10}, true},
                        {{62, 20, 10, 10}, false}, {{62.5f, 20, 10, 10}, true},
                        {{30, 42, 10, 10}, false}, {{30, 43, 10, 10}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.x << ", " << c.rect.y);
    window.fill_compose(MAGENTA);
    window_draw_frame(window.index(), c.rect, false);
    // Near the frame a layered window's margin band is cleared.
    EXPECT_EQ(window.compose_pixel(2, 2), c.near_frame ? 0u : premultiplied(MAGENTA));
    // Without the draw flag the inside of the window stays as it was, even when the margin is
    // cleared.
    EXPECT_EQ(window.compose_pixel(40, 30), premultiplied(MAGENTA));
  }

  // With draw: the border within the rectangle and the shadow come back.
  window.fill_compose(0);
  // The rectangle covers rows 20 to 30, so the border returns at row 25 but not at row 45. The
  // shadow is not limited to it and is back at row 45 as well.
  window_draw_frame(window.index(), {5, 20, 10, 10}, true);
  EXPECT_GT(window.compose_pixel(5, 25) >> 24, 0u);   // border, inside the rectangle
  EXPECT_EQ(window.compose_pixel(5, 45) >> 24, 0u);   // border outside it
  EXPECT_GT(window.compose_pixel(4, 45) >> 24, 40u);  // the shadow all round
}

TEST(WindowFrame, ChainedRepairKeepsTheClip) {
  TestWindow window(80, 60);
  window.attach(options_for(FRAME_DEFAULT, 255));
  GpGraphics* graphics = window.record().compose.graphics;
  // Stands for a caller that is in the middle of a clipped repaint. The repair rectangle below
  // touches the frame, so the repair really runs and has to put this clip back.
  graphics_set_clip_rect(graphics, {0, 0, 20, 20});
  window_draw_frame(window.index(), {0, 0, 10, 10}, false);
  // The fill goes through the same graphics object and so shows which clip is in force: it must
  // reach (10, 10) but stop short of (30, 30).
  window.fill_compose(MAGENTA);
  EXPECT_EQ(window.compose_pixel(10, 10), premultiplied(MAGENTA));
  EXPECT_NE(window.compose_pixel(30, 30), premultiplied(MAGENTA)) << "the outer clip was lost";
  graphics_reset_clip(graphics);
}

// ---- Caption text ----------------------------------------------------------------------------

int caption_pixels_drawn(TestWindow& window) {
  int differing = 0;
  // The area lies inside the frame, past the border lines, so a difference between the two buffers
  // here comes from the caption and not from the border.
  for (int y = 11; y < 28; ++y)
    for (int x = 13; x < 150; ++x)
      differing += window.compose_pixel(x, y) != window.background_pixel(x, y);
  return differing;
}

// A window composed with a theme colour of its own keeps it when it grows:
// the new area is filled with it, not with the skin's pixel.
TEST(WindowCompose, AGrowingWindowComposesWithItsCurrentThemeColour) {
  constexpr COLORREF GIVEN = RGB(200, 100, 0);
  TestWindow window(80, 60);
  window.attach(options_for(FRAME_SQUARE, -1));
  // Overrides the colour sampled from the skin, which would be THEME, so the two can be told apart
  // after the window grows.
  window.skin.window_compose(std::nullopt, GIVEN);
  const std::uint32_t fill = premultiplied(make_argb(GIVEN, 255));
  ASSERT_EQ(window.background_pixel(60, 50), fill);
  // The zero position is ignored because of SWP_NOMOVE. The assertion on the new size comes first,
  // since the colour checks below mean nothing if the resize was not taken up.
  SetWindowPos(window.hwnd(), nullptr, 0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(window.skin.size().cx, 160);
  EXPECT_EQ(window.skin.theme_colour(), GIVEN);
  // (140, 100) did not exist in the 80 x 60 window, so its colour must come from the composition
  // made for the new size.
  EXPECT_EQ(window.background_pixel(140, 100), fill) << Hex{window.background_pixel(140, 100)};
  EXPECT_EQ(window.compose_pixel(140, 100), fill);
}

TEST(WindowCompose, CaptionTextOnlyWhenFramedWithTheTextFlag) {
  struct Case {
    int frame_style;
    int caption_flags;
    bool drawn;
  };
  const Case cases[] = {{FRAME_DEFAULT, CAPTION_TEXT, true},
                        {FRAME_DEFAULT, 0, false},
                        {FRAME_DEFAULT, CAPTION_ICON | CAPTION_CLOSE, false},
                        {FRAME_PLAIN, CAPTION_TEXT, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame_style << " flags " << c.caption_flags);
    TestWindow window(200, 60, 0, "Kestrune caption");
    WindowAttachOptions options = options_for(c.frame_style, -1, c.caption_flags);
    // With no skin there is no pixel to sample, so the theme colour is given; the background is
    // then the same for all four cases.
    options.skin = {};
    options.theme_colour = RGB(240, 240, 240);
    window.attach(options);
    EXPECT_EQ(caption_pixels_drawn(window) > 0, c.drawn);
  }

  // WM_SETTEXT repaints the strip from the background.
  TestWindow window(200, 60, 0, "Kestrune caption");
  WindowAttachOptions options = options_for(FRAME_DEFAULT, -1, CAPTION_TEXT);
  window.attach(options);
  // Text must be there first, or finding none after the title is emptied would prove nothing.
  ASSERT_GT(caption_pixels_drawn(window), 0);
  SetWindowTextA(window.hwnd(), "");
  EXPECT_EQ(caption_pixels_drawn(window), 0);
  EXPECT_EQ(window_text_get(window.hwnd()), Text());
}

// ---- Setters
// -------------------------------------------------------------------------------------

int composes = 0;
void count_compose(HWND, GpGraphics*, HDC, int, int) { ++composes; }

TEST(WindowCompose, SettersRepaintOnlyWhenTheyShould) {
  TestWindow window(80, 60);
  window.attach(options_for(FRAME_DEFAULT, -1));
  SkinWindow& skin = window.skin;
  skin.window_set_background_paint_hook(count_compose);
  struct Step {
    const char* name;
    std::function<int()> call;
    int result;
    int composes;
  };
  // The steps run in order on one window, so each starts from the state the last one left. Setting
  // the same stretch again repaints nothing, but setting the same frame style composes once more.
  // An opaque window refuses an alpha and keeps returning -1.
  const Step steps[] = {
      {"alpha on an opaque window", [&] { return skin.window_alpha(128); }, -1, 0},
      {"same stretch", [&] { return skin.window_background_stretch(0); }, 0, 0},
      {"new stretch", [&] { return skin.window_background_stretch(1); }, 1, 1},
      {"frame style", [&] { return skin.window_frame_style(FRAME_SQUARE); }, FRAME_SQUARE, 1},
      {"same frame style", [&] { return skin.window_frame_style(FRAME_SQUARE); }, FRAME_SQUARE, 1},
      {"frame style, no repaint", [&] { return skin.window_frame_style(FRAME_DEFAULT, false); },
       FRAME_DEFAULT, 0},
      {"element fade", [&] { return skin.window_element_fade(0); }, 0, 0},
      {"read alpha", [&] { return skin.window_alpha(); }, -1, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    composes = 0;
    EXPECT_EQ(step.call(), step.result);
    EXPECT_EQ(composes, step.composes);
  }
  // The fade is stored although its step caused no composition.
  EXPECT_EQ(window.record().element_fade, 0);
}

TEST(WindowCompose, LayeredAlphaAndBackToOpaque) {
  TestWindow window(80, 60);
  window.attach(options_for(FRAME_DEFAULT, 255));
  window.skin.window_set_background_paint_hook(count_compose);
  composes = 0;
  // On a window that is already layered a new alpha is accepted, and it costs exactly one
  // composition.
  EXPECT_EQ(window.skin.window_alpha(100), 100);
  EXPECT_EQ(composes, 1);
  // The frame fill follows the alpha.
  EXPECT_NEAR(static_cast<int>(window.background_pixel(60, 50) >> 24), 100, 1);

  // Going back to opaque works one way. The layered buffer and the extended style go, the region
  // returns to cut the frame's shape, and a later alpha of 50 is refused with -1.
  EXPECT_EQ(window.skin.window_alpha(-1), -1);
  EXPECT_EQ(composes, 2);
  EXPECT_EQ(window.record().layered.dc, nullptr);
  EXPECT_EQ(GetWindowLongA(window.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_TRUE(has_region(window.hwnd()));
  EXPECT_EQ(window.skin.window_alpha(50), -1);
}

}  // namespace
