/*
 * Turns rectangles and ARGB colours into calls of the flat GDI+ API. The graphics and images
 * belong to the caller, while pens, brushes and paths are held by GpOwner and tested before use,
 * so a failed creation draws nothing. Outlines and plain fills take one off the width and height
 * to stay within the rectangle's last pixel. For rounded shapes, rounded_rect_path serves painting
 * and round_rect_clip_path makes the path for graphics_set_clip_path.
 */
#include "toolkit/core/draw.h"

#include <algorithm>
#include <cmath>

namespace {

const ARGB SUNKEN_DARK = make_argb(RGB(0, 0, 0), 160);
const ARGB RAISED_DARK = make_argb(RGB(0, 0, 0), 168);
const ARGB BEVEL_LIGHT = make_argb(RGB(255, 255, 255), 245);

void line_with(GpGraphics* graphics, GpPen* pen, float x1, float y1, float x2, float y2) {
  GdipDrawLine(graphics, pen, x1, y1, x2, y2);
}

// The light edges come second and so lie over the dark ones where they meet, at the top right and
// bottom left. Their pen has half the given width.
void draw_sunken(GpGraphics* graphics, const RectF& r, float width) {
  const float right = r.x + r.width - 1;
  const float bottom = r.y + r.height - 1;
  GpOwner<GpPen> dark = pen_create(SUNKEN_DARK, width);
  if (dark) {
    line_with(graphics, dark.get(), r.x, r.y, right, r.y);
    line_with(graphics, dark.get(), r.x, r.y, r.x, bottom);
  }
  GpOwner<GpPen> light = pen_create(BEVEL_LIGHT, width / 2);
  if (light) {
    line_with(graphics, light.get(), r.x, bottom, right, bottom);
    line_with(graphics, light.get(), right, r.y, right, bottom);
  }
}

// The light edges stop two pixels short of the far corner, the right edge two short of the bottom.
void draw_raised(GpGraphics* graphics, const RectF& r, float width) {
  // For a rectangle of 10 x 6 at the origin the light edges end at x 8 and y 4. The dark bottom
  // line runs along y 5 from 0 to 9, and the dark right edge stops at y 4, leaving the corner to
  // the bottom line.
  GpOwner<GpPen> light = pen_create(BEVEL_LIGHT, width / 2);
  if (light) {
    line_with(graphics, light.get(), r.x, r.y, r.x + r.width - 2, r.y);
    line_with(graphics, light.get(), r.x, r.y, r.x, r.y + r.height - 2);
  }
  const float right = r.x + r.width - 1;
  const float bottom = r.y + r.height - 1;
  GpOwner<GpPen> dark = pen_create(RAISED_DARK, width);
  if (dark) {
    line_with(graphics, dark.get(), r.x, bottom, right, bottom);
    line_with(graphics, dark.get(), right, r.y, right, r.y + r.height - 2);
  }
}

void draw_outline(GpGraphics* graphics, const RectF& r, ARGB colour, float width, bool dashed) {
  GpOwner<GpPen> pen = pen_create(colour, width);
  if (!pen) return;
  if (dashed) GdipSetPenDashStyle(pen.get(), Gdiplus::DashStyleDash);
  // A drawn rectangle includes its far edges: at x 0 and width 10 the vertical lines fall on 0 and
  // 9, still inside.
  GdipDrawRectangle(graphics, pen.get(), r.x, r.y, r.width - 1, r.height - 1);
}

GpOwner<GpPath> new_path() {
  GpOwner<GpPath> path;
  GdipCreatePath(Gdiplus::FillModeAlternate, path.out());
  return path;
}

void draw_piece(GpGraphics* graphics, GpImage* image, float dx, float dy, float dw, float dh,
                float sx, float sy, float sw, float sh) {
  // image_draw_nine_grid relies on this to drop the pieces of a zero margin or an empty middle.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  GdipDrawImageRectRect(graphics, image, dx, dy, dw, dh, sx, sy, sw, sh, Gdiplus::UnitPixel,
                        nullptr, nullptr, nullptr);
}

}  // namespace

void rectf_offset(RectF& target, float dx, float dy, float dw, float dh) {
  target.x += dx;
  target.y += dy;
  target.width += dw;
  target.height += dh;
}

RectF rect_to_rectf(const RECT& rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top),
          static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top)};
}

// The edges are truncated, not the size: x 1.6 and width 2.6 give left 1 and right 4, so 3 pixels
// across.
RECT rectf_to_rect(const RectF& rect) {
  return {static_cast<LONG>(std::trunc(rect.x)), static_cast<LONG>(std::trunc(rect.y)),
          static_cast<LONG>(std::trunc(rect.x + rect.width)),
          static_cast<LONG>(std::trunc(rect.y + rect.height))};
}

// With UnitWorld the line width scales with the transform of the graphics; other units change how
// `width` is read.
GpOwner<GpPen> pen_create(ARGB colour, float width, Gdiplus::Unit unit) {
  GpOwner<GpPen> pen;
  GdipCreatePen1(colour, width, unit, pen.out());
  return pen;
}

GpOwner<GpSolidFill> solid_brush_create(ARGB colour) {
  GpOwner<GpSolidFill> brush;
  GdipCreateSolidFill(colour, brush.out());
  return brush;
}

void rectf_fill(GpGraphics* graphics, const RectF& rect, ARGB colour) {
  GpOwner<GpSolidFill> brush = solid_brush_create(colour);
  if (!brush) return;
  GdipFillRectangle(graphics, brush.get(), rect.x, rect.y, rect.width - 1, rect.height - 1);
}

void fill_gradient_rect(GpGraphics* graphics, const RectF& rect, ARGB colour1, ARGB colour2,
                        int mode) {
  const Gdiplus::RectF area(rect.x, rect.y, rect.width, rect.height);
  GpOwner<GpLineGradient> brush;
  // The mode must be 0 to 3, as NO_GRADIENT has no counterpart in the enum. Flipped tiling mirrors
  // the colours beyond the rectangle's edge, so rounding there does not bring the opposite colour
  // back in.
  GdipCreateLineBrushFromRect(&area, colour1, colour2,
                              static_cast<Gdiplus::LinearGradientMode>(mode),
                              Gdiplus::WrapModeTileFlipXY, brush.out());
  if (!brush) return;
  GdipFillRectangle(graphics, brush.get(), rect.x, rect.y, rect.width - 1, rect.height - 1);
}

void draw_line(GpGraphics* graphics, ARGB colour, float x1, float y1, float x2, float y2,
               float width) {
  GpOwner<GpPen> pen = pen_create(colour, width);
  if (pen) line_with(graphics, pen.get(), x1, y1, x2, y2);
}

void draw_styled_rect(GpGraphics* graphics, const RectF& rect, BorderStyle style,
                      std::optional<ARGB> colour, float width) {
  switch (style) {
    case BORDER_NONE:
      return;
    case BORDER_SUNKEN:
      draw_sunken(graphics, rect, width);
      return;
    case BORDER_RAISED:
      draw_raised(graphics, rect, width);
      return;
    case BORDER_SINGLE:
      draw_outline(graphics, rect, colour.value_or(BORDER_SINGLE_COLOUR), width, false);
      return;
    case BORDER_DASHED:
      draw_outline(graphics, rect, colour.value_or(BORDER_DASHED_COLOUR), width, true);
      return;
    default:
      // The style itself is the line colour here and `colour` is ignored. The values 0 to 4 are
      // taken by the named styles, which costs no visible colour because their alpha byte is 0.
      draw_outline(graphics, rect, style, width, false);
  }
}

GpOwner<GpPath> rounded_rect_path(const RectF& rect, float corner) {
  GpOwner<GpPath> path = new_path();
  // The arcs span (x, y) to (x + width - 1, y + height - 1).
  const float span_w = rect.width - 1;
  const float span_h = rect.height - 1;
  // A rectangle with no span gives a path without figures, which is still a valid owner; only a
  // failed creation gives an empty one.
  if (!path || span_w <= 0 || span_h <= 0) return path;
  // With a rectangle of 10 x 6 and corner 8 the spans are 9 and 5, so d is 5. The upper and lower
  // arc boxes then coincide and each end becomes a half circle.
  const float d = std::min({corner, span_w, span_h});
  if (d <= 0) {
    GdipAddPathRectangle(path.get(), rect.x, rect.y, span_w, span_h);
    return path;
  }
  const float right = rect.x + rect.width - d - 1;
  const float bottom = rect.y + rect.height - d - 1;
  // The arcs run clockwise from the top left. GDI+ joins each arc to the end of the last one with
  // a line, which makes the straight sides, so the order matters; closing the figure adds the left
  // side.
  GdipAddPathArc(path.get(), rect.x, rect.y, d, d, 180, 90);
  GdipAddPathArc(path.get(), right, rect.y, d, d, 270, 90);
  GdipAddPathArc(path.get(), right, bottom, d, d, 0, 90);
  GdipAddPathArc(path.get(), rect.x, bottom, d, d, 90, 90);
  GdipClosePathFigure(path.get());
  return path;
}

void rounded_rect_paint(GpGraphics* graphics, const RectF& rect, float corner,
                        std::optional<ARGB> fill, std::optional<ARGB> outline,
                        float outline_width) {
  if (!fill && !outline) return;
  GpOwner<GpPath> path = rounded_rect_path(rect, corner);
  if (!path) return;
  // The fill goes first so that the outline lies on top of it.
  if (fill) {
    GpOwner<GpSolidFill> brush = solid_brush_create(*fill);
    if (brush) GdipFillPath(graphics, brush.get(), path.get());
  }
  if (outline) {
    GpOwner<GpPen> pen = pen_create(*outline, outline_width);
    if (pen) GdipDrawPath(graphics, pen.get(), path.get());
  }
}

GpOwner<GpPath> round_rect_clip_path(const RectF& rect, int corner) {
  GpOwner<GpPath> path = new_path();
  // The shape runs from x to x + width and from y - 0.5 to y + height - 1.
  if (!path || rect.width <= 0 || rect.height <= 1) return path;
  // Width and height are cut to whole numbers before the comparison: 10.8 x 6 with corner 8 gives
  // min(8, 10, 5), so d is 5.
  const int d = std::min({corner, static_cast<int>(rect.width), static_cast<int>(rect.height - 1)});
  if (d <= 0) {
    GdipAddPathRectangle(path.get(), rect.x, rect.y, rect.width, rect.height);
    return path;
  }
  const float left = rect.x;
  const float top = rect.y;
  const float right = rect.x + rect.width;
  const float bottom = rect.y + rect.height;
  const float size = static_cast<float>(d);
  // Clockwise again, but from the top right, and closing adds the top side. The left boxes sit on
  // half pixels: with y 0, height 20 and d 6 the right ones span 0 to 6 and 13 to 19, the left
  // ones 13.5 to 19.5 and -0.5 to 5.5.
  GdipAddPathArc(path.get(), right - size, top, size, size, 270, 90);
  GdipAddPathArc(path.get(), right - size, bottom - size - 1, size, size, 0, 90);
  GdipAddPathArc(path.get(), left, bottom - size - 0.5f, size, size, 90, 90);
  GdipAddPathArc(path.get(), left, top - 0.5f, size, size, 180, 90);
  GdipClosePathFigure(path.get());
  return path;
}

// CombineModeReplace discards the clip in force; to narrow it instead, pass CombineModeIntersect.
void graphics_set_clip_rect(GpGraphics* graphics, const RectF& rect, Gdiplus::CombineMode mode) {
  GdipSetClipRect(graphics, rect.x, rect.y, rect.width, rect.height, mode);
}

void graphics_set_clip_path(GpGraphics* graphics, GpPath* path, Gdiplus::CombineMode mode) {
  GdipSetClipPath(graphics, path, mode);
}

// Leaves the graphics unclipped; a clip set before the last one does not come back.
void graphics_reset_clip(GpGraphics* graphics) { GdipResetClip(graphics); }

void image_draw_nine_grid(GpGraphics* graphics, GpImage* image, const RectF& dest,
                          const RectF& centre) {
  if (!image) return;
  UINT image_w = 0;
  UINT image_h = 0;
  // The margins are derived from the image size, so without it nothing can be drawn.
  if (GdipGetImageWidth(image, &image_w) != Gdiplus::Ok ||
      GdipGetImageHeight(image, &image_h) != Gdiplus::Ok)
    return;
  const float w = static_cast<float>(image_w);
  const float h = static_cast<float>(image_h);
  const float cx = centre.x;
  const float cy = centre.y;
  const float cw = centre.width;
  const float ch = centre.height;
  // Sizes that would come out negative are empty: a negative size draws mirrored.
  const float r = std::max(0.0f, w - cx - cw);
  // An image of 30 x 20 with centre (8, 6, 14, 8) has a right margin of 8 and a bottom margin of
  // 6. A destination of 100 x 50 then leaves a middle of 84 x 38.
  const float b = std::max(0.0f, h - cy - ch);
  const float n = std::max(0.0f, dest.width - cx - r);
  const float m = std::max(0.0f, dest.height - cy - b);
  const float x = dest.x;
  const float y = dest.y;
  // The far pieces are placed from the far edges. In a destination 10 wide with margins of 8 the
  // right column starts at x + 2 and covers part of the left one, which is drawn before it.
  const float right_x = x + dest.width - r;
  const float bottom_y = y + dest.height - b;

  // Three rows of three pieces, from the top down. Source margins are measured from the image's
  // own edges, so the right column starts at w - r and the bottom row at h - b.
  draw_piece(graphics, image, x, y, cx, cy, 0, 0, cx, cy);
  draw_piece(graphics, image, x + cx, y, n, cy, cx, 0, cw, cy);
  draw_piece(graphics, image, right_x, y, r, cy, w - r, 0, r, cy);
  draw_piece(graphics, image, x, y + cy, cx, m, 0, cy, cx, ch);
  draw_piece(graphics, image, x + cx, y + cy, n, m, cx, cy, cw, ch);
  draw_piece(graphics, image, right_x, y + cy, r, m, w - r, cy, r, ch);
  draw_piece(graphics, image, x, bottom_y, cx, b, 0, h - b, cx, b);
  draw_piece(graphics, image, x + cx, bottom_y, n, b, cx, h - b, cw, b);
  draw_piece(graphics, image, right_x, bottom_y, r, b, w - r, h - b, r, b);
}
