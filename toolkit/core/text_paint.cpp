/*
 * Draws text with GDI+, optionally over a shadow or a blurred glow, and separately draws themed
 * text with a glow through uxtheme. text_paint sets up a format, centres vertically if asked,
 * paints the effect and then the text itself on top. The themed path works on a device context
 * instead and composes in a memory bitmap, so the target changes only once the theme call has
 * succeeded. ThemeApi carries the uxtheme functions as pointers, because DrawThemeTextEx cannot be
 * counted on in every Windows.
 */
#include "toolkit/core/text_paint.h"

#include "toolkit/core/startup.h"
#include "toolkit/core/text_format.h"

namespace {

constexpr int VERTICAL_CENTRING_OFFSET = 3;  // alignments 3-5 are 0-2 centred vertically
constexpr const WCHAR* THEME_TEXT_STYLE = L"TextStyle";
constexpr int THEME_TEXT_PART = 8;
constexpr int THEME_TEXT_STATE = 0;
constexpr int GLOW_SHRINK = 3;

void draw_string(GpGraphics* graphics, const WCHAR* text, GpFont* font, GpStringFormat* format,
                 const RectF& rect, ARGB colour) {
  GpOwner<GpSolidFill> brush = solid_brush_create(colour);
  if (!brush) return;
  const Gdiplus::RectF layout(rect.x, rect.y, rect.width, rect.height);
  GdipDrawString(graphics, text, lstrlenW(text), font, &layout, format, brush.get());
}

// An all-transparent 32-bpp ARGB bitmap and a graphics on it.
bool make_canvas(int width, int height, GpOwner<GpBitmap>& bitmap, GpOwner<GpGraphics>& graphics) {
  if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, bitmap.out()) !=
          Gdiplus::Ok ||
      GdipGetImageGraphicsContext(bitmap.get(), graphics.out()) != Gdiplus::Ok)
    return false;
  // Colour 0 has alpha 0, so whatever is not drawn on stays fully transparent when the canvas is
  // laid over something else.
  GdipGraphicsClear(graphics.get(), 0);
  return true;
}

// Stands in where the real function is absent. Its failure code makes text_paint_themed_glow
// return false before anything is copied back, so callers need no null check.
HRESULT WINAPI missing_draw_theme_text_ex(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, LPRECT,
                                          const DTTOPTS*) {
  return E_NOTIMPL;
}

// DrawThemeTextEx exists from major version 6 on; bind it only where it is.
decltype(ThemeApi::draw_theme_text_ex) find_draw_theme_text_ex() {
  // The library is never freed, because the returned pointer is kept for the life of the program.
  HMODULE uxtheme = LoadLibraryA("uxtheme.dll");
  FARPROC found = uxtheme ? GetProcAddress(uxtheme, "DrawThemeTextEx") : nullptr;
  if (!found) return missing_draw_theme_text_ex;
  return reinterpret_cast<decltype(ThemeApi::draw_theme_text_ex)>(
      reinterpret_cast<void (*)()>(found));
}

// The memory DC and top-down 32-bpp DIB the themed glow composes in.
class GlowCanvas {
 public:
  GlowCanvas(HDC compatible, int width, int height) : dc_(CreateCompatibleDC(compatible)) {
    if (!dc_.get()) return;
    // A negative height makes the bitmap top-down, with row 0 at the top.
    BITMAPINFO info = dib_info_32bpp(width, -height);
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // previous_ doubles as the success flag: it stays null when the DC, the bitmap or the
    // selection fails, and operator bool reports just that.
    if (bitmap_) previous_ = SelectObject(dc_.get(), bitmap_.get());
  }
  GlowCanvas(const GlowCanvas&) = delete;
  GlowCanvas& operator=(const GlowCanvas&) = delete;
  ~GlowCanvas() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first. Members are then destroyed in reverse order, bitmap before DC.
    if (previous_) SelectObject(dc_.get(), previous_);
  }

  HDC dc() const { return dc_.get(); }
  explicit operator bool() const { return previous_ != nullptr; }

 private:
  MemoryDc dc_;
  GdiOwner<HBITMAP> bitmap_;  // deleted after the DC lets go of it
  HGDIOBJ previous_ = nullptr;
};

// Closes the theme on every way out.
class ThemeHandle {
 public:
  // Keeps a reference to the api, which must therefore outlive the handle.
  ThemeHandle(const ThemeApi& api, HWND window) : api_(api) {
    theme_ = api.open_theme_data(window, THEME_TEXT_STYLE);
  }
  ThemeHandle(const ThemeHandle&) = delete;
  ThemeHandle& operator=(const ThemeHandle&) = delete;
  ~ThemeHandle() {
    if (theme_) api_.close_theme_data(theme_);
  }
  HTHEME get() const { return theme_; }

 private:
  const ThemeApi& api_;
  HTHEME theme_ = nullptr;
};

bool is_dark_at(HDC dc, int x, int y) {
  const COLORREF colour = GetPixel(dc, x, y);
  // GetPixel gives CLR_INVALID outside the clipping region; such a point counts as not dark.
  return colour != CLR_INVALID && colour_is_dark(make_argb(colour, 255));
}

}  // namespace

ARGB text_effect_colour(ARGB text_colour, std::optional<ARGB> given) {
  // AUTO_EFFECT_COLOUR is a marker and not a colour to draw with: passing it equals passing
  // nothing, and the shade then follows from the text colour.
  if (given && *given != AUTO_EFFECT_COLOUR) return *given;
  return colour_is_dark(text_colour) ? EFFECT_COLOUR_ON_DARK_TEXT : EFFECT_COLOUR_ON_LIGHT_TEXT;
}

void text_paint(const RectF& rect, GpGraphics* graphics, const Text& text, GpFont* font,
                ARGB colour, TextAlignment alignment, int trimming, int hotkey_prefix, int flags,
                TextEffect effect, std::optional<ARGB> effect_colour) {
  if (text.empty()) return;
  RectF work = rect;
  const ByteSet wide = text_to_wide(text);
  const WCHAR* units = wide_chars(wide);
  if (!units) return;

  TextFormat format;
  format.text_format_create_typographic();
  // Alignment 4, for example, becomes 1, centred horizontally, plus vertical centring; 0 to 2 pass
  // through and stay at the top of the rectangle.
  const bool centre_vertically = alignment >= VERTICAL_CENTRING_OFFSET;
  format.text_format_set_align(centre_vertically ? alignment - VERTICAL_CENTRING_OFFSET
                                                 : alignment);
  format.text_format_set_trimming(trimming);
  format.text_format_set_flags(flags);
  format.text_format_set_hotkey_prefix(hotkey_prefix);
  GpStringFormat* handle = format.text_format_handle();

  if (centre_vertically) {
    RectF bounds{};
    // Measured without a size limit, so lines that would wrap at the rectangle's width are not
    // counted. If measuring fails, the text is drawn in the unchanged rectangle.
    if (measure_text(graphics, units, font, handle, RectF{}, bounds)) {
      // The height is cut to whole pixels. With y 10, height 40 and a measured 15.8, the text gets
      // height 15 at y 10 + 25 / 2 = 22.5. Text taller than the rectangle starts above it.
      const int text_height = static_cast<int>(bounds.height);
      work.y = work.y + (work.height - static_cast<float>(text_height)) / 2;
      work.height = static_cast<float>(text_height);
    }
  }

  if (effect != TEXT_EFFECT_NONE) {
    const ARGB shade = text_effect_colour(colour, effect_colour);
    switch (effect) {
      case TEXT_EFFECT_SHADOW_UP_LEFT:
        draw_string(graphics, units, font, handle, {work.x - 1, work.y - 1, work.width, work.height},
                    shade);
        break;
      case TEXT_EFFECT_SHADOW_DOWN_RIGHT:
        draw_string(graphics, units, font, handle, {work.x + 1, work.y + 1, work.width, work.height},
                    shade);
        break;
      case TEXT_EFFECT_GLOW:
        text_paint_glow(work, graphics, units, handle, font, shade);
        break;
      default:
        break;
    }
  }
  // Comes last so that the text covers its own shadow or glow.
  draw_string(graphics, units, font, handle, work, colour);
}

// Gets its blur by scaling: the text is drawn sharp on one canvas, shrunk to a third on another
// and stretched back over the target, where the interpolation smears it. Failing to make a canvas
// or the brush only means that no glow appears.
void text_paint_glow(const RectF& rect, GpGraphics* graphics, const WCHAR* text,
                     GpStringFormat* format, GpFont* font, ARGB colour) {
  const float wide = rect.width + 2;
  const float high = rect.height + 2;
  // A 100 x 20 rectangle gives a sharp canvas of 102 x 22 and a small one of 34 x 7. Widths or
  // heights below 1 leave the small canvas without a pixel, hence the check that follows.
  const int small_width = static_cast<int>(wide / GLOW_SHRINK);
  const int small_height = static_cast<int>(high / GLOW_SHRINK);
  if (!graphics || !text || small_width < 1 || small_height < 1) return;

  GpOwner<GpBitmap> sharp;
  GpOwner<GpGraphics> sharp_graphics;
  if (!make_canvas(static_cast<int>(wide), static_cast<int>(high), sharp, sharp_graphics)) return;
  GdipSetSmoothingMode(sharp_graphics.get(), Gdiplus::SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(sharp_graphics.get(), Gdiplus::TextRenderingHintAntiAliasGridFit);
  GpOwner<GpSolidFill> brush = solid_brush_create(colour);
  if (!brush) return;
  // Four passes at offsets (1,1) to (2,2) thicken the strokes, so that enough colour survives the
  // shrinking.
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 2; ++j) {
      const Gdiplus::RectF layout(static_cast<float>(i), static_cast<float>(j), wide, high);
      GdipDrawString(sharp_graphics.get(), text, -1, font, &layout, format, brush.get());
    }
  }

  GpOwner<GpBitmap> blurred;
  GpOwner<GpGraphics> blurred_graphics;
  if (!make_canvas(small_width, small_height, blurred, blurred_graphics)) return;
  GdipSetSmoothingMode(blurred_graphics.get(), Gdiplus::SmoothingModeAntiAlias);
  GdipSetCompositingQuality(blurred_graphics.get(), Gdiplus::CompositingQualityGammaCorrected);
  GdipSetInterpolationMode(blurred_graphics.get(), Gdiplus::InterpolationModeHighQualityBilinear);
  GdipDrawImageRectRect(blurred_graphics.get(), sharp.get(), 0, 0, static_cast<float>(small_width),
                        static_cast<float>(small_height), 0, 0, wide, high, Gdiplus::UnitPixel,
                        nullptr, nullptr, nullptr);

  // Two pixels wider and three taller than the rectangle.
  GdipDrawImageRectRect(graphics, blurred.get(), rect.x - 2, rect.y - 2, rect.width + 2,
                        rect.height + 3, 0, 0, static_cast<float>(small_width),
                        static_cast<float>(small_height), Gdiplus::UnitPixel, nullptr, nullptr,
                        nullptr);
}

const ThemeApi& system_theme_api() {
  // Built on the first call, so uxtheme is searched for DrawThemeTextEx once and the answer is
  // reused.
  static const ThemeApi api{OpenThemeData, find_draw_theme_text_ex(), CloseThemeData};
  return api;
}

bool text_paint_themed_glow(HWND window, HDC dc, const Text& text, const RectF& rect,
                            int glow_size, const ThemeApi& api) {
  ThemeHandle theme(api, window);
  if (!theme.get()) return false;

  RECT text_rect = rectf_to_rect(rect);
  // From here the rectangle is in canvas coordinates, whose origin is the target's (x, y).
  // Starting at glow_size leaves room for the glow left of the first letter.
  text_rect.left = glow_size;
  text_rect.top = 0;
  const int x = static_cast<int>(rect.x);
  const int y = static_cast<int>(rect.y);
  const int width = static_cast<int>(rect.width);
  const int height = static_cast<int>(rect.height);
  if (width <= 0 || height <= 0) return false;

  GlowCanvas canvas(dc, width, height);
  if (!canvas) return false;

  DTTOPTS options{};
  options.dwSize = sizeof(options);
  options.dwFlags = DTT_GLOWSIZE | DTT_COMPOSITED;
  options.iGlowSize = glow_size;

  const ByteSet wide = text_to_wide(text);
  // wide_chars gives null for an empty set, so empty text is replaced by an empty string the theme
  // call can read.
  const WCHAR* units = text.empty() ? L"" : wide_chars(wide);
  // The present background is copied in first, so the glow blends with it and copying the block
  // back leaves the surroundings as they were.
  BitBlt(canvas.dc(), 0, 0, width, height, dc, x, y, SRCCOPY);
  if (FAILED(api.draw_theme_text_ex(theme.get(), canvas.dc(), THEME_TEXT_PART, THEME_TEXT_STATE,
                                    units, -1, DT_SINGLELINE, &text_rect, &options)))
    return false;
  BitBlt(dc, x, y, width, height, canvas.dc(), 0, 0, SRCCOPY);
  return true;
}

bool rect_background_is_dark(HDC background, const RectF& rect) {
  // Three points on the middle row stand for the whole background: a rectangle at x 10 with width
  // 100 is read at 30, 60 and 90.
  const int y = static_cast<int>(rect.y + rect.height / 2);
  const float fractions[] = {0.2f, 0.5f, 0.8f};
  int dark = 0;
  for (float fraction : fractions) {
    if (is_dark_at(background, static_cast<int>(rect.x + fraction * rect.width), y)) ++dark;
  }
  // All three have to be dark; a single light or unreadable point gives false.
  return dark == 3;
}
