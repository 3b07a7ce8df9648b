/*
 * Surrounds an element's own drawing with what lies under and over it, then shows the result at
 * once or as a fade. For a standalone paint, element_redraw_begin lays the background and the
 * lower elements into the compose buffer, the element draws, and element_redraw_end adds the
 * higher elements and the frame. It then presents the rectangle or arms the element's timer, whose
 * ticks go to element_fade_tick. In a chained paint, begin does nothing and end only draws the
 * frame.
 */
#include "toolkit/core/element_redraw.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_frame.h"

namespace {

constexpr int FULL_ALPHA = 255;

struct IntRect {
  int x, y, width, height;
};

IntRect truncated(const RectF& r) {
  return {static_cast<int>(std::trunc(r.x)), static_cast<int>(std::trunc(r.y)),
          static_cast<int>(std::trunc(r.width)), static_cast<int>(std::trunc(r.height))};
}

}  // namespace

void element_redraw_begin(int window_index, int position, const RectF& rect, int fade_value,
                          RedrawMode mode) {
  if (mode != RedrawMode::Standalone) return;
  WindowRecord* window = window_record(window_index);
  if (!element_position_valid(window_index, position, true) || window->owner->busy()) return;
  // A fade still running is finished on screen before the compose buffer changes.
  if (fade_value != 0) element_present_rect(window_index, rect, FULL_ALPHA);
  const IntRect r = truncated(rect);
  BitBlt(window->compose.dc, r.x, r.y, r.width, r.height, window->background.dc, r.x, r.y, SRCCOPY);
  // Keeps the lower elements, which may reach beyond the rectangle, from drawing outside the area
  // just restored. The clip stays on until element_redraw_end resets it.
  graphics_set_clip_rect(window->compose.graphics, rect);
  window_paint_elements(window_index, 1, position - 1, rect, RedrawMode::Chained);
}

void element_redraw_end(int window_index, int position, const RectF& rect, int fade_value,
                        RedrawMode mode, bool no_fade, bool no_present) {
  if (mode != RedrawMode::Standalone) {
    window_draw_frame(window_index, rect, false);
    return;
  }
  const WindowRecord* window = window_record(window_index);
  const ElementRecord* element = element_record(window_index, position);
  if (!window || !element) return;
  const HWND hwnd = window->hwnd;
  const int element_id = element->id;
  const SkinWindow* owner = window->owner;
  // Drawn before the higher elements, so that they cover the focus rectangle where they overlap
  // it.
  if (owner->focused_position() == position && owner->focus_rect_flag() == 1)
    draw_styled_rect(window->compose.graphics, element->bounds, BORDER_DASHED);
  window_paint_elements(window_index, position + 1, window->elements.size(), rect,
                        RedrawMode::Chained);

  // The paint handlers may have closed the window or changed its index, so the old pointer is not
  // used again.
  window_index = find_window_index(hwnd);
  if (!(window = window_record(window_index))) return;
  graphics_reset_clip(window->compose.graphics);
  window_draw_frame(window_index, rect, true);
  if (no_present) return;
  if (!no_fade && window->element_fade != 0 && fade_value != FADE_SUPPRESSED) {
    position = find_element_position(window_index, element_id);
    if (position != 0) {
      // Nothing is shown now: the ticks blend the new pixels in.
      element_timer_start(window_index, position);
      return;
    }
  }
  element_present_rect(window_index, rect, FULL_ALPHA);
}

void element_present_rect(int window_index, const RectF& rect, int alpha) {
  const WindowRecord* window = window_record(window_index);
  if (!window) return;
  const IntRect r = truncated(rect);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(alpha, 0, FULL_ALPHA)), 0};
  // An alpha of -1 means drawing straight to the window's own context. Otherwise the rectangle is
  // blended into the layered buffer, and the window is presented from there at its full size.
  if (window->alpha == -1) {
    AlphaBlend(window->window_dc, r.x, r.y, r.width, r.height, window->compose.dc, r.x, r.y,
               r.width, r.height, blend);
    return;
  }
  AlphaBlend(window->layered.dc, r.x, r.y, r.width, r.height, window->compose.dc, r.x, r.y, r.width,
             r.height, blend);
  layered_window_present(window->hwnd, window->layered.dc,
                         window->screen_rect.right - window->screen_rect.left,
                         window->screen_rect.bottom - window->screen_rect.top);
}

void element_fade_tick(int& fade_value, HWND hwnd, UINT_PTR timer_id, int window_index,
                       int position) {
  // At 255 the fade is over; a tick with no fade running is a stale one.
  if (fade_value >= FULL_ALPHA || fade_value <= 0) {
    element_timer_stop(hwnd, timer_id);
    fade_value = 0;
    return;
  }
  // Capped so that the last step is exactly 255, which replaces the old pixels completely. The
  // timer is stopped by the tick after that.
  fade_value = std::min(fade_value + FADE_STEP, FULL_ALPHA);
  if (const ElementRecord* element = element_record(window_index, position))
    element_present_rect(window_index, element->bounds, fade_value);
}
