// ScrollBar: a strip with an arrow at each end, a track and a rounded thumb
// whose place shows an integer position within a range. Arrows (one line
// step per press, then one per timer tick while held), thumb drags and the
// wheel move the position; every change goes to a change handler, optionally
// bound to an owner element.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <span>

#include "toolkit/core/draw.h"
#include "toolkit/core/element.h"

inline constexpr int SCROLL_BAR_VERTICAL = 0;  // any value but 1 is vertical
inline constexpr int SCROLL_BAR_HORIZONTAL = 1;

enum class ScrollBarPart : int { None = 0, FirstArrow = 1, SecondArrow = 2, Thumb = 3 };

// Called with the bound owner element (null when none is bound) and the
// position; its result is handed back by scroll_bar_notify_change.
using ScrollChangeHandler = int (*)(Element* owner, int position);

// ---- Geometry and the position <-> pixel mapping ---------------------------------------

// The rectangles of one layout: inner = bounds inset by 1 px; the arrows are
// 12 px long at the ends of the inner rectangle; the track lies between them
// with a 1-px gap on each side.
struct ScrollBarLayout {
  RectF inner;
  RectF first_arrow;
  RectF second_arrow;
  RectF track;
};
ScrollBarLayout scroll_bar_layout(const RectF& bounds, bool horizontal);

// The thumb is drawn (and hit) only when the gap between the arrows holds it.
bool scroll_bar_thumb_fits(const ScrollBarLayout& layout, bool horizontal, float thumb_length);
// The thumb with its leading edge at `pixel`, across the whole track.
RectF scroll_bar_thumb_rect(const RectF& track, bool horizontal, float pixel, float thumb_length);

// The six points of an arrow's chevron (left/up for the first arrow,
// right/down for the second).
std::array<Gdiplus::PointF, 6> scroll_bar_chevron(const ScrollBarLayout& layout, bool horizontal,
                                                  bool second);

// What both mappings read: the range and the track along the bar's axis.
struct ScrollMapping {
  int minimum = 1;
  int maximum = 100;
  float track_start = 0;
  float track_length = 0;
  float thumb_length = 30;
};
// The thumb's leading edge for a position: the minimum at the track start,
// the maximum at track start + track length - thumb length. An empty range
// (maximum = minimum) puts every position at the track start.
int scroll_position_to_pixel(const ScrollMapping& mapping, int position);
// The position whose thumb starts at `pixel`: the minimum before the track,
// the maximum past its end. With an empty range, or a thumb that fills the
// track, every pixel within it gives the minimum.
int scroll_pixel_to_position(const ScrollMapping& mapping, float pixel);

// Fills (alternate mode) and/or outlines a polygon.
void draw_polygon(GpGraphics* graphics, std::span<const Gdiplus::PointF> points,
                  std::optional<ARGB> fill, std::optional<ARGB> pen = std::nullopt,
                  float pen_width = 1.0f);

// ---- The element ----------------------------------------------------------------------

class ScrollBar : public Element {
 public:
  static constexpr float DEFAULT_THUMB_LENGTH = 30;
  // Shortest thumb that scroll_bar_bind_content accepts.
  static constexpr int MIN_BOUND_THUMB = 30;

  // Registers the bar (ElementType 13, focusable, arrow cursor) and sets the
  // defaults: position 1, range 1 to 100, steps 1, live notify on, thumb 30.
  // back_colour 0: none; base_colour 0: the window's theme colour. Redraws
  // when visible. Returns the element id (0 when the window has no SkinWindow).
  int scroll_bar_create(HWND host, int x, int y, int width, int height,
                        int orientation = SCROLL_BAR_VERTICAL, COLORREF base_colour = 0,
                        ARGB back_colour = 0, bool visible = true);

  // Each returns the value in force; a given value is stored first.
  // The position is stored unclamped and redraws; none of them notifies.
  int scroll_bar_position(std::optional<int> position = std::nullopt);
  int scroll_bar_minimum(std::optional<int> minimum = std::nullopt);
  int scroll_bar_maximum(std::optional<int> maximum = std::nullopt);
  int scroll_bar_aux_step(std::optional<int> value = std::nullopt);  // stored, unused
  int scroll_bar_line_step(std::optional<int> step = std::nullopt);
  // On: a drag reports each move; off: it reports once on the release.
  int scroll_bar_live_notify(std::optional<int> flag = std::nullopt);
  // The next paint lays the bar out anew.
  int scroll_bar_orientation(std::optional<int> orientation = std::nullopt);

  // Binds the element at (window index, position) as the owner and sets the
  // range to 0 ... content length. A content shorter than the track (as the
  // last paint left it) hides the bar; otherwise the thumb takes the track's
  // share of the content when that is at least 30 px (then, with redraw, the
  // bar is redrawn). False, changing nothing, for an invalid owner.
  bool scroll_bar_bind_content(int window_index, int element_position, int content_length,
                               bool redraw = false);
  void scroll_bar_set_change_handler(ScrollChangeHandler handler) { change_handler_ = handler; }

  int scroll_bar_position_to_pixel(int position) const;
  int scroll_bar_pixel_to_position(float pixel) const;
  // Brings the position back within minimum ... maximum.
  void scroll_bar_clamp();
  // Calls the change handler with the owner and the position; 0 without one.
  int scroll_bar_notify_change();

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  // ---- State, for the owner and the tests ---------------------------------------------
  bool horizontal() const { return orientation_ == SCROLL_BAR_HORIZONTAL; }
  ScrollBarPart pressed_part() const { return pressed_; }
  float thumb_length() const { return thumb_length_; }
  // The track as the last paint computed it (empty before the first paint).
  RectF track() const { return track_; }
  Element* owner() const { return owner_; }
  int fade_alpha() const { return fade_alpha_; }
  ScrollMapping mapping() const;

 private:
  void on_wheel(HWND hwnd, WPARAM wparam, LPARAM lparam, int window_index, int position);
  void on_timer(HWND hwnd, WPARAM timer_id, int window_index, int position);
  void on_paint_or_mouse(HWND hwnd, UINT message, LPARAM lparam, int window_index, int position,
                         RedrawMode mode);
  // Moves the thumb to the pointer while the bar holds the capture.
  void on_drag(HWND hwnd, POINT cursor, int window_index, int position);
  void paint(UINT message, int window_index, int position, RedrawMode mode);
  // One line step towards the first (-1) or the second (+1) end; true while
  // the position was not yet at that end.
  bool step(int direction);
  void repaint_self(HWND hwnd, int window_index, int position);
  // Whether the window holds the capture for the bar. A press without it
  // will see no release.
  bool holds_capture(int window_index, int position) const;
  // Ends a press: the repeat stops. Returns what was pressed.
  ScrollBarPart drop_press(int window_index);

  UINT last_message_ = 0;  // last paint or mouse message handled to its end
  int position_ = 1;
  int orientation_ = SCROLL_BAR_VERTICAL;
  int minimum_ = 1;
  int maximum_ = 100;
  int aux_step_ = 1;
  int line_step_ = 1;
  int live_notify_ = 1;
  int fade_alpha_ = 0;
  ARGB back_colour_ = 0;
  COLORREF base_colour_ = 0;
  float thumb_length_ = DEFAULT_THUMB_LENGTH;
  ScrollBarPart pressed_ = ScrollBarPart::None;
  RectF track_;
  int drag_anchor_ = 0;
  ScrollChangeHandler change_handler_ = nullptr;
  Element* owner_ = nullptr;
  // Where the pointer was at the last mouse message (window coordinates);
  // none once it has left the bar. Plain repaints draw the hot thumb from it.
  std::optional<POINT> pointer_;
};
