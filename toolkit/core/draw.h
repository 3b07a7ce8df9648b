// Drawing on GDI+: rectangles, pens and brushes, fills, lines, styled outlines,
// rounded paths, clipping and the nine-part drawing of a skin image. Every
// operation makes the GDI+ objects it needs and deletes them before it returns.
#pragma once

#include <windows.h>

#include <optional>

#include "toolkit/core/colour.h"
#include "toolkit/core/gdiplus.h"

struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const RectF&, const RectF&) = default;
};

// ---- Rectangles ---------------------------------------------------------

constexpr RectF make_rectf(float x, float y, float width, float height) {
  return {x, y, width, height};
}
// Adds the four values to x, y, width and height in place.
void rectf_offset(RectF& target, float dx, float dy, float dw, float dh);
// (left, top, right - left, bottom - top).
RectF rect_to_rectf(const RECT& rect);
// (x, y, x + width, y + height), each sum truncated toward zero.
RECT rectf_to_rect(const RectF& rect);

// ---- Styles -------------------------------------------------------------

// Linear-gradient directions; element classes use NO_GRADIENT for none.
inline constexpr int GRADIENT_HORIZONTAL = 0;
inline constexpr int GRADIENT_VERTICAL = 1;
inline constexpr int GRADIENT_FORWARD_DIAGONAL = 2;
inline constexpr int GRADIENT_BACKWARD_DIAGONAL = 3;
inline constexpr int NO_GRADIENT = -1;

// Border styles of draw_styled_rect; any other value is an ARGB line colour.
using BorderStyle = ARGB;
inline constexpr BorderStyle BORDER_NONE = 0;
inline constexpr BorderStyle BORDER_SUNKEN = 1;
inline constexpr BorderStyle BORDER_RAISED = 2;
inline constexpr BorderStyle BORDER_SINGLE = 3;
inline constexpr BorderStyle BORDER_DASHED = 4;

inline constexpr ARGB BORDER_SINGLE_COLOUR = make_argb(RGB(100, 100, 100), 255);
inline constexpr ARGB BORDER_DASHED_COLOUR = make_argb(RGB(0, 0, 0), 90);

// ---- Pens and brushes (the owner deletes them) ----------------------------

GpOwner<GpPen> pen_create(ARGB colour, float width = 1.0f, Gdiplus::Unit unit = Gdiplus::UnitWorld);
GpOwner<GpSolidFill> solid_brush_create(ARGB colour);

// ---- Fills and lines ------------------------------------------------------

// Fills (x, y, width - 1, height - 1).
void rectf_fill(GpGraphics* graphics, const RectF& rect, ARGB colour);
// A gradient over the whole rectangle (wrap TileFlipXY) fills (x, y, width - 1, height - 1).
void fill_gradient_rect(GpGraphics* graphics, const RectF& rect, ARGB colour1, ARGB colour2,
                        int mode = GRADIENT_VERTICAL);
void draw_line(GpGraphics* graphics, ARGB colour, float x1, float y1, float x2, float y2,
               float width = 1.0f);
// Outlines (x, y, width - 1, height - 1) in a border style or an ARGB colour.
// `colour` replaces the default colour of the single and dashed styles.
void draw_styled_rect(GpGraphics* graphics, const RectF& rect, BorderStyle style,
                      std::optional<ARGB> colour = std::nullopt, float width = 1.0f);

// ---- Rounded rectangles and clipping --------------------------------------

// Four arcs of boxes d x d (corner radius d / 2) joined into a closed figure.
// A corner size of 0 or less gives the plain rectangle; one larger than the
// rectangle is reduced to fit it.
GpOwner<GpPath> rounded_rect_path(const RectF& rect, float corner);
// Fills and/or outlines rounded_rect_path; with neither colour, nothing.
void rounded_rect_paint(GpGraphics* graphics, const RectF& rect, float corner,
                        std::optional<ARGB> fill, std::optional<ARGB> outline = std::nullopt,
                        float outline_width = 1.0f);
// The rounded outline used for clipping, corner boxes d x d, with the same guards.
GpOwner<GpPath> round_rect_clip_path(const RectF& rect, int corner);

void graphics_set_clip_rect(GpGraphics* graphics, const RectF& rect,
                            Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
void graphics_set_clip_path(GpGraphics* graphics, GpPath* path,
                            Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
void graphics_reset_clip(GpGraphics* graphics);

// ---- Images ---------------------------------------------------------------

// Draws a skin image into `dest` in nine parts around `centre` (image pixels):
// corners keep their size, edges stretch along their edge, the centre both
// ways. A destination smaller than the corners draws no middle pieces.
void image_draw_nine_grid(GpGraphics* graphics, GpImage* image, const RectF& dest,
                          const RectF& centre);
