// Drawing primitives, read back from a 32bppARGB GDI+ bitmap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gdiplus_canvas.h"
#include "toolkit/core/draw.h"

namespace {

// Fully opaque, so painting one replaces the pixel under it and a read-back can be compared for
// exact equality. An unpainted pixel reads 0, which differs from these three.
constexpr ARGB RED = 0xFFFF0000;
constexpr ARGB GREEN = 0xFF00FF00;
constexpr ARGB BLUE = 0xFF0000FF;

// RECT has no equality operator. Comparing texts checks the four edges in one expectation and
// prints both rectangles when they differ.
std::string rect_text(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// ---- Rectangles and colours ------------------------------------------------

TEST(RectF, ConversionsAndOffset) {
  // The right edge is 1.9 + 3.5 = 5.4, so 5, and the bottom 2.9 + 4.5 = 7.4, so 7. Truncating
  // position and size first would give 4 and 6.
  const RECT truncated = rectf_to_rect(make_rectf(1.9f, 2.9f, 3.5f, 4.5f));
  EXPECT_EQ(rect_text(truncated), "(1, 2, 5, 7)");  // sums before truncation
  // The left edge -1.5 becomes -1, the right edge -1.5 + 1.0 = -0.5 becomes 0. Rounding down would
  // give (-2, -1, -1, -1).
  const RECT negative = rectf_to_rect(make_rectf(-1.5f, -0.5f, 1.0f, 0.2f));
  EXPECT_EQ(rect_text(negative), "(-1, 0, 0, 0)");  // toward zero, not down

  // RECT stores edges and RectF stores a size, so the last two values become 10 - 3 = 7 and 6 - 4
  // = 2.
  EXPECT_EQ(rect_to_rectf(RECT{3, 4, 10, 6}), make_rectf(3, 4, 7, 2));
  RectF r = make_rectf(1, 2, 3, 4);
  // The last two arguments are added to width and height, not to the far edges: 3 + 5 = 8 and 4 -
  // 4 = 0.
  rectf_offset(r, 10, -2, 5, -4);
  EXPECT_EQ(r, make_rectf(11, 0, 8, 0));
}

// A missing alpha and exactly 255 both give 0xFE; other values keep their low byte. So 256 wraps
// to 0, while 511 still reaches 0xFF, because the exception applies to the whole int and not to
// the masked byte.
TEST(Colour, MakeArgbAlphaRule) {
  struct Case {
    std::optional<int> alpha;
    ARGB expected;
  };
  const Case cases[] = {
      {std::nullopt, 0xFE010203}, {255, 0xFE010203}, {0, 0x00010203},
      {128, 0x80010203},          {256, 0x00010203}, {511, 0xFF010203},
  };
  for (const Case& c : cases)
    EXPECT_EQ(make_argb(RGB(1, 2, 3), c.alpha), c.expected) << "alpha " << c.alpha.value_or(-1);
  // A COLORREF's top byte (palette flags) never reaches the colour.
  EXPECT_EQ(make_argb(0x02030201, 10), 0x0A010203u);
}

TEST(Colour, ChannelOperations) {
  const ArgbChannels c = argb_split(0x80FF4010);
  EXPECT_EQ(c.alpha, 0x80);
  EXPECT_EQ(c.red, 0xFF);
  EXPECT_EQ(c.green, 0x40);
  EXPECT_EQ(c.blue, 0x10);

  // Starts at a value other than the expected 0x80, so the check below proves that the call wrote
  // through the pointer.
  BYTE alpha = 0;
  // The two formats order their channels differently: ARGB keeps red in bits 16 to 23, COLORREF in
  // its lowest byte. A COLORREF has no alpha, hence the separate output.
  EXPECT_EQ(argb_to_colorref(0x80FF4010, &alpha), RGB(0xFF, 0x40, 0x10));
  EXPECT_EQ(alpha, 0x80);
  // The old alpha 0x80 is replaced, not combined, and 0x1C3 is cut to its low byte 0xC3.
  EXPECT_EQ(colour_with_alpha(0x80FF4010, 0x1C3), 0xC3FF4010u);

  struct Dark {
    ARGB colour;
    bool dark;
  };
  // The expectations fit a rule of two channels above 125 making a colour light. Brightness as a
  // sum would not fit: (126, 126, 0) adds up to 252 and is light, (200, 100, 100) adds up to 400
  // and is dark. The last case has alpha 0 and is still light, so alpha plays no part.
  const Dark cases[] = {
      {make_argb(RGB(0, 0, 0)), true},       {make_argb(RGB(255, 0, 0)), true},
      {make_argb(RGB(0, 255, 0)), true},     {make_argb(RGB(0, 0, 255)), true},
      {make_argb(RGB(125, 125, 125)), true}, {make_argb(RGB(200, 100, 100)), true},
      {make_argb(RGB(126, 126, 0)), false},  {make_argb(RGB(200, 0, 200)), false},
      {make_argb(RGB(0, 130, 200)), false},  {make_argb(RGB(255, 255, 255), 0), false},
  };
  for (const Dark& d : cases) EXPECT_EQ(colour_is_dark(d.colour), d.dark) << std::hex << d.colour;
}

// ---- Fills -------------------------------------------------------------------

TEST(Fill, CoversAllButTheLastRowAndColumn) {
  struct Case {
    RectF rect;
    RECT covered;  // empty: nothing painted
  };
  // The covered right and bottom are exclusive: 10 + 5 - 1 = 14, so a 5 x 5 rectangle paints
  // columns and rows 10 to 13. A side of 1 leaves nothing to paint, which reads back as an
  // all-zero RECT.
  const Case cases[] = {
      {make_rectf(10, 10, 5, 5), RECT{10, 10, 14, 14}},
      {make_rectf(0, 0, 8, 2), RECT{0, 0, 7, 1}},
      {make_rectf(3, 4, 1, 6), RECT{}},
      {make_rectf(3, 4, 6, 1), RECT{}},
  };
  for (const Case& c : cases) {
    // A new canvas for each fill, since the bounds and the count cover whatever has been painted
    // on it so far.
    Canvas solid(24, 24);
    rectf_fill(solid.graphics(), c.rect, RED);
    EXPECT_EQ(rect_text(solid.painted_bounds()), rect_text(c.covered)) << "solid";
    const RECT& k = c.covered;
    // Bounds alone would miss holes. A count equal to the area, 4 x 4 = 16 in the first case,
    // shows that the block is filled solidly.
    EXPECT_EQ(solid.painted_count(), (k.right - k.left) * (k.bottom - k.top));

    Canvas gradient(24, 24);
    fill_gradient_rect(gradient.graphics(), c.rect, RED, BLUE);
    EXPECT_EQ(rect_text(gradient.painted_bounds()), rect_text(c.covered)) << "gradient";
  }
}

TEST(Fill, GradientRunsFromFirstToSecondColour) {
  struct Case {
    int mode;
    POINT first;   // near colour 1
    POINT second;  // near colour 2
  };
  // A 41-pixel rectangle paints indices 0 to 39, so 39 is the last usable probe; index 40 stays
  // blank.
  const Case cases[] = {
      {GRADIENT_HORIZONTAL, {0, 20}, {39, 20}},
      {GRADIENT_VERTICAL, {20, 0}, {20, 39}},
      {GRADIENT_FORWARD_DIAGONAL, {0, 0}, {38, 38}},
  };
  for (const Case& c : cases) {
    Canvas canvas(41, 41);
    fill_gradient_rect(canvas.graphics(), make_rectf(0, 0, 41, 41), RED, BLUE, c.mode);
    const ArgbChannels near_first = argb_split(canvas.pixel(c.first.x, c.first.y));
    const ArgbChannels near_second = argb_split(canvas.pixel(c.second.x, c.second.y));
    // The limits are loose because a pixel near an end may already hold a little of the other
    // colour.
    EXPECT_GT(near_first.red, 200) << "mode " << c.mode;
    EXPECT_LT(near_first.blue, 55) << "mode " << c.mode;
    EXPECT_GT(near_second.blue, 200) << "mode " << c.mode;
    EXPECT_LT(near_second.red, 55) << "mode " << c.mode;
  }
  // The default direction is vertical.
  Canvas canvas(41, 41);
  // The probes sit in opposite corners, top right and bottom left. A horizontal gradient would
  // swap their colours and a diagonal one would mix them, so only a vertical one passes both.
  fill_gradient_rect(canvas.graphics(), make_rectf(0, 0, 41, 41), RED, BLUE);
  EXPECT_GT(argb_split(canvas.pixel(39, 0)).red, 200);
  EXPECT_GT(argb_split(canvas.pixel(0, 39)).blue, 200);
}

TEST(Line, DrawsBetweenThePointsInItsWidth) {
  Canvas canvas(20, 20);
  draw_line(canvas.graphics(), GREEN, 2, 10, 17, 10, 3);
  // The start column is exact, but whether the end point's own pixel, x 17, is painted is left
  // open: the exclusive right bound may be 17 or 18.
  const RECT bounds = canvas.painted_bounds();
  EXPECT_EQ(bounds.left, 2);
  EXPECT_GE(bounds.right, 17);
  EXPECT_LE(bounds.right, 18);
  EXPECT_EQ(bounds.bottom - bounds.top, 3);
  EXPECT_EQ(canvas.pixel(10, 10), GREEN);
}

// ---- Styled rectangles ---------------------------------------------------------

constexpr int X = 4;
constexpr int Y = 5;
// With these numbers the far edges lie on column 4 + 20 - 1 = 23 and row 5 + 14 - 1 = 18. The 30 x
// 30 canvases leave a margin around them where overshoot would show.
constexpr int W = 20;
constexpr int H = 14;

// Pixels of the outline of (X, Y, W - 1, H - 1) at edge midpoints, inside and outside.
struct OutlineProbe {
  ARGB top, left, bottom, right;  // midpoints of the four edges
  bool inside;                    // anything painted strictly inside
  bool outside;                   // anything painted beyond the last row or column
};

// Samples the edges at their midpoints, away from the corners where two edges meet, then scans the
// whole canvas for stray paint.
OutlineProbe probe_outline(const Canvas& c) {
  OutlineProbe p{};
  p.top = c.pixel(X + W / 2, Y);
  p.left = c.pixel(X, Y + H / 2);
  p.bottom = c.pixel(X + W / 2, Y + H - 1);
  p.right = c.pixel(X + W - 1, Y + H / 2);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      if (!c.painted(x, y)) continue;
      // Two pixels along each side are exempt, so an edge two pixels thick does not count as
      // inside. The columns checked are 6 to 21.
      if (x > X + 1 && x < X + W - 2 && y > Y + 1 && y < Y + H - 2) p.inside = true;
      // One pixel of spill is tolerated at the left and top, column 3 and row 4, but none at the
      // right and bottom, where column 24 or row 19 already counts as outside.
      if (x >= X + W || y >= Y + H || x < X - 1 || y < Y - 1) p.outside = true;
    }
  return p;
}

TEST(StyledRect, LineStylesAndColours) {
  const ARGB grey = 0xFE646464;
  const ARGB dashed = 0x5A000000;
  struct Case {
    const char* name;
    BorderStyle style;
    std::optional<ARGB> colour;
    ARGB edge;  // every edge midpoint; 0 for none
  };
  // A style value can itself be an ARGB line colour, as in the last two cases. It then takes
  // precedence over the colour argument.
  const Case cases[] = {
      {"none", BORDER_NONE, std::nullopt, 0},
      {"none ignores a colour", BORDER_NONE, RED, 0},
      {"single default grey", BORDER_SINGLE, std::nullopt, grey},
      {"single in a colour", BORDER_SINGLE, GREEN, GREEN},
      {"ARGB line colour", 0xFF0000FF, std::nullopt, BLUE},
      {"ARGB ignores the colour argument", 0xFF0000FF, RED, BLUE},
  };
  for (const Case& c : cases) {
    Canvas canvas(30, 30);
    draw_styled_rect(canvas.graphics(), make_rectf(X, Y, W, H), c.style, c.colour);
    const OutlineProbe p = probe_outline(canvas);
    EXPECT_EQ(p.top, c.edge) << c.name;
    EXPECT_EQ(p.left, c.edge) << c.name;
    EXPECT_EQ(p.bottom, c.edge) << c.name;
    EXPECT_EQ(p.right, c.edge) << c.name;
    EXPECT_FALSE(p.inside) << c.name;
    EXPECT_FALSE(p.outside) << c.name;
    // Blank midpoints would not rule out paint elsewhere, such as at the corners, so the whole
    // canvas is counted.
    if (c.edge == 0) {
      EXPECT_EQ(canvas.painted_count(), 0) << c.name;
    }
  }

  // Dashed: translucent black with gaps along the edges, the colour argument replacing it.
  for (const std::optional<ARGB> colour : {std::optional<ARGB>{}, std::optional<ARGB>{RED}}) {
    Canvas canvas(30, 30);
    draw_styled_rect(canvas.graphics(), make_rectf(X, Y, W, H), BORDER_DASHED, colour);
    // The top edge is walked pixel by pixel because a midpoint may fall in a gap. Asking for at
    // least one dash and one gap keeps the test independent of the dash lengths.
    int dashes = 0;
    int gaps = 0;
    for (int x = X; x < X + W; ++x) {
      const ARGB top = canvas.pixel(x, Y);
      if (top == 0) {
        ++gaps;
      } else {
        ++dashes;
        EXPECT_EQ(top, colour.value_or(dashed)) << "x " << x;
      }
    }
    EXPECT_GT(dashes, 0);
    EXPECT_GT(gaps, 0);
    const OutlineProbe p = probe_outline(canvas);
    EXPECT_FALSE(p.inside);
    EXPECT_FALSE(p.outside);
  }
}

// Rows or columns of a given colour crossing a line through the canvas.
int run_of(const Canvas& c, ARGB colour, int x, int y, int dx, int dy, int steps) {
  int count = 0;
  // Each match adds 1, whether or not the matching pixels touch one another.
  for (int i = 0; i < steps; ++i) count += c.pixel(x + i * dx, y + i * dy) == colour;
  return count;
}

TEST(StyledRect, SunkenAndRaisedBevels) {
  // These colours are translucent, so a pixel matches exactly only when it was painted once on the
  // blank canvas. Overlapping edges give a higher alpha.
  const ARGB dark_sunken = 0xA0000000;
  const ARGB dark_raised = 0xA8000000;
  const ARGB light = 0xF5FFFFFF;
  struct Case {
    const char* name;
    BorderStyle style;
    float width;
    ARGB top_left;      // the top and left edges
    ARGB bottom_right;  // the bottom and right edges
    int dark_thickness;
    int light_thickness;
  };
  // The width thickens only the dark edges; the light ones stay one pixel thick at width 2.
  const Case cases[] = {
      {"sunken", BORDER_SUNKEN, 1, dark_sunken, light, 1, 1},
      {"sunken width 2", BORDER_SUNKEN, 2, dark_sunken, light, 2, 1},
      {"raised", BORDER_RAISED, 1, light, dark_raised, 1, 1},
      {"raised width 2", BORDER_RAISED, 2, light, dark_raised, 2, 1},
  };
  for (const Case& c : cases) {
    Canvas canvas(30, 30);
    draw_styled_rect(canvas.graphics(), make_rectf(X, Y, W, H), c.style, std::nullopt, c.width);
    const OutlineProbe p = probe_outline(canvas);
    EXPECT_EQ(p.top, c.top_left) << c.name;
    EXPECT_EQ(p.left, c.top_left) << c.name;
    EXPECT_EQ(p.bottom, c.bottom_right) << c.name;
    EXPECT_EQ(p.right, c.bottom_right) << c.name;
    EXPECT_FALSE(p.inside) << c.name;
    EXPECT_FALSE(p.outside) << c.name;

    const bool sunken = c.style == BORDER_SUNKEN;
    const ARGB dark = sunken ? dark_sunken : dark_raised;
    // Thickness across the top edge (at mid x) and the bottom edge.
    const int top_run = run_of(canvas, sunken ? dark : light, X + W / 2, 0, 0, 1, 12);
    // The walks split the column at y 12, between the top edge at row 5 and the bottom edge at row
    // 18, so neither run can count pixels of the opposite edge.
    const int bottom_run = run_of(canvas, sunken ? light : dark, X + W / 2, 12, 0, 1, 18);
    EXPECT_EQ(top_run, sunken ? c.dark_thickness : c.light_thickness) << c.name;
    EXPECT_EQ(bottom_run, sunken ? c.light_thickness : c.dark_thickness) << c.name;
  }
  // The raised light edges stop short of the far corners, so the dark edges
  // there lie on nothing; the sunken light edges run over the dark ones' ends.
  Canvas raised(30, 30);
  draw_styled_rect(raised.graphics(), make_rectf(X, Y, W, H), BORDER_RAISED);
  EXPECT_EQ(raised.pixel(X + W - 1, Y), dark_raised);
  EXPECT_EQ(raised.pixel(X, Y + H - 1), dark_raised);
  Canvas sunken(30, 30);
  draw_styled_rect(sunken.graphics(), make_rectf(X, Y, W, H), BORDER_SUNKEN);
  // Light drawn over dark adds up: 245 + 160 * (255 - 245) / 255 is about 251, above the 245
  // (0xF5) of light alone.
  EXPECT_GT(argb_split(sunken.pixel(X + W - 1, Y)).alpha, 0xF5) << "light over dark";
}

// ---- Rounded paths and clipping --------------------------------------------------

TEST(RoundedRect, FillAndOutlineAreEachOptional) {
  struct Case {
    const char* name;
    std::optional<ARGB> fill;
    std::optional<ARGB> outline;
    ARGB centre;
    ARGB edge;  // midpoint of the left edge
  };
  // In the case with both colours the left edge reads BLUE, so the outline must be painted after
  // the fill or the fill would cover it.
  const Case cases[] = {
      {"fill only", RED, std::nullopt, RED, RED},
      {"outline only", std::nullopt, BLUE, 0, BLUE},
      {"both", RED, BLUE, RED, BLUE},
      {"neither", std::nullopt, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    Canvas canvas(40, 40);
    rounded_rect_paint(canvas.graphics(), make_rectf(5, 5, 30, 30), 10, c.fill, c.outline);
    EXPECT_EQ(canvas.pixel(20, 20), c.centre) << c.name;
    EXPECT_EQ(canvas.pixel(5, 20), c.edge) << c.name;
    EXPECT_EQ(canvas.pixel(5, 5), 0u) << c.name << ": the corner is cut";
    // Only exact BLUE counts. Pixels blended along the curves are missed, but the straight sides
    // supply enough exact ones.
    int outline_pixels = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) outline_pixels += canvas.pixel(x, y) == BLUE;
    EXPECT_EQ(outline_pixels > 0, c.outline.has_value()) << c.name;
  }
}

TEST(RoundedRect, CornerSizesOutsideTheRectangleAreGuarded) {
  struct Case {
    float corner;
    bool square;  // the rectangle's corners are filled
  };
  // Zero and negative sizes mean square corners. 29 exceeds the height of 20 and 1000 exceeds both
  // sides; they must still give a rounded shape that stays within the rectangle.
  const Case cases[] = {{0, true}, {-6, true}, {8, false}, {29, false}, {1000, false}};
  for (const Case& c : cases) {
    Canvas canvas(50, 50);
    const RectF rect = make_rectf(10, 10, 30, 20);
    rounded_rect_paint(canvas.graphics(), rect, c.corner, RED);
    const RECT bounds = canvas.painted_bounds();
    // Inside (x, y, w - 1, h - 1), give or take the fill's last pixel.
    EXPECT_GE(bounds.left, 10) << "corner " << c.corner;
    EXPECT_GE(bounds.top, 10) << "corner " << c.corner;
    EXPECT_LE(bounds.right, 40) << "corner " << c.corner;
    EXPECT_LE(bounds.bottom, 30) << "corner " << c.corner;
    EXPECT_EQ(canvas.pixel(25, 20), RED) << "corner " << c.corner;
    EXPECT_EQ(canvas.pixel(10, 10) == RED, c.square) << "corner " << c.corner;
    // A full 29 x 19 area is 551 pixels. The floor of 200 allows for large cut corners but catches
    // a path that has collapsed to a sliver.
    EXPECT_GT(canvas.painted_count(), 200) << "corner " << c.corner;
  }
}

TEST(RoundedRect, ClipPathGuardsAndShape) {
  struct Case {
    int corner;
    bool square;
  };
  const Case cases[] = {{0, true}, {-3, true}, {8, false}, {500, false}};
  for (const Case& c : cases) {
    Canvas canvas(50, 50);
    const RectF rect = make_rectf(10, 10, 30, 20);
    GpOwner<GpPath> path = round_rect_clip_path(rect, c.corner);
    // The clip call below needs a path, so a failure here ends the test instead of going on to use
    // a null one.
    ASSERT_TRUE(path);
    graphics_set_clip_path(canvas.graphics(), path.get());
    // The fill leaves out its last row and column, so 51 is needed to reach every pixel of the 50
    // x 50 canvas. What remains unpainted is then due to the clip.
    rectf_fill(canvas.graphics(), make_rectf(0, 0, 51, 51), GREEN);
    graphics_reset_clip(canvas.graphics());
    const RECT bounds = canvas.painted_bounds();
    EXPECT_GE(bounds.left, 10) << "corner " << c.corner;
    // One row looser than the fill test above: the clipped area may begin at row 9.
    EXPECT_GE(bounds.top, 9) << "corner " << c.corner;
    EXPECT_LE(bounds.right, 40) << "corner " << c.corner;
    EXPECT_LE(bounds.bottom, 30) << "corner " << c.corner;
    EXPECT_EQ(canvas.pixel(25, 20), GREEN) << "corner " << c.corner;
    EXPECT_EQ(canvas.pixel(10, 10) == GREEN, c.square) << "corner " << c.corner;
  }
}

TEST(Clip, RectangleCombineModes) {
  Canvas canvas(30, 30);
  graphics_set_clip_rect(canvas.graphics(), make_rectf(0, 0, 20, 20));
  // Exclude subtracts from the clip already set and adds nothing. (15, 15) lies in both rectangles
  // and is removed; (25, 25) lies only in the second and stays blank, where a union or xor would
  // have painted it.
  graphics_set_clip_rect(canvas.graphics(), make_rectf(10, 10, 20, 20),
                         Gdiplus::CombineModeExclude);
  rectf_fill(canvas.graphics(), make_rectf(0, 0, 31, 31), RED);
  EXPECT_EQ(canvas.pixel(5, 5), RED);
  EXPECT_EQ(canvas.pixel(15, 15), 0u);
  EXPECT_EQ(canvas.pixel(25, 25), 0u);
  graphics_reset_clip(canvas.graphics());
  // (25, 25) was blank under the clip, so finding it painted now shows that the reset lifted it.
  rectf_fill(canvas.graphics(), make_rectf(0, 0, 31, 31), BLUE);
  EXPECT_EQ(canvas.pixel(25, 25), BLUE);
}

// ---- Nine-grid -------------------------------------------------------------------

constexpr int CELL = 3;  // the test image is 3 x 3 cells of 3 x 3 pixels

// Blocks in reading order: top left, top, top right, left, centre, right, bottom left, bottom,
// bottom right.
GpOwner<GpBitmap> grid_image(const ARGB (&blocks)[9]) {
  GpOwner<GpBitmap> image;
  // With a null pixel pointer and a stride of 0, GDI+ allocates the pixel memory itself, and it is
  // released with the bitmap.
  GdipCreateBitmapFromScan0(3 * CELL, 3 * CELL, 0, PixelFormat32bppARGB, nullptr, image.out());
  // Integer division maps a pixel to its block: (7, 4) gives (4 / 3) * 3 + 7 / 3 = 5, the right
  // block.
  for (int y = 0; y < 3 * CELL; ++y)
    for (int x = 0; x < 3 * CELL; ++x)
      GdipBitmapSetPixel(image.get(), x, y, blocks[(y / CELL) * 3 + x / CELL]);
  return image;
}

// Nine distinct opaque colours, so a piece drawn in the wrong place or blended with its neighbour
// does not match, and none can be taken for a blank pixel.
constexpr ARGB BLOCKS[9] = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000, 0xFF500000,
                            0xFF600000, 0xFF700000, 0xFF800000, 0xFF900000};

// The block a destination pixel should show: column and row are 0, 1 or 2.
ARGB block(int column, int row) { return BLOCKS[row * 3 + column]; }

// The outer cells keep their size and the middle takes the rest: at size 20, positions 0 to 2 give
// 0, 3 to 16 give 1 and 17 to 19 give 2. Needs a size of at least 2 * CELL, or the two ends
// overlap.
int part(int position, int size) {
  if (position < CELL) return 0;
  if (position >= size - CELL) return 2;
  return 1;
}

TEST(NineGrid, EqualAndLargerDestinations) {
  GpOwner<GpBitmap> image = grid_image(BLOCKS);
  const RectF centre = make_rectf(CELL, CELL, CELL, CELL);
  struct Case {
    int width, height;
  };
  // No stretching, then across only, down only and both, so a mistake in one direction is not
  // hidden by the other.
  for (const Case c : {Case{9, 9}, Case{20, 9}, Case{9, 17}, Case{23, 14}}) {
    Canvas canvas(30, 30);
    // Nearest neighbour with half-pixel offsets stretches without blending.
    GdipSetInterpolationMode(canvas.graphics(), Gdiplus::InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(canvas.graphics(), Gdiplus::PixelOffsetModeHalf);
    // The offset (2, 3) differs per axis, so a swapped or ignored origin shows. GpBitmap is a kind
    // of GpImage in GDI+, which is what the cast relies on.
    image_draw_nine_grid(canvas.graphics(), reinterpret_cast<GpImage*>(image.get()),
                         make_rectf(2, 3, c.width, c.height), centre);
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const bool inside = x >= 2 && x < 2 + c.width && y >= 3 && y < 3 + c.height;
        const ARGB expected = inside ? block(part(x - 2, c.width), part(y - 3, c.height)) : 0;
        const ARGB got = canvas.pixel(x, y);
        // Wine leaves out the first column (row) of an image stretched across (down).
        const bool first_stretched =
            (c.width != 3 * CELL && x == 2 + CELL) || (c.height != 3 * CELL && y == 3 + CELL);
        // The exemption accepts only a blank pixel, never a wrong colour. For width 20 it covers
        // column 2 + 3 = 5. Mismatches are totalled so that a failure gives one message per size.
        if (got != expected && !(first_stretched && got == 0)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.width << " x " << c.height;
  }
}

TEST(NineGrid, EqualSizeDrawsTheImageUnchanged) {
  // With the graphics' default interpolation, as the window composition draws it.
  GpOwner<GpBitmap> image = grid_image(BLOCKS);
  Canvas canvas(9, 9);
  // The centre rectangle deliberately does not line up with the 3-pixel blocks. At equal size each
  // piece is copied one to one, so the choice of centre must not affect the result.
  image_draw_nine_grid(canvas.graphics(), reinterpret_cast<GpImage*>(image.get()),
                       make_rectf(0, 0, 9, 9), make_rectf(2, 4, 5, 1));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(canvas.pixel(x, y), block(x / CELL, y / CELL)) << x << ", " << y;
}

TEST(NineGrid, SmallerDestinationDrawsNoMirroredMiddle) {
  // Right column and bottom row transparent, so nothing hides a mirrored middle piece.
  constexpr ARGB TL = 0xFF101010, T = 0xFF00FF00, L = 0xFF0000FF, C = 0xFFFF00FF;
  const ARGB blocks[9] = {TL, T, 0, L, C, 0, 0, 0, 0};
  GpOwner<GpBitmap> image = grid_image(blocks);
  struct Case {
    int width, height;
  };
  // A 4-pixel side cannot hold two 3-pixel borders: the middle would be 4 - 6 = -2 wide, and GDI+
  // mirrors an image given a negative size. The 9-pixel sides still have a middle in that
  // direction.
  for (const Case c : {Case{4, 4}, Case{4, 9}, Case{9, 5}, Case{1, 1}}) {
    Canvas canvas(20, 20);
    GdipSetInterpolationMode(canvas.graphics(), Gdiplus::InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(canvas.graphics(), Gdiplus::PixelOffsetModeHalf);
    image_draw_nine_grid(canvas.graphics(), reinterpret_cast<GpImage*>(image.get()),
                         make_rectf(5, 5, c.width, c.height), make_rectf(CELL, CELL, CELL, CELL));
    int middle = 0;
    int corner = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const ARGB p = canvas.pixel(x, y);
        // The whole 3 x 3 corner is expected even for the 1 x 1 destination, so it extends past
        // the rectangle instead of shrinking.
        const bool in_corner = x >= 5 && x < 5 + CELL && y >= 5 && y < 5 + CELL;
        if (in_corner) corner += p == TL;
        if (p == T || p == L || p == C) {
          // Middle pieces only where the destination leaves room for them.
          const bool room_x = c.width > 2 * CELL && x >= 5 + CELL && x < 5 + c.width - CELL;
          const bool room_y = c.height > 2 * CELL && y >= 5 + CELL && y < 5 + c.height - CELL;
          // The top piece needs room across, the left piece room down and the centre both. At 4 x
          // 9, L may appear in rows 8 to 10 while T and C may not appear at all.
          const bool allowed = (p == T && room_x && y < 5 + CELL) ||
                               (p == L && room_y && x < 5 + CELL) || (p == C && room_x && room_y);
          middle += !allowed;
        }
      }
    EXPECT_EQ(middle, 0) << c.width << " x " << c.height;
    EXPECT_EQ(corner, CELL * CELL) << c.width << " x " << c.height << ": the corner keeps its size";
  }
}

TEST(NineGrid, NoImageDrawsNothing) {
  Canvas canvas(10, 10);
  // A null image is a valid argument meaning nothing to draw, so the call must return and leave
  // the canvas blank.
  image_draw_nine_grid(canvas.graphics(), nullptr, make_rectf(0, 0, 10, 10),
                       make_rectf(1, 1, 1, 1));
  EXPECT_EQ(canvas.painted_count(), 0);
}

}  // namespace
