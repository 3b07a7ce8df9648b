// The frame of a framed window: its region, border and shadow, and the repair
// of border and margin after a partial repaint near the window's edge.
#pragma once

#include <windows.h>

#include <optional>

#include "toolkit/core/draw.h"
#include "toolkit/core/gdiplus.h"

// Holds a graphics' clip and puts it back when it goes.
class SavedClip {
 public:
  explicit SavedClip(GpGraphics* graphics);
  SavedClip(const SavedClip&) = delete;
  SavedClip& operator=(const SavedClip&) = delete;
  ~SavedClip() { restore(); }
  // Puts the held clip back now (it is kept for later restores too).
  void restore();

 private:
  GpGraphics* graphics_;
  GpOwner<GpRegion> region_;
};

// A rounded region from (margin, margin) to (width - margin + 1, height - margin + 1).
// True when the window took it.
bool window_region_round(HWND hwnd, int width, int height, int margin, int corner);
// The two-tone border round the frame rectangle, on the compose buffer.
void window_draw_border(int window_index, int width, int height, int margin, int frame_style);
// Four rings round the rectangle, 1 to 4 px outside it, fading out.
void window_draw_shadow(GpGraphics* graphics, const RectF& rect, int frame_style,
                        std::optional<COLORREF> colour = std::nullopt);
// Repairs the frame after a repaint of `rect` when it comes near an edge:
// with `draw` the border (clipped to rect) and a layered window's shadow; a
// layered window's margin band is cleared either way. The clip is kept.
void window_draw_frame(int window_index, const RectF& rect, bool draw);

// The frame rectangle: the window less its margin on every side.
RectF window_frame_rect(int width, int height, int margin);
