// Turning a SkinWindow into pixels: the full repaint, the answer to WM_PAINT,
// partial repaints, the caption and the setters that repaint.
#include <algorithm>
#include <cmath>

#include "toolkit/core/element_redraw.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/text_paint.h"
#include "toolkit/core/window_frame.h"

namespace {

// Paints a window through a chain of off-screen buffers: background holds the skin, theme colour
// and caption icon, compose adds caption text, elements and frame, and layered is what a window
// with an alpha other than -1 hands to the system. A full repaint runs the whole chain, a partial
// one repeats it for a single rectangle, and WM_PAINT just copies finished pixels from compose.
// The busy flag is set during a full repaint and makes partial repaints return at once. Paint
// hooks and elements can tear the window down, so record pointers are fetched again after they
// have run.
constexpr int EDGE_FADE_MAX_STRIP = 100;
constexpr float LAYERED_FILL_CORNER = 7;
constexpr int LAYERED_SKIN_CLIP_CORNER = 9;
constexpr int CAPTION_TEXT_LEFT_WITH_ICON = 28;
constexpr int CAPTION_TEXT_LEFT = 8;
constexpr int CAPTION_TEXT_TOP = 6;
constexpr int CAPTION_TEXT_HEIGHT = 17;
// Two more than CAPTION_BUTTON_RIGHT_GAP, which leaves 2 px between the end of the caption text
// and the leftmost button.
constexpr int CAPTION_RESERVED_BASE = 5;
constexpr int CLOSE_BUTTON_EXTRA = CLOSE_BUTTON_WIDTH - CAPTION_BUTTON_WIDTH;  // 11
constexpr int CAPTION_TEXT_ALPHA = 225;
constexpr int CAPTION_GLOW_SIZE = 4;
constexpr int CAPTION_TRIMMING = 3;  // ellipsis character
constexpr int THEMED_GLOW_OS_VERSION = 6;
constexpr int WINDOW_TEXT_BUFFER = 256;
constexpr double SIZE_TOLERANCE = 1e-7;

const ARGB TRANSPARENT_WHITE = make_argb(RGB(255, 255, 255), 0);

// Half the skin dimension up to 100 px, else 100 px.
int edge_fade_strip(int skin_dimension) {
  // A 60 px side gives a strip of 30, a 100 px side gives 50, and a 300 px side gives 100.
  return skin_dimension <= EDGE_FADE_MAX_STRIP ? skin_dimension / 2 : EDGE_FADE_MAX_STRIP;
}

void draw_through(GpGraphics* graphics, GpImage* image, const RectF& dest, const RectF& source,
                  GpImageAttributes* attributes) {
  GdipDrawImageRectRect(graphics, image, dest.x, dest.y, dest.width, dest.height, source.x,
                        source.y, source.width, source.height, Gdiplus::UnitPixel, attributes,
                        nullptr, nullptr);
}

// Image attributes that scale the alpha by alpha / 255.
GpOwner<GpImageAttributes> alpha_attributes(int alpha) {
  // When creation fails the owner stays empty, and drawing with null attributes leaves the alpha
  // unscaled.
  GpOwner<GpImageAttributes> attributes;
  GdipCreateImageAttributes(attributes.out());
  Gdiplus::ColorMatrix matrix{};
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  // Entry [3][3] multiplies alpha alone; the colour channels keep their factor of 1. An alpha of
  // 128 gives about 0.502.
  matrix.m[3][3] = static_cast<float>(alpha) / 255.0f;
  if (attributes)
    GdipSetImageAttributesColorMatrix(attributes.get(), Gdiplus::ColorAdjustTypeBitmap, TRUE,
                                      &matrix, nullptr, Gdiplus::ColorMatrixFlagsDefault);
  return attributes;
}

RectF skin_rect(const Image& skin, float x, float y) {
  return {x, y, static_cast<float>(skin.image_width()), static_cast<float>(skin.image_height())};
}

// Source and destination use the same coordinates, so both DCs must hold the same window area.
// Fractions are dropped toward zero: x 10.7 with width 20.9 copies 20 columns from column 10.
void copy_rect(HDC to, HDC from, const RectF& rect) {
  const int x = static_cast<int>(std::trunc(rect.x));
  const int y = static_cast<int>(std::trunc(rect.y));
  BitBlt(to, x, y, static_cast<int>(std::trunc(rect.width)),
         static_cast<int>(std::trunc(rect.height)), from, x, y, SRCCOPY);
}

}  // namespace

// ---- Full repaint -----------------------------------------------------------------------

bool SkinWindow::window_compose(const std::optional<ByteSet>& skin,
                                std::optional<COLORREF> theme_colour, bool fade_in) {
  WindowRecord* own = record();
  if (!own || !own->window_dc) return false;
  // From here until the present, window_redraw_rect does nothing, so no half-composed picture
  // reaches the screen through it.
  busy_ = 1;
  const HWND window = own->hwnd;
  if (skin) background_.image_load_from_bytes(*skin);
  // The skin is loaded first, so a sampled colour comes from the new image. A valid colour
  // argument wins; without one, a loaded skin is sampled again on each call, and with no skin the
  // old colour stays.
  if (theme_colour && *theme_colour != CLR_INVALID)
    theme_colour_ = *theme_colour;
  else if (background_.image_get_handle())
    theme_colour_ = skin_theme_colour(background_);

  const int margin = this->margin();
  const int width = size_.cx;
  const int height = size_.cy;
  paint_background(*own, margin);
  if (callbacks_.background_paint)
    callbacks_.background_paint(window, own->background.graphics, own->background.dc, width,
                                height);
  if (!(own = record())) return true;  // the hook tore the window down

  // Overwrites everything left in compose from the last repaint. Steps below that paint into the
  // background buffer must copy their own area across if it is to show in compose at once, as the
  // caption icon does.
  BitBlt(own->compose.dc, 0, 0, width, height, own->background.dc, 0, 0, SRCCOPY);
  const bool framed = frame_style_ != FRAME_PLAIN;
  if (framed) {
    if (caption_flags_ & CAPTION_ICON) paint_caption_icon(*own, margin);
    window_caption_text_paint(window_text_get(window), false, false);
  }
  // Must come before the elements are drawn, because it sets the bounds of the caption buttons.
  window_layout_caption_buttons(margin);
  if (callbacks_.overlay_paint)
    callbacks_.overlay_paint(window, own->background.graphics, own->background.dc, width, height);
  // Looks the record up itself, so a teardown in the overlay hook ends it early; the check after
  // it covers both the hook and the elements.
  window_redraw_elements(std::nullopt, false);
  if (!(own = record())) return true;

  apply_region(*own, margin);
  if (framed) {
    window_draw_border(window_index_, width, height, margin, frame_style_);
    // Only layered windows get the shadow, and it needs the margin to stand in: a maximised window
    // has margin 0 and gets none.
    if (own->alpha != -1 && margin > 0)
      window_draw_shadow(own->compose.graphics, window_frame_rect(width, height, margin),
                         frame_style_, RGB(0, 0, 0));
  }

  // Nothing is presented on this path and busy_ stays 1, so partial repaints remain blocked until
  // the fade clears it.
  if (fade_in) {
    timer_set_default(window, FADE_IN_TIMER_ID);
    return true;  // the open fade-in presents and clears the busy flag
  }
  if (own->alpha == -1) {
    BitBlt(own->window_dc, 0, 0, width, height, own->compose.dc, 0, 0, SRCCOPY);
  } else {
    BitBlt(own->layered.dc, 0, 0, width, height, own->compose.dc, 0, 0, SRCCOPY);
    layered_window_present(window, own->layered.dc, width, height);
  }
  busy_ = 0;
  return true;
}

void SkinWindow::paint_background(WindowRecord& own, int margin) {
  GpGraphics* graphics = own.background.graphics;
  GpImage* image = background_.image_get_handle();
  const int skin_width = background_.image_width();
  const int skin_height = background_.image_height();
  const int across = edge_fade_strip(skin_width);
  const int down = edge_fade_strip(skin_height);
  const float m = static_cast<float>(margin);
  const RectF frame = window_frame_rect(size_.cx, size_.cy, margin);

  if (frame_style_ == FRAME_PLAIN) {
    GdipGraphicsClear(graphics, TRANSPARENT_WHITE);
    if (!image) return;
    // An empty nine_grid_ draws the skin at its own pixel size from the top left corner. Otherwise
    // the skin is fitted to the whole window around that centre rectangle.
    if (IsRectEmpty(&nine_grid_))
      draw_image_in_rect(graphics, image, skin_rect(background_, 0, 0));
    else
      image_draw_nine_grid(graphics, image,
                           {0, 0, static_cast<float>(size_.cx), static_cast<float>(size_.cy)},
                           rect_to_rectf(nine_grid_));
    return;
  }

  if (own.alpha == -1) {
    GdipGraphicsClear(graphics, make_argb(theme_colour_, 255));
    if (!image) return;
    if (own.stretch != 0) {
      draw_image_in_rect(graphics, image, frame);
      return;
    }
    // The skin keeps its own size inside the margin, and the theme colour shows wherever it does
    // not reach.
    draw_image_in_rect(graphics, image, skin_rect(background_, m, m));
    if (edge_fade_ == 0) return;
    const ARGB clear = make_argb(theme_colour_, 0);
    const ARGB full = make_argb(theme_colour_, 255);
    // Blends the skin's bottom edge, then its right edge, into the theme colour to hide the seam.
    // For a 300 x 200 skin and margin 5, the bottom strip starts at y 200 + 5 - 100 + 1 = 106 and
    // the right one at x 206, each 100 px deep.
    fill_gradient_rect(graphics,
                       {m, static_cast<float>(skin_height + margin - down + 1),
                        static_cast<float>(skin_width + margin), static_cast<float>(down)},
                       clear, full, GRADIENT_VERTICAL);
    fill_gradient_rect(graphics,
                       {static_cast<float>(skin_width + margin - across + 1), m,
                        static_cast<float>(across), static_cast<float>(skin_height + margin)},
                       clear, full, GRADIENT_HORIZONTAL);
    return;
  }

  GdipGraphicsClear(graphics, TRANSPARENT_WHITE);
  // The stored alpha may lie outside the range: 300 paints as 255 and -5 as 0. The value -1 has
  // already been handled as opaque.
  const int alpha = std::clamp(own.alpha, 0, 255);
  const ARGB fill = make_argb(theme_colour_, alpha);
  rounded_rect_paint(graphics, frame, frame_style_ == FRAME_SQUARE ? 0 : LAYERED_FILL_CORNER, fill);
  if (!image) return;
  GpOwner<GpImageAttributes> attributes = alpha_attributes(alpha);
  // A stretched square frame needs neither a clip nor an edge fade, so the skin is drawn straight
  // into the frame.
  if (frame_style_ == FRAME_SQUARE && own.stretch != 0)
    draw_through(graphics, image, frame, skin_rect(background_, 0, 0), attributes.get());
  else
    background_image_paint(graphics, background_, frame,
                           frame_style_ == FRAME_SQUARE ? 0 : LAYERED_SKIN_CLIP_CORNER, fill,
                           own.stretch, attributes.get(), edge_fade_);
}

void SkinWindow::paint_caption_icon(WindowRecord& own, int margin) {
  const int at = margin + CAPTION_ICON_OFFSET;
  Image icon;
  if (const HICON handle = get_window_icon(own.hwnd)) icon.image_from_icon(handle);
  draw_image_in_rect(
      own.background.graphics, icon.image_get_handle(),
      {static_cast<float>(at), static_cast<float>(at), CAPTION_ICON_SIZE, CAPTION_ICON_SIZE});
  // Compose was filled before the icon was drawn, so the icon is copied over separately. Keeping
  // it in the background buffer as well lets a partial repaint restore it.
  BitBlt(own.compose.dc, at, at, CAPTION_ICON_SIZE, CAPTION_ICON_SIZE, own.background.dc, at, at,
         SRCCOPY);
  caption_icon_.element_set_bounds(at, at);
}

// An opaque framed window is cut to its rounded region; any other window
// loses a region it was given.
void SkinWindow::apply_region(WindowRecord& own, int margin) {
  if (frame_style_ != FRAME_PLAIN && own.alpha == -1) {
    // The flag is set only on success, so the branch below removes a region this object applied
    // and leaves one set by the program alone.
    if (window_region_round(own.hwnd, size_.cx, size_.cy, margin, frame_style_)) region_set_ = true;
  } else if (region_set_) {
    SetWindowRgn(own.hwnd, nullptr, TRUE);
    region_set_ = false;
  }
}

void background_image_paint(GpGraphics* graphics, Image& skin, const RectF& rect, int clip_corner,
                            ARGB fill, int stretch, GpImageAttributes* attributes, int edge_fade) {
  GpImage* image = skin.image_get_handle();
  // Returns before any clip is set; each path after this point reaches the reset at the end.
  if (!image) return;
  GpOwner<GpPath> clip;
  if (clip_corner == 0) {
    graphics_set_clip_rect(graphics, rect);
  } else {
    clip = round_rect_clip_path(rect, clip_corner);
    graphics_set_clip_path(graphics, clip.get());
  }
  const RectF whole = skin_rect(skin, 0, 0);
  // Only the value 1 stretches here; any other value goes on to the edge-fade or plain branch.
  if (stretch == 1) {
    draw_through(graphics, image, rect, whole, attributes);
  } else if (edge_fade != 0) {
    const int width = static_cast<int>(std::trunc(rect.width));
    const int height = static_cast<int>(std::trunc(rect.height));
    GpOwner<GpBitmap> bitmap;
    GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, bitmap.out());
    GpOwner<GpGraphics> canvas;
    if (bitmap) GdipGetImageGraphicsContext(bitmap.get(), canvas.out());
    if (canvas) {
      // The canvas is filled opaque and the fade is blended at full strength on it. The window's
      // alpha is then applied once, through the attributes, when the finished bitmap is drawn.
      GdipGraphicsClear(canvas.get(), colour_with_alpha(fill, 255));
      draw_image_in_rect(canvas.get(), image, whole);
      const int across = edge_fade_strip(skin.image_width());
      const int down = edge_fade_strip(skin.image_height());
      const float skin_width = whole.width;
      const float skin_height = whole.height;
      fill_gradient_rect(
          canvas.get(), {0, skin_height - down, skin_width, static_cast<float>(down + 1)},
          colour_with_alpha(fill, 0), colour_with_alpha(fill, 255), GRADIENT_VERTICAL);
      fill_gradient_rect(
          canvas.get(), {skin_width - across, 0, static_cast<float>(across + 1), skin_height},
          colour_with_alpha(fill, 0), colour_with_alpha(fill, 255), GRADIENT_HORIZONTAL);
      // The canvas is released before its bitmap is used as a source, so its drawing is finished
      // and the bitmap is no longer tied to it.
      canvas.reset();
      draw_through(graphics, bitmap.get(), rect,
                   {0, 0, static_cast<float>(width), static_cast<float>(height)}, attributes);
    }
  } else {
    draw_through(graphics, image, skin_rect(skin, rect.x, rect.y), whole, attributes);
  }
  graphics_reset_clip(graphics);
}

// ---- Caption ------------------------------------------------------------------------------

void SkinWindow::window_caption_text_paint(const Text& text, bool restore, bool present) {
  WindowRecord* own = record();
  if (!own || frame_style_ == FRAME_PLAIN || (caption_flags_ & CAPTION_TEXT) == 0) return;
  const int margin = this->margin();
  const int left =
      margin + ((caption_flags_ & CAPTION_ICON) ? CAPTION_TEXT_LEFT_WITH_ICON : CAPTION_TEXT_LEFT);
  // Room kept free on the right. With width 400, margin 5, an icon, three buttons of width W and
  // the close flag, this is 21 + 3W; the text starts at 33 and ends at 379 - 3W.
  const int reserved = margin + CAPTION_RESERVED_BASE +
                       CAPTION_BUTTON_WIDTH * caption_buttons_.size() +
                       ((caption_flags_ & CAPTION_CLOSE) ? CLOSE_BUTTON_EXTRA : 0);
  const RectF strip{static_cast<float>(left), static_cast<float>(margin + CAPTION_TEXT_TOP),
                    static_cast<float>(size_.cx - reserved - left), CAPTION_TEXT_HEIGHT};
  // In a window too narrow for any text the strip has zero or negative width, and nothing is
  // painted or presented.
  if (strip.width <= SIZE_TOLERANCE) return;
  if (restore) copy_rect(own->compose.dc, own->background.dc, strip);

  // The themed glow is tried first; a false result, like an older system, falls through to plain
  // text in black or white, chosen by the background beneath it.
  const bool glowed =
      os_major_version() >= THEMED_GLOW_OS_VERSION &&
      text_paint_themed_glow(own->hwnd, own->compose.dc, text, strip, CAPTION_GLOW_SIZE);
  if (!glowed) {
    const COLORREF ink =
        rect_background_is_dark(own->background.dc, strip) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    text_paint(strip, own->compose.graphics, text, default_font(),
               make_argb(ink, CAPTION_TEXT_ALPHA), TEXT_ALIGN_NEAR_MIDDLE, CAPTION_TRIMMING, 0, 0,
               TEXT_EFFECT_GLOW);
  }
  // Restore is off because the new text exists only in the compose buffer, and copying the
  // background back would erase it.
  if (present) window_redraw_rect(window_index_, strip, true, false);
}

void SkinWindow::window_layout_caption_buttons(int margin) {
  if (caption_flags_ == 0) return;
  int x = size_.cx - margin - CAPTION_BUTTON_RIGHT_GAP;
  // The extra width is taken off once, ahead of the first slot, so the close button has to be
  // first in the list. With width 400 and margin 5 the first button starts at 381 - W, the next at
  // 381 - 2W.
  if (caption_flags_ & CAPTION_CLOSE) x -= CLOSE_BUTTON_EXTRA;
  for (int i = 1; i <= caption_buttons_.size(); ++i) {
    x -= CAPTION_BUTTON_WIDTH;
    caption_buttons_[i]->element_set_bounds(x, margin + 1);
  }
}

void SkinWindow::window_redraw_elements(std::optional<int> element_id, bool standalone) {
  const WindowRecord* own = record();
  if (!own) return;
  const RedrawMode mode = standalone ? RedrawMode::Standalone : RedrawMode::Chained;
  if (element_id) {
    const int position = find_element_position(window_index_, *element_id);
    const ElementRecord* element = element_record(window_index_, position);
    // An unknown id or a hidden element is skipped silently.
    if (element && element->visible != 0)
      element_send_message(window_index_, position, own->hwnd, WM_PAINT, 0, PAINT_PLAIN, mode);
    return;
  }
  window_paint_elements(window_index_, 1, own->elements.size(),
                        {0, 0, static_cast<float>(size_.cx), static_cast<float>(size_.cy)}, mode);
}

// ---- Setters --------------------------------------------------------------------------------

GpImage* SkinWindow::window_background_image_handle(std::optional<GpImage*> handle) {
  // While detached a given handle is ignored, though the current one is still returned.
  if (handle && attached()) background_.image_set_handle(*handle);
  return background_.image_get_handle();
}

int SkinWindow::window_alpha(std::optional<int> alpha) {
  WindowRecord* own = record();
  if (!own) return -1;
  // Opaque is final here: once alpha is -1, a new value is ignored and -1 comes back.
  if (!alpha || own->alpha == -1) return own->alpha;
  own->alpha = *alpha;
  if (*alpha == -1) {
    // Opaque from now on: the layered buffer and style go.
    own->layered.release();
    SetWindowLongA(own->hwnd, GWL_EXSTYLE, GetWindowLongA(own->hwnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
  }
  window_compose();
  // The repaint runs hooks that may tear the window down, so the old pointer cannot be trusted for
  // the return value.
  own = record();
  return own ? own->alpha : -1;
}

int SkinWindow::window_background_stretch(std::optional<int> flag) {
  WindowRecord* own = record();
  if (!own) return 0;
  if (flag && *flag != own->stretch) {
    own->stretch = *flag;
    window_compose();
  }
  own = record();
  return own ? own->stretch : 0;
}

int SkinWindow::window_frame_style(std::optional<int> style, bool repaint) {
  if (!attached()) return frame_style_;
  if (style) {
    // Unlike the stretch setter, this repaints even when the style is unchanged, unless repaint is
    // false.
    frame_style_ = *style;
    if (repaint) window_compose();
  }
  return frame_style_;
}

int SkinWindow::window_element_fade(std::optional<int> flag) {
  WindowRecord* own = record();
  if (!own) return 0;
  if (flag) own->element_fade = *flag;
  return own->element_fade;
}

// ---- Plain operations ---------------------------------------------------------------------

void window_paint(HWND hwnd, HDC compose_dc) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(hwnd, &paint);
  const RECT& r = paint.rcPaint;
  // BeginPaint and EndPaint run even without a compose DC, since they validate the area; otherwise
  // WM_PAINT would keep coming.
  if (dc && compose_dc)
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, compose_dc, r.left, r.top,
           SRCCOPY);
  EndPaint(hwnd, &paint);
}

void window_redraw_rect(int window_index, const RectF& rect, bool present, bool restore) {
  WindowRecord* own = window_record(window_index);
  if (!own || own->owner->busy()) return;
  const HWND hwnd = own->hwnd;
  if (restore) copy_rect(own->compose.dc, own->background.dc, rect);
  {
    // The elements draw only inside the rectangle; an outer redraw keeps its clip.
    SavedClip saved(own->compose.graphics);
    graphics_set_clip_rect(own->compose.graphics, rect);
    window_paint_elements(window_index, 1, own->elements.size(), rect, RedrawMode::Chained);
    // Painting an element can close windows, and a teardown renumbers those left. The handle finds
    // this window's current index, or shows that it is gone.
    window_index = find_window_index(hwnd);
    if (!(own = window_record(window_index))) return;
    window_draw_frame(window_index, rect, false);
  }
  // Done even when nothing is presented, so a later present of the layered buffer includes this
  // change.
  if (own->alpha != -1) copy_rect(own->layered.dc, own->compose.dc, rect);
  if (!present) return;
  if (own->alpha == -1)
    copy_rect(own->window_dc, own->compose.dc, rect);
  else
    layered_window_present(hwnd, own->layered.dc, own->screen_rect.right - own->screen_rect.left,
                           own->screen_rect.bottom - own->screen_rect.top);
}

void layered_window_present(HWND hwnd, HDC memory_dc, int width, int height) {
  SIZE size{width, height};
  POINT source{0, 0};
  // The constant alpha of 255 leaves transparency to the pixels alone, whose colours must be
  // premultiplied by their alpha. The null position in the call keeps the window where it is.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, memory_dc, &source, 0, &blend, ULW_ALPHA);
}

Text window_text_get(HWND hwnd) {
  char buffer[WINDOW_TEXT_BUFFER] = {};
  // The size passed includes the terminating null. An empty title and a failed call both give
  // length 0.
  const int length = GetWindowTextA(hwnd, buffer, WINDOW_TEXT_BUFFER);
  return Text(buffer, length);
}

UINT_PTR timer_set_default(HWND hwnd, UINT_PTR timer_id, std::optional<int> interval) {
  // With no routine the timer arrives as WM_TIMER at the window's procedure. Setting an id already
  // running on that window replaces its timer.
  return SetTimer(hwnd, timer_id, static_cast<UINT>(interval.value_or(default_timer_interval())),
                  nullptr);
}
