// Text formats, measuring, the text painter with its alignments and effects,
// the themed glow through a fake theme, and the background darkness test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_text_support.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/text_format.h"
#include "toolkit/core/text_paint.h"

namespace {

constexpr ARGB BLACK = 0xFF000000;
constexpr ARGB WHITE = 0xFFFFFFFF;
// Latin and Chinese characters together, so one string exercises both kinds of glyph.
constexpr const char* SAMPLE = "Kestrune 定时";

// The box of the pixels that are not fully transparent. With a count of 0 the edges that ink_of()
// returns are its starting values and mean nothing, so check the count first.
struct Ink {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int count = 0;
};

// Source-over of colour `top` at alpha `a` onto `bottom` at alpha `b`, as
// non-premultiplied ARGB.
ARGB over(ARGB top, double a, ARGB bottom, double b) {
  // `a` and `b` are the whole alphas; the alpha bytes inside the two colours are ignored. Black at
  // 0.5 over white at 0.5 gives alpha 0.75 and channels 63.75 / 0.75 = 85, so the result is
  // 0xBF555555.
  const double alpha = a + b * (1 - a);
  // Two fully transparent layers would divide by zero below.
  if (alpha <= 0) return 0;
  auto channel = [&](int shift) {
    const double t = (top >> shift) & 0xFF;
    const double u = (bottom >> shift) & 0xFF;
    return static_cast<ARGB>((t * a + u * b * (1 - a)) / alpha + 0.5) << shift;
  };
  return (static_cast<ARGB>(alpha * 255 + 0.5) << 24) | channel(16) | channel(8) | channel(0);
}

// Colour channels scaled by alpha: how far apart two colours look.
ARGB premultiplied(ARGB colour) {
  // At alpha 1, red and black differ by 255 in a raw channel but by 1 once scaled. Adding 127
  // rounds to nearest: 0x80FF0000 gives (255 * 128 + 127) / 255 = 128, so 0x80800000.
  const ARGB alpha = colour >> 24;
  auto channel = [&](int shift) { return (((colour >> shift) & 0xFF) * alpha + 127) / 255 << shift; };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

Ink ink_of(const std::vector<ARGB>& pixels, int width) {
  // The minimums start high and the maximums at -1, so the first inked pixel sets all four edges.
  Ink ink{1 << 30, 1 << 30, -1, -1, 0};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if ((pixels[i] >> 24) == 0) continue;
    // Pixels are stored row by row: with a width of 200, index 205 is x 5, y 1.
    const int x = static_cast<int>(i % width);
    const int y = static_cast<int>(i / width);
    ink.left = std::min(ink.left, x);
    ink.top = std::min(ink.top, y);
    ink.right = std::max(ink.right, x + 1);
    ink.bottom = std::max(ink.bottom, y + 1);
    ++ink.count;
  }
  return ink;
}

// "宋体" 12 px (the Wine test prefix maps it to WenQuanYi Micro Hei).
class TextPaint : public testing::Test {
 protected:
  void SetUp() override {
    font_.reset(create_font("宋体", 12.0f, Gdiplus::FontStyleRegular));
    // A fatal failure in SetUp() makes the framework skip the test body, so the tests can use
    // font_ without checking it.
    ASSERT_TRUE(font_);
  }

  std::vector<ARGB> paint(const Canvas& canvas, const RectF& rect, const Text& text, ARGB colour,
                          TextAlignment alignment, TextEffect effect = TEXT_EFFECT_NONE,
                          std::optional<ARGB> effect_colour = std::nullopt,
                          int flags = FORMAT_FLAG_NO_WRAP) const {
    // A fixed hint keeps the glyph edges independent of the system's font smoothing setting, which
    // matters where two paintings are compared pixel by pixel.
    GdipSetTextRenderingHint(canvas.graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
    text_paint(rect, canvas.graphics(), text, font_.get(), colour, alignment, 0, 0, flags, effect,
               effect_colour);
    return canvas.pixels();
  }

  // Measures with the no-wrap flag that paint() uses by default. If measuring fails, the zero
  // height is returned and the caller's own check on it stops the test.
  float measured_height(const Text& text) const {
    // Nothing is drawn here; one pixel is enough to get a graphics object to measure with.
    Canvas canvas(1, 1);
    TextFormat format;
    EXPECT_TRUE(format.text_format_create_typographic());
    format.text_format_set_flags(FORMAT_FLAG_NO_WRAP);
    RectF bounds{};
    EXPECT_TRUE(measure_text(canvas.graphics(), text, font_.get(), format.text_format_handle(),
                             RectF{}, bounds));
    return bounds.height;
  }

  GpOwner<GpFont> font_;
};

}  // namespace

// ---- TextFormat -------------------------------------------------------------

TEST(TextFormat, EachOwnerHasItsOwnSettings) {
  TextFormat first;
  TextFormat second;
  ASSERT_TRUE(first.text_format_create_typographic());
  ASSERT_TRUE(second.text_format_create_typographic());
  EXPECT_NE(first.text_format_handle(), second.text_format_handle());

  ASSERT_TRUE(first.text_format_set_align(Gdiplus::StringAlignmentFar));
  ASSERT_TRUE(first.text_format_set_trimming(Gdiplus::StringTrimmingEllipsisCharacter));
  // 2 is StringAlignmentFar and 0 is StringAlignmentNear, the value the second format must keep.
  EXPECT_EQ(first.text_format_get_align(), 2);
  EXPECT_EQ(second.text_format_get_align(), 0);

  // Nor does it reach the shared generic format (one object under Wine).
  GpStringFormat* shared = nullptr;
  ASSERT_EQ(GdipStringFormatGetGenericTypographic(&shared), Gdiplus::Ok);
  // Both variables start at values the checks below reject, so a failed read cannot pass for a
  // default setting.
  Gdiplus::StringAlignment shared_align = Gdiplus::StringAlignmentFar;
  Gdiplus::StringTrimming shared_trimming = Gdiplus::StringTrimmingWord;
  GdipGetStringFormatAlign(shared, &shared_align);
  GdipGetStringFormatTrimming(shared, &shared_trimming);
  EXPECT_EQ(shared_align, Gdiplus::StringAlignmentNear);
  EXPECT_EQ(shared_trimming, Gdiplus::StringTrimmingNone);

  first.text_format_delete();
  first.text_format_delete();  // deletes once
  EXPECT_EQ(first.text_format_handle(), nullptr);
  // After deletion a setter reports failure and the getter answers 0, while the other owner's
  // format keeps working.
  EXPECT_FALSE(first.text_format_set_align(1));
  EXPECT_EQ(first.text_format_get_align(), 0);
  EXPECT_EQ(second.text_format_get_align(), 0);
}

TEST_F(TextPaint, PainterSettingsStayInItsOwnFormat) {
  Canvas canvas(100, 20);
  paint(canvas, {0, 0, 100, 20}, SAMPLE, BLACK, TEXT_ALIGN_FAR_MIDDLE);
  GpStringFormat* shared = nullptr;
  ASSERT_EQ(GdipStringFormatGetGenericTypographic(&shared), Gdiplus::Ok);
  Gdiplus::StringAlignment align = Gdiplus::StringAlignmentFar;
  // -1 has each bit set, so if the read fails the no-wrap check below fails too.
  INT flags = -1;
  GdipGetStringFormatAlign(shared, &align);
  GdipGetStringFormatFlags(shared, &flags);
  EXPECT_EQ(align, Gdiplus::StringAlignmentNear);
  EXPECT_EQ(flags & FORMAT_FLAG_NO_WRAP, 0);
}

TEST_F(TextPaint, MeasureTextBoundsGrowWithTheText) {
  Canvas canvas(1, 1);
  TextFormat format;
  // The typographic format adds no padding around the text. Padding would be counted once for "W"
  // and once for "WW", and the second width would no longer be twice the first.
  ASSERT_TRUE(format.text_format_create_typographic());
  RectF one{}, two{};
  ASSERT_TRUE(measure_text(canvas.graphics(), "W", font_.get(), format.text_format_handle(),
                           RectF{}, one));
  ASSERT_TRUE(measure_text(canvas.graphics(), "WW", font_.get(), format.text_format_handle(),
                           RectF{}, two));
  EXPECT_GT(one.width, 3);
  EXPECT_NEAR(two.width, 2 * one.width, 1.0);
  EXPECT_GT(one.height, 10);
  EXPECT_LT(one.height, 20);

  // Odd values make a write visible: a failed measurement must return false and leave the output
  // rectangle alone.
  RectF untouched{1, 2, 3, 4};
  EXPECT_FALSE(measure_text(canvas.graphics(), "W", nullptr, format.text_format_handle(), RectF{},
                            untouched));
  EXPECT_EQ(untouched, (RectF{1, 2, 3, 4}));
}

// ---- Alignment -------------------------------------------------------------

TEST_F(TextPaint, SixAlignments) {
  // Spans x 10 to 190 and y 5 to 45, so its centre is at x 100. A measured height of 15.4 would
  // count as 15 and give a drop of (40 - 15) / 2 = 12.5.
  const RectF rect{10, 5, 180, 40};
  const int width = 200;
  const float height = measured_height(SAMPLE);
  ASSERT_GT(height, 0);
  // Centred alignments narrow the rectangle to the whole measured height.
  const float drop = (rect.height - static_cast<float>(static_cast<int>(height))) / 2;

  // Filled by alignments 0 to 2 and read by 3 to 5, so the loop must run in ascending order.
  Ink top_row[3];
  for (TextAlignment alignment = 0; alignment < 6; ++alignment) {
    SCOPED_TRACE(alignment);
    Canvas canvas(width, 50);
    const Ink ink = ink_of(paint(canvas, rect, SAMPLE, BLACK, alignment), width);
    ASSERT_GT(ink.count, 20);
    // The remainder is the horizontal place and the upper three values are the middle row: 5 is
    // far (5 % 3 = 2) and vertically centred.
    const int horizontal = alignment % 3;
    switch (horizontal) {
      case 0:  // near: the text starts at the left edge
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.left, 12);
        break;
      case 1:  // centre
        // Twice the tolerance of a pixel, because glyphs have blank space of their own at either
        // side that is part of the measured width but not of the ink.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 2.0);
        break;
      case 2:  // far: it ends at the right edge
        EXPECT_LE(ink.right, 190);
        EXPECT_GE(ink.right, 187);
        break;
    }
    if (alignment < 3) {
      top_row[horizontal] = ink;
      EXPECT_GE(ink.top, 5);  // at the top of the rectangle
      EXPECT_LE(ink.top, 5 + 5);
    } else {
      // The same text, lowered by half the spare height.
      const Ink& high = top_row[horizontal];
      // The horizontal edges must agree exactly, since the row alone changes. Vertically one pixel
      // is allowed, as the drop can be a fraction while ink edges are whole pixels.
      EXPECT_EQ(ink.left, high.left);
      EXPECT_EQ(ink.right, high.right);
      EXPECT_NEAR(ink.top - high.top, drop, 1.0);
      EXPECT_NEAR(ink.bottom - high.bottom, drop, 1.0);
    }
  }
}

TEST_F(TextPaint, EmptyTextDrawsNothing) {
  Canvas canvas(40, 20);
  for (TextAlignment alignment : {TEXT_ALIGN_NEAR, TEXT_ALIGN_CENTRE_MIDDLE}) {
    // The glow is requested as well, so an effect cannot leave a patch of its own where there is
    // no text.
    EXPECT_EQ(ink_of(paint(canvas, {0, 0, 40, 20}, "", BLACK, alignment, TEXT_EFFECT_GLOW), 40).count,
              0);
  }
}

TEST_F(TextPaint, FailedMeasurementLeavesTheRectangle) {
  // No font: nothing can be measured or drawn, and nothing breaks.
  Canvas canvas(40, 20);
  text_paint({0, 0, 40, 20}, canvas.graphics(), SAMPLE, nullptr, BLACK, TEXT_ALIGN_CENTRE_MIDDLE, 0,
             0, 0, TEXT_EFFECT_GLOW);
  EXPECT_EQ(ink_of(canvas.pixels(), 40).count, 0);
}

// ---- Effects ---------------------------------------------------------------

TEST(TextEffectColour, DefaultsByTextColour) {
  // No value and AUTO_EFFECT_COLOUR both ask for the default, which contrasts with the text. A
  // given 0 is a real colour, fully transparent, and comes back unchanged.
  const struct {
    ARGB text;
    std::optional<ARGB> given;
    ARGB expected;
  } cases[] = {
      {BLACK, std::nullopt, 0x5AFFFFFF},                   // white at alpha 90
      {WHITE, std::nullopt, 0x46000000},                   // black at alpha 70
      {0xFFC86464, std::nullopt, 0x5AFFFFFF},              // RGB(200, 100, 100) is dark
      {0xFFC8C864, AUTO_EFFECT_COLOUR, 0x46000000},        // RGB(200, 200, 100) is not
      {BLACK, 0x80FF0000, 0x80FF0000},
      {WHITE, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_effect_colour(c.text, c.given), c.expected) << std::hex << c.text;
  }
}

TEST_F(TextPaint, ShadowsLieUnderTheTextAtTheirOffset) {
  const struct {
    const char* name;
    TextEffect effect;
    ARGB text;
    std::optional<ARGB> given;
    // Where the shadow lies relative to the text. Both zero means that no shadow is expected and
    // the result must equal the plain text.
    int dx, dy;
    ARGB shadow;
  } cases[] = {
      {"up-left, dark text", TEXT_EFFECT_SHADOW_UP_LEFT, BLACK, std::nullopt, -1, -1, 0x5AFFFFFF},
      {"down-right, light text", TEXT_EFFECT_SHADOW_DOWN_RIGHT, WHITE, AUTO_EFFECT_COLOUR, 1, 1,
       0x46000000},
      {"given colour", TEXT_EFFECT_SHADOW_UP_LEFT, BLACK, 0xFFFF0000, -1, -1, 0xFFFF0000},
      {"unknown effect", 7, BLACK, std::nullopt, 0, 0, 0},
  };
  const int width = 120;
  const int height = 30;
  const RectF rect{10, 5, 100, 20};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas plain_canvas(width, height);
    // The text colours are opaque, so the alpha of each plain pixel is the glyph's coverage there.
    // The expected picture is built from that, with no stored image.
    const std::vector<ARGB> plain = paint(plain_canvas, rect, SAMPLE, c.text, TEXT_ALIGN_NEAR);
    Canvas canvas(width, height);
    const std::vector<ARGB> painted =
        paint(canvas, rect, SAMPLE, c.text, TEXT_ALIGN_NEAR, c.effect, c.given);
    auto coverage = [&](int x, int y) {
      // Looking up the shadow can step one pixel outside the canvas, where there is no text.
      if (x < 0 || y < 0 || x >= width || y >= height) return 0.0;
      return (plain[y * width + x] >> 24) / 255.0;
    };
    int shadow_pixels = 0;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The text over its shadow, each with the coverage of the plain text
        // at its own offset (Wine antialiases whatever the rendering hint).
        const double text = coverage(x, y);
        // For the offset (-1, -1), the shadow at (20, 10) comes from the text at (21, 11). Full
        // coverage with 0x5AFFFFFF gives 90 / 255, about 0.35.
        const double shadow =
            (c.dx || c.dy) ? coverage(x - c.dx, y - c.dy) * (c.shadow >> 24) / 255.0 : 0.0;
        // Counts shadow that shows beside the text, so that the case cannot pass with a shadow
        // wholly hidden or missing.
        shadow_pixels += shadow > 0 && text == 0;
        const ARGB want = over(c.text, text, c.shadow, shadow);
        // Compared after scaling by alpha, since rounding makes the raw channels of faint pixels
        // jump. The tolerance of 3 absorbs the rounding of two blended layers.
        if (!colour_near(premultiplied(painted[y * width + x]), premultiplied(want), 3)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    if (c.dx || c.dy) {
      EXPECT_GT(shadow_pixels, 20);
    }
  }
}

TEST_F(TextPaint, GlowSurroundsTheText) {
  const int width = 120;
  const int height = 40;
  // Its glow area is (8, 8, 102, 23), so x runs from 8 to 109 and y from 8 to 30. The canvas
  // leaves room on all sides to catch glow that spills over.
  const RectF rect{10, 10, 100, 20};
  Canvas plain_canvas(width, height);
  const std::vector<ARGB> plain = paint(plain_canvas, rect, SAMPLE, BLACK, TEXT_ALIGN_NEAR);
  Canvas canvas(width, height);
  const std::vector<ARGB> glowing = paint(canvas, rect, SAMPLE, BLACK, TEXT_ALIGN_NEAR,
                                          TEXT_EFFECT_GLOW);
  int halo = 0;
  int outside = 0;
  int text_changed = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const ARGB got = glowing[y * width + x];
      const ARGB text = plain[y * width + x];
      if (text >> 24) {
        // Partly covered edge pixels let the glow show through and may change, so they are
        // skipped; fully opaque ones must stay black.
        text_changed += (text >> 24) == 0xFF && got != BLACK;  // opaque text covers its glow
        continue;
      }
      // The glow covers (x - 2, y - 2, w + 2, h + 3) and nothing else.
      const bool in_glow = x >= 8 && x < 110 && y >= 8 && y < 31;
      if (!in_glow) {
        outside += got != 0;
        continue;
      }
      const auto c = argb_split(got);
      // 90 is the alpha of the default glow for dark text. The channels are tested against 200 and
      // not 255, because faint pixels lose precision.
      if (c.alpha > 0 && c.alpha <= 90 && c.red > 200 && c.green > 200 && c.blue > 200) ++halo;
    }
  }
  EXPECT_EQ(text_changed, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(halo, 40);  // a white halo around dark text
}

TEST_F(TextPaint, GlowOnATinyRectangleDrawsNothing) {
  const ByteSet wide = text_to_wide(SAMPLE);
  TextFormat format;
  ASSERT_TRUE(format.text_format_create_typographic());
  for (RectF rect : {RectF{5, 5, 0, 0}, RectF{5, 5, 0.5f, 0.5f}, RectF{5, 5, 30, 0.9f},
                     RectF{5, 5, 0.9f, 30}}) {
    Canvas canvas(40, 40);
    // Calls the glow directly, without text_paint() in between. Each rectangle has at least one
    // side shorter than a pixel, and that alone must be enough to draw nothing.
    text_paint_glow(rect, canvas.graphics(), wide_chars(wide), format.text_format_handle(),
                    font_.get(), WHITE);
    EXPECT_EQ(ink_of(canvas.pixels(), 40).count, 0) << rect.width << " x " << rect.height;
  }
}

// ---- Themed glow -------------------------------------------------------------

namespace {

// A DIB section in a memory DC, filled with one colour; its pixels are read as BGRX.
class DibCanvas {
 public:
  DibCanvas(int width, int height, COLORREF fill) : width_(width), dc_(CreateCompatibleDC(nullptr)) {
    // The negative height makes the rows run from top to bottom, so pixel() can index with y *
    // width_ + x. At 32 bits per pixel the rows need no padding.
    BITMAPINFO info = dib_info_32bpp(width, -height);
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS,
                                   reinterpret_cast<void**>(&bits_), nullptr, 0));
    // The DC's original bitmap is kept for the destructor: bitmap_ is destroyed before dc_, and
    // GDI does not delete a bitmap that is still selected into a DC.
    previous_ = SelectObject(dc_.get(), bitmap_.get());
    fill_rect({0, 0, width, height}, fill);
  }
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;
  ~DibCanvas() { SelectObject(dc_.get(), previous_); }

  HDC dc() const { return dc_.get(); }
  void fill_rect(RECT rect, COLORREF colour) {
    GdiOwner<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc_.get(), &rect, brush.get());
  }
  COLORREF pixel(int x, int y) const {
    // GDI may batch its drawing, so pending calls must be completed before the bitmap memory is
    // read directly.
    GdiFlush();
    const DWORD bgrx = bits_[y * width_ + x];
    // The memory holds 0x00RRGGBB while a COLORREF is 0x00BBGGRR. BACKGROUND is stored as
    // 0x000A141E and comes back as RGB(10, 20, 30).
    return RGB((bgrx >> 16) & 0xFF, (bgrx >> 8) & 0xFF, bgrx & 0xFF);
  }

 private:
  int width_;
  MemoryDc dc_;
  GdiOwner<HBITMAP> bitmap_;
  HGDIOBJ previous_ = nullptr;
  DWORD* bits_ = nullptr;
};

constexpr COLORREF BACKGROUND = RGB(10, 20, 30);
constexpr COLORREF THEMED_INK = RGB(250, 0, 0);

// A theme that records its calls; the drawing fills the whole memory DC.
struct FakeTheme {
  // The theme functions are plain function pointers without a context argument, so their settings
  // and records have to be static.
  static inline bool opens = true;
  static inline HRESULT draw_result = S_OK;
  static inline int open_calls = 0, draw_calls = 0, close_calls = 0;
  static inline std::wstring class_list, text;
  static inline int part = -1, state = -1, length = 0;
  static inline DWORD flags = 0;
  static inline RECT rect{};
  static inline DTTOPTS options{};
  static inline COLORREF under_text = CLR_INVALID;

  // The captured arguments keep the values of the previous case, so read them only when draw_calls
  // shows that draw() ran.
  static void reset(bool open, HRESULT result) {
    opens = open;
    draw_result = result;
    open_calls = draw_calls = close_calls = 0;
    under_text = CLR_INVALID;
  }
  static HTHEME WINAPI open(HWND, LPCWSTR classes) {
    ++open_calls;
    class_list = classes;
    // Any non-null handle will do, because draw() and close() ignore it.
    return opens ? reinterpret_cast<HTHEME>(0x1234) : nullptr;
  }
  static HRESULT WINAPI draw(HTHEME, HDC dc, int p, int s, LPCWSTR t, int n, DWORD f, LPRECT r,
                             const DTTOPTS* o) {
    ++draw_calls;
    part = p;
    state = s;
    // Copied up to its terminator, since the caller's buffer need not outlive the call.
    text = t;
    length = n;
    flags = f;
    rect = *r;
    options = *o;
    // Read before the fill below, to show what the memory DC held when the theme was asked to
    // draw.
    under_text = GetPixel(dc, 1, 1);
    GdiOwner<HBRUSH> brush(CreateSolidBrush(THEMED_INK));
    // Larger than the DC's bitmap, which clips it. With the whole bitmap inked, copying back too
    // large an area shows up outside the rectangle.
    RECT all{0, 0, 1000, 1000};
    FillRect(dc, &all, brush.get());
    // The ink is laid down even when a failure is returned, so the test can tell that a failed
    // drawing is not copied to the target.
    return draw_result;
  }
  static HRESULT WINAPI close(HTHEME) {
    ++close_calls;
    return S_OK;
  }
};

constexpr ThemeApi FAKE_THEME{FakeTheme::open, FakeTheme::draw, FakeTheme::close};

}  // namespace

TEST(ThemedGlow, ReportsSuccessOnlyWhenTheThemeDrew) {
  const struct {
    const char* name;
    bool opens;
    HRESULT draw_result;
    bool expected;
    int draws;
    int closes;
  } cases[] = {
      {"no theme", false, S_OK, false, 0, 0},
      {"drawn", true, S_OK, true, 1, 1},
      {"draw failed", true, E_FAIL, false, 1, 1},
  };
  const RectF rect{10.7f, 5.2f, 30.9f, 12.6f};  // GDI gets (10, 5, 30, 12)
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTheme::reset(c.opens, c.draw_result);
    DibCanvas target(60, 30, BACKGROUND);
    EXPECT_EQ(text_paint_themed_glow(nullptr, target.dc(), "标题", rect, 4, FAKE_THEME), c.expected);
    EXPECT_EQ(FakeTheme::open_calls, 1);
    EXPECT_EQ(FakeTheme::class_list, L"TextStyle");
    EXPECT_EQ(FakeTheme::draw_calls, c.draws);
    EXPECT_EQ(FakeTheme::close_calls, c.closes);

    const COLORREF inside = c.expected ? THEMED_INK : BACKGROUND;
    // The first and last pixels inside: 10 + 30 - 1 = 39 and 5 + 12 - 1 = 16. The loop below takes
    // the pixels just beyond the four edges.
    EXPECT_EQ(target.pixel(10, 5), inside);
    EXPECT_EQ(target.pixel(39, 16), inside);
    for (auto [x, y] : {std::pair{9, 5}, {10, 4}, {40, 16}, {39, 17}})
      EXPECT_EQ(target.pixel(x, y), BACKGROUND) << x << "," << y;

    if (c.draws) {
      EXPECT_EQ(FakeTheme::under_text, BACKGROUND);  // drawn over what lies under the rectangle
      EXPECT_EQ(FakeTheme::text, L"标题");
      EXPECT_EQ(FakeTheme::length, -1);
      EXPECT_EQ(FakeTheme::part, 8);
      EXPECT_EQ(FakeTheme::state, 0);
      EXPECT_EQ(FakeTheme::flags, static_cast<DWORD>(DT_SINGLELINE));
      EXPECT_EQ(FakeTheme::rect.left, 4);
      EXPECT_EQ(FakeTheme::rect.top, 0);
      EXPECT_EQ(FakeTheme::rect.right, 41);  // trunc(10.7 + 30.9)
      // 5.2 + 12.6 = 17.8, cut to 17. Right and bottom come from the sum of the unrounded values,
      // so the right edge is 41 and not 10 + 30.
      EXPECT_EQ(FakeTheme::rect.bottom, 17);
      // The size of DTTOPTS with 4-byte pointers; in a 64-bit build its callback and LPARAM
      // members would make it larger.
      EXPECT_EQ(FakeTheme::options.dwSize, 64u);
      // DTT_GLOWSIZE is what makes the theme read iGlowSize; without the flag the size would be
      // ignored.
      EXPECT_EQ(FakeTheme::options.dwFlags, static_cast<DWORD>(DTT_GLOWSIZE | DTT_COMPOSITED));
      EXPECT_EQ(FakeTheme::options.iGlowSize, 4);
    }
  }
}

TEST(ThemedGlow, SystemThemeWithoutTextStyleFallsBack) {
  // Wine has no "TextStyle" theme, so this holds there; a themed Windows draws.
  DibCanvas target(60, 30, BACKGROUND);
  const bool drawn = text_paint_themed_glow(nullptr, target.dc(), "标题", {0, 0, 60, 30});
  // Both answers are allowed, as they depend on the system. What is checked is that a false return
  // leaves the target untouched, so a caller can still draw the text another way.
  if (!drawn) {
    for (int y = 0; y < 30; y += 3)
      for (int x = 0; x < 60; x += 3) ASSERT_EQ(target.pixel(x, y), BACKGROUND);
  }
}

// ---- Background darkness -----------------------------------------------------

TEST(RectBackground, DarkOnlyWhenAllThreeSamplesAreDark) {
  // Samples of (0, 0, 100, 20): (20, 10), (50, 10), (80, 10).
  const struct {
    const char* name;
    COLORREF fill;
    // White at (50, 10) alone covers the middle sample and turns the answer. Columns 21 to 49 lie
    // between the samples at 20 and 50 and change nothing.
    RECT light;  // a light patch, or empty
    // With x 60 the samples are at 80, 110 and 140; the last two miss the bitmap, GetPixel returns
    // CLR_INVALID, and its channels all read 255. With y 4 and height 4 the samples are on row 6,
    // below the light rows 0 to 4.
    RectF rect;
    // One strong channel of 200 still counts as dark, while two of 126 do not; grey 125 is dark
    // with all three channels just below that.
    bool dark;
  } cases[] = {
      {"black", RGB(0, 0, 0), {}, {0, 0, 100, 20}, true},
      {"grey 125", RGB(125, 125, 125), {}, {0, 0, 100, 20}, true},
      {"one strong channel", RGB(200, 100, 100), {}, {0, 0, 100, 20}, true},
      {"two strong channels", RGB(126, 126, 0), {}, {0, 0, 100, 20}, false},
      {"white", RGB(255, 255, 255), {}, {0, 0, 100, 20}, false},
      {"light middle sample", RGB(0, 0, 0), {50, 10, 51, 11}, {0, 0, 100, 20}, false},
      {"light beside the samples", RGB(0, 0, 0), {21, 0, 50, 20}, {0, 0, 100, 20}, true},
      {"samples past the bitmap", RGB(0, 0, 0), {}, {60, 0, 100, 20}, false},
      {"shifted rectangle", RGB(0, 0, 0), {0, 0, 100, 5}, {0, 4, 100, 4}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DibCanvas background(100, 20, c.fill);
    // An empty patch has equal edges and is skipped, leaving the plain fill.
    if (c.light.right > c.light.left) background.fill_rect(c.light, RGB(255, 255, 255));
    EXPECT_EQ(rect_background_is_dark(background.dc(), c.rect), c.dark);
  }
}
