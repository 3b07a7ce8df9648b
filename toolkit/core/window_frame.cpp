/*
 * Shapes and paints a window's frame: a rounded region, a border of a dark line with a light one
 * inside it, and a shadow of four rings. window_draw_frame ties these together after a partial
 * repaint, working on the compose buffer with the clip narrowed to what each step may touch.
 * SavedClip brings the caller's clip back between the steps and at the end. All sizes derive from
 * the margin, which is 0 for a maximised window in that repair.
 */
#include "toolkit/core/window_frame.h"

#include "toolkit/core/skin_window.h"

namespace {

// On a maximised window, with margin 0, a rectangle starting at x = 2 is near the frame and one at
// x = 3 is not.
constexpr int FRAME_ZONE = 3;  // px inside the margin that count as near the frame
constexpr double ZONE_TOLERANCE = 1e-7;

const ARGB SQUARE_BORDER_DARK = make_argb(RGB(0, 0, 0), 110);
const ARGB ROUNDED_BORDER_DARK = make_argb(RGB(0, 0, 0), 120);
const ARGB BORDER_LIGHT = make_argb(RGB(255, 255, 255), 70);
constexpr float ROUNDED_BORDER_CORNER = 6;
constexpr float ROUNDED_BORDER_INNER_CORNER = 4;

// Used in step with the two corner tables below: entry i belongs to the ring i + 1 px outside the
// rectangle, so all three need four entries.
constexpr int SHADOW_ALPHAS[] = {75, 55, 25, 15};
constexpr float SHADOW_CORNERS_ROUNDED[] = {11, 14, 17, 20};
constexpr float SHADOW_CORNERS_SQUARE[] = {4, 7, 11, 14};

RectF inset_by_one(const RectF& r) { return {r.x + 1, r.y + 1, r.width - 2, r.height - 2}; }

}  // namespace

SavedClip::SavedClip(GpGraphics* graphics) : graphics_(graphics) {
  if (!graphics_) return;
  GdipCreateRegion(region_.out());
  // When the clip cannot be read, the region is dropped, and restore() then lifts the clip
  // altogether instead of applying a wrong one.
  if (region_ && GdipGetClip(graphics_, region_.get()) != Gdiplus::Ok) region_.reset();
}

void SavedClip::restore() {
  if (!graphics_) return;
  if (region_)
    GdipSetClipRegion(graphics_, region_.get(), Gdiplus::CombineModeReplace);
  else
    GdipResetClip(graphics_);
}

RectF window_frame_rect(int width, int height, int margin) {
  return {static_cast<float>(margin), static_cast<float>(margin),
          static_cast<float>(width - 2 * margin), static_cast<float>(height - 2 * margin)};
}

bool window_region_round(HWND hwnd, int width, int height, int margin, int corner) {
  // GDI leaves the right and bottom edges out of a region; the added 1 makes up for that.
  const HRGN region =
      CreateRoundRectRgn(margin, margin, width - margin + 1, height - margin + 1, corner, corner);
  if (!region) return false;
  // Once SetWindowRgn succeeds the system owns the region, and it must not be deleted here. Only
  // after a failure is it still ours to free.
  if (!SetWindowRgn(hwnd, region, TRUE)) {
    DeleteObject(region);
    return false;
  }
  return true;
}

void window_draw_border(int window_index, int width, int height, int margin, int frame_style) {
  GpGraphics* graphics = window_compose_graphics(window_index);
  if (!graphics) return;
  const RectF frame = window_frame_rect(width, height, margin);
  if (frame_style == FRAME_SQUARE) {
    draw_styled_rect(graphics, frame, SQUARE_BORDER_DARK);
    draw_styled_rect(graphics, inset_by_one(frame), BORDER_LIGHT);
  } else {
    rounded_rect_paint(graphics, frame, ROUNDED_BORDER_CORNER, std::nullopt, ROUNDED_BORDER_DARK);
    rounded_rect_paint(graphics, inset_by_one(frame), ROUNDED_BORDER_INNER_CORNER, std::nullopt,
                       BORDER_LIGHT);
  }
}

void window_draw_shadow(GpGraphics* graphics, const RectF& rect, int frame_style,
                        std::optional<COLORREF> colour) {
  const float* corners =
      frame_style == FRAME_SQUARE ? SHADOW_CORNERS_SQUARE : SHADOW_CORNERS_ROUNDED;
  RectF ring = rect;
  for (int i = 0; i < 4; ++i) {
    // Each ring grows from the previous one, by 1 px on every side, so position and size change
    // together.
    ring = {ring.x - 1, ring.y - 1, ring.width + 2, ring.height + 2};
    rounded_rect_paint(graphics, ring, corners[i], std::nullopt,
                       make_argb(colour.value_or(RGB(0, 0, 0)), SHADOW_ALPHAS[i]));
  }
}

void window_draw_frame(int window_index, const RectF& rect, bool draw) {
  const WindowRecord* window = window_record(window_index);
  if (!window || window->owner->frame_style() == FRAME_PLAIN) return;
  const int frame_style = window->owner->frame_style();
  const int margin = IsZoomed(window->hwnd) ? 0 : FRAME_MARGIN;
  const int width = window->screen_rect.right - window->screen_rect.left;
  const int height = window->screen_rect.bottom - window->screen_rect.top;
  const double zone = margin + FRAME_ZONE;
  const bool near_frame =
      rect.x - zone < -ZONE_TOLERANCE || rect.y - zone < -ZONE_TOLERANCE ||
      (static_cast<double>(rect.x) + rect.width) - (width - zone) > ZONE_TOLERANCE ||
      (static_cast<double>(rect.y) + rect.height) - (height - zone) > ZONE_TOLERANCE;
  if (!near_frame) return;

  GpGraphics* graphics = window->compose.graphics;
  SavedClip saved(graphics);
  if (draw) {
    // The border colours are translucent. Drawing outside the repainted rectangle would lay them
    // over the existing border a second time and darken it.
    graphics_set_clip_rect(graphics, rect);
    window_draw_border(window_index, width, height, margin, frame_style);
    saved.restore();
  }
  // Only a layered window that is not maximised has a margin band to be seen through.
  if (window->alpha != -1 && margin == FRAME_MARGIN) {
    const RectF frame = window_frame_rect(width, height, margin);
    // Excluding works on the current clip, so the clip must already be restored from the border
    // step. What remains is the band around the frame, and the clear below is held to it.
    graphics_set_clip_rect(graphics, frame, Gdiplus::CombineModeExclude);
    GdipGraphicsClear(graphics, make_argb(RGB(255, 255, 255), 0));
    saved.restore();
    // The rings are translucent, so they go onto a freshly cleared band; over the old shadow they
    // would add up with every repaint.
    if (draw) window_draw_shadow(graphics, frame, frame_style, RGB(0, 0, 0));
  }
}
