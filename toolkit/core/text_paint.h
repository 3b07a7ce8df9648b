// The toolkit's text painter: aligned text with a shadow or a glow, the
// themed glow of captions, and the darkness test that picks a text colour.
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include <optional>

#include "host/text.h"
#include "toolkit/core/colour.h"
#include "toolkit/core/draw.h"
#include "toolkit/core/gdiplus.h"

// Horizontal alignment at the top of the rectangle (0-2), or centred
// vertically (3-5).
using TextAlignment = int;
inline constexpr TextAlignment TEXT_ALIGN_NEAR = 0;
inline constexpr TextAlignment TEXT_ALIGN_CENTRE = 1;
inline constexpr TextAlignment TEXT_ALIGN_FAR = 2;
inline constexpr TextAlignment TEXT_ALIGN_NEAR_MIDDLE = 3;
inline constexpr TextAlignment TEXT_ALIGN_CENTRE_MIDDLE = 4;
inline constexpr TextAlignment TEXT_ALIGN_FAR_MIDDLE = 5;

using TextEffect = int;
inline constexpr TextEffect TEXT_EFFECT_NONE = 0;
inline constexpr TextEffect TEXT_EFFECT_SHADOW_UP_LEFT = 1;     // drawn at (-1, -1)
inline constexpr TextEffect TEXT_EFFECT_SHADOW_DOWN_RIGHT = 2;  // drawn at (+1, +1)
inline constexpr TextEffect TEXT_EFFECT_GLOW = 3;

// An effect colour of this value counts as not given.
inline constexpr ARGB AUTO_EFFECT_COLOUR = 0xFFFFFFFF;
inline constexpr ARGB EFFECT_COLOUR_ON_DARK_TEXT = make_argb(RGB(255, 255, 255), 90);
inline constexpr ARGB EFFECT_COLOUR_ON_LIGHT_TEXT = make_argb(RGB(0, 0, 0), 70);

inline constexpr int THEMED_GLOW_SIZE = 5;

// The given effect colour, or white at alpha 90 for dark text and black at
// alpha 70 for light text when none (or AUTO_EFFECT_COLOUR) is given.
ARGB text_effect_colour(ARGB text_colour, std::optional<ARGB> given = std::nullopt);

// Draws the text in the rectangle with a solid brush of `colour`, the effect
// under it. Trimming, hot-key prefix and format flags are GDI+ values passed
// through. Vertical centring narrows the rectangle to the measured height;
// when the text cannot be measured the rectangle stays as given. An empty
// text draws nothing.
void text_paint(const RectF& rect, GpGraphics* graphics, const Text& text, GpFont* font,
                ARGB colour, TextAlignment alignment = TEXT_ALIGN_NEAR, int trimming = 0,
                int hotkey_prefix = 0, int flags = 0, TextEffect effect = TEXT_EFFECT_NONE,
                std::optional<ARGB> effect_colour = std::nullopt);

// A soft glow of the text around the rectangle: the text drawn four times
// into a bitmap, shrunk to a third and stretched back. A rectangle too small
// for that draws nothing.
void text_paint_glow(const RectF& rect, GpGraphics* graphics, const WCHAR* text,
                     GpStringFormat* format, GpFont* font, ARGB colour);

// The UxTheme calls of the themed glow. Tests swap in their own.
struct ThemeApi {
  HTHEME(WINAPI* open_theme_data)(HWND window, LPCWSTR class_list);
  HRESULT(WINAPI* draw_theme_text_ex)(HTHEME theme, HDC dc, int part, int state, LPCWSTR text,
                                      int length, DWORD flags, LPRECT rect,
                                      const DTTOPTS* options);
  HRESULT(WINAPI* close_theme_data)(HTHEME theme);
};
// The calls through uxtheme.dll (DrawThemeTextEx fails where the system lacks it).
const ThemeApi& system_theme_api();

// Draws the text with the "TextStyle" theme's glow into the rectangle of the
// device context. True only when the theme opened and DrawThemeTextEx drew;
// otherwise nothing is drawn and the caller paints the text itself.
bool text_paint_themed_glow(HWND window, HDC dc, const Text& text, const RectF& rect,
                            int glow_size = THEMED_GLOW_SIZE,
                            const ThemeApi& api = system_theme_api());

// True when the pixels of `background` at 20%, 50% and 80% of the width along
// the rectangle's middle line are all dark; a point outside the bitmap reads
// as light.
bool rect_background_is_dark(HDC background, const RectF& rect);
