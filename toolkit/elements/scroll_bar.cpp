/*
 * Draws a scroll bar and turns wheel turns, arrow presses and thumb drags into a position between
 * a minimum and a maximum, which it reports to its owner through a change handler. Messages enter
 * at on_message and go to the wheel, timer or paint-and-mouse handler. Painting does more than
 * draw: it stores the track that the pixel mapping and the content binding read later, and on a
 * button press it finds the part that was hit. A held arrow repeats on a timer, and a held thumb
 * follows the mouse for as long as the bar has the capture.
 */
#include "toolkit/elements/scroll_bar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "toolkit/core/element_redraw.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_mouse.h"

namespace {

constexpr float ARROW_LENGTH = 12;
constexpr float TRACK_INSET = 13;      // arrow plus the 1-px gap
constexpr float ARROWS_TOTAL = 24;     // both arrows along the inner rectangle
constexpr float THUMB_CORNER = 11;
// Keeps float rounding from turning an exact fit into a miss where lengths and pixels are
// compared.
constexpr double TOLERANCE = 1e-7;

// Alphas of one paint.
constexpr int TRACK_ALPHA = 90;
constexpr int HOT_BODY_ALPHA = 120;
constexpr int ARROW_HOT_ALPHA = 60;
constexpr int ARROW_PRESSED_ALPHA = 120;
constexpr int CHEVRON_ALPHA = 90;
constexpr int THUMB_FILL_ALPHA = 70;
constexpr int THUMB_OUTLINE_ALPHA = 60;
constexpr int THUMB_HOT_FILL_ALPHA = 90;
constexpr int THUMB_HOT_OUTLINE_ALPHA = 80;
constexpr COLORREF LIGHT_INK = RGB(236, 236, 236);
constexpr COLORREF DARK_INK = RGB(0, 0, 0);

// Truncation toward zero into the int range (NaN gives 0).
int truncate_to_int(double value) {
  // std::clamp lets NaN through, and converting NaN to int is undefined, so it is caught first.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN),
                                     static_cast<double>(INT_MAX)));
}

// Lets step add in 64 bits and come back to int without overflow.
int saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Pixels per position, rounded to single precision as the mapping keeps it.
float pixels_per_position(const ScrollMapping& m) {
  // The free length is how far the thumb's leading edge can travel. The range is taken in double
  // because maximum minus minimum can overflow an int. It must not be 0 for a usable result; the
  // two mapping functions handle that case themselves.
  const float free_length = m.track_length - m.thumb_length;
  const double range = static_cast<double>(m.maximum) - static_cast<double>(m.minimum);
  return static_cast<float>(static_cast<double>(free_length) / range);
}

}  // namespace

// ---- Geometry and mapping -------------------------------------------------------------------

ScrollBarLayout scroll_bar_layout(const RectF& bounds, bool horizontal) {
  ScrollBarLayout l;
  l.inner = bounds;
  rectf_offset(l.inner, 1, 1, -2, -2);
  // With an inner rectangle from x 1 and 98 wide, the first arrow covers 1 to 13, the track 14 to
  // 86 and the second arrow 87 to 99, which leaves one pixel between the track and each arrow.
  const RectF& b = l.inner;
  if (horizontal) {
    l.first_arrow = {b.x, b.y, ARROW_LENGTH, b.height};
    l.second_arrow = {b.x + b.width - ARROW_LENGTH, b.y, ARROW_LENGTH, b.height};
    l.track = {b.x + TRACK_INSET, b.y, b.width - 2 * TRACK_INSET, b.height};
  } else {
    l.first_arrow = {b.x, b.y, b.width, ARROW_LENGTH};
    l.second_arrow = {b.x, b.y + b.height - ARROW_LENGTH, b.width, ARROW_LENGTH};
    l.track = {b.x, b.y + TRACK_INSET, b.width, b.height - 2 * TRACK_INSET};
  }
  return l;
}

bool scroll_bar_thumb_fits(const ScrollBarLayout& layout, bool horizontal, float thumb_length) {
  // The gap is measured between the arrows, so it is 2 pixels longer than the track: 74 against 72
  // for an inner length of 98. When the thumb does not fit, paint neither draws it nor lets a
  // press take hold of it.
  const float gap = (horizontal ? layout.inner.width : layout.inner.height) - ARROWS_TOTAL;
  return static_cast<double>(gap) - thumb_length >= -TOLERANCE;
}

RectF scroll_bar_thumb_rect(const RectF& track, bool horizontal, float pixel, float thumb_length) {
  return horizontal ? RectF{pixel, track.y, thumb_length, track.height}
                    : RectF{track.x, pixel, track.width, thumb_length};
}

std::array<Gdiplus::PointF, 6> scroll_bar_chevron(const ScrollBarLayout& layout, bool horizontal,
                                                  bool second) {
  using Gdiplus::PointF;
  // The six points run round the outline: outer tip, one arm's outer and inner end, inner tip,
  // then the other arm's inner and outer end. Another order would make the polygon cross itself.
  // The arms reach 5 pixels to either side of the centre line and 4 back from the tip, and the
  // second chevron mirrors the first.
  const RectF& f = layout.first_arrow;
  const RectF& g = layout.second_arrow;
  if (horizontal) {
    const float cy = f.y + f.height / 2 - 0.5f;
    if (!second)
      return {PointF(f.x + 2, cy), PointF(f.x + 6, cy + 5), PointF(f.x + 6, cy + 3),
              PointF(f.x + 4, cy), PointF(f.x + 6, cy - 3), PointF(f.x + 6, cy - 5)};
    const float r = g.x + g.width - 3;
    return {PointF(r, cy),     PointF(r - 4, cy + 5), PointF(r - 4, cy + 3),
            PointF(r - 2, cy), PointF(r - 4, cy - 3), PointF(r - 4, cy - 5)};
  }
  const float cx = f.x + f.width / 2 - 0.5f;
  if (!second) {
    const float t = f.y + 3;
    return {PointF(cx, t),     PointF(cx + 5, t + 4), PointF(cx + 3, t + 4),
            PointF(cx, t + 2), PointF(cx - 3, t + 4), PointF(cx - 5, t + 4)};
  }
  const float b = g.y + g.height - 4;
  return {PointF(cx, b),     PointF(cx + 5, b - 4), PointF(cx + 3, b - 4),
          PointF(cx, b - 2), PointF(cx - 3, b - 4), PointF(cx - 5, b - 4)};
}

int scroll_position_to_pixel(const ScrollMapping& m, int position) {
  // An empty range would divide by zero, so the thumb rests at the start of the track.
  if (m.maximum == m.minimum) return truncate_to_int(m.track_start);
  // With a track from 14, 72 long, a thumb of 12 and a range of 0 to 120, each position is 60 /
  // 120 = 0.5 pixels, so position 30 lands on 14 + 15 = 29. The position is not clamped here; one
  // outside the range gives a pixel outside the thumb's travel.
  const double offset = static_cast<double>(position) - static_cast<double>(m.minimum);
  const float pixel = static_cast<float>(m.track_start + offset * pixels_per_position(m));
  return truncate_to_int(pixel);
}

int scroll_pixel_to_position(const ScrollMapping& m, float pixel) {
  if (pixel < m.track_start) return m.minimum;
  // The last pixel the thumb's leading edge can reach; in the example of 14, 72 and 12 it is 74,
  // and 75 gives the maximum.
  const double end = static_cast<double>(m.track_start) + m.track_length - m.thumb_length;
  if (pixel - end > TOLERANCE) return m.maximum;
  const float s = pixels_per_position(m);
  // An empty range, or a thumb that fills the track, leaves nothing to map.
  if (m.maximum == m.minimum || s == 0 || !std::isfinite(s)) return m.minimum;
  // Truncation here and in the opposite mapping means a round trip can lose a position: at 0.5
  // pixels each, position 1 maps to pixel 14 and back to 0, while pixel 29 gives 30.
  return truncate_to_int((static_cast<double>(pixel) - m.track_start) / s + m.minimum);
}

void draw_polygon(GpGraphics* graphics, std::span<const Gdiplus::PointF> points,
                  std::optional<ARGB> fill, std::optional<ARGB> pen, float pen_width) {
  const INT count = static_cast<INT>(points.size());
  // The fill comes first so that the outline lies on top of it.
  if (fill) {
    GpOwner<GpSolidFill> brush = solid_brush_create(*fill);
    GdipFillPolygon(graphics, brush.get(), points.data(), count, Gdiplus::FillModeAlternate);
  }
  if (pen) {
    GpOwner<GpPen> outline = pen_create(*pen, pen_width);
    GdipDrawPolygon(graphics, outline.get(), points.data(), count);
  }
}

// ---- Operations -------------------------------------------------------------------------------

int ScrollBar::scroll_bar_create(HWND host, int x, int y, int width, int height, int orientation,
                                 COLORREF base_colour, ARGB back_colour, bool visible) {
  element_create(host,
                 make_rectf(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)),
                 ELEMENT_SCROLL_BAR, visible ? 1 : 0, 1, DEFAULT_CURSOR_ID);
  back_colour_ = back_colour;
  base_colour_ = base_colour;
  // A range of 1 to 100 holds until the caller sets another or binds content, which starts at 0.
  // All of this is set before the first drawing, which reads it.
  position_ = 1;
  minimum_ = 1;
  maximum_ = 100;
  aux_step_ = 1;
  line_step_ = 1;
  live_notify_ = 1;
  orientation_ = orientation;
  thumb_length_ = DEFAULT_THUMB_LENGTH;
  // A bar created again after its removal starts with no press of the old life.
  pressed_ = ScrollBarPart::None;
  pointer_.reset();
  if (visible) element_redraw();
  return element_id();
}

// Stores the value as given, neither clamped nor reported to the handler here; scroll_bar_clamp
// brings it into range.
int ScrollBar::scroll_bar_position(std::optional<int> position) {
  if (position) {
    position_ = *position;
    element_redraw();
  }
  return position_;
}

// A new bound neither moves the position nor redraws the bar, and the same goes for the maximum.
int ScrollBar::scroll_bar_minimum(std::optional<int> minimum) {
  if (minimum) minimum_ = *minimum;
  return minimum_;
}

int ScrollBar::scroll_bar_maximum(std::optional<int> maximum) {
  if (maximum) maximum_ = *maximum;
  return maximum_;
}

int ScrollBar::scroll_bar_aux_step(std::optional<int> value) {
  if (value) aux_step_ = *value;
  return aux_step_;
}

int ScrollBar::scroll_bar_line_step(std::optional<int> step) {
  if (step) line_step_ = *step;
  return line_step_;
}

// Dragging tests for any non-zero value, the release only for bit 0. So 0 reports on release, 1
// during the drag, and 2 does both.
int ScrollBar::scroll_bar_live_notify(std::optional<int> flag) {
  if (flag) live_notify_ = *flag;
  return live_notify_;
}

int ScrollBar::scroll_bar_orientation(std::optional<int> orientation) {
  if (orientation) orientation_ = *orientation;
  return orientation_;
}

bool ScrollBar::scroll_bar_bind_content(int window_index, int element_position, int content_length,
                                        bool redraw) {
  if (!element_position_valid(window_index, element_position, true)) return false;
  // The change handler is called with this element, so it is looked up only once the position is
  // known to be valid.
  owner_ = element_at(window_index, element_position);
  minimum_ = 0;
  maximum_ = content_length;
  // This is the track of the last paint, so a bar resized since then is measured by its old
  // length.
  const double track_length = horizontal() ? track_.width : track_.height;
  // Content shorter than the track needs no scrolling: the bar is hidden, and its position and
  // thumb length stay as they were.
  if (content_length - track_length < -TOLERANCE) {
    element_visible(0);
    return true;
  }
  // No content over no track would be 0 / 0: the thumb stays.
  if (content_length <= 0) return true;
  // The thumb takes the share of the track that the track has of the content: a track of 100 over
  // content of 400 gives 25. Below MIN_BOUND_THUMB the previous length stays and no redraw is
  // asked for.
  const double thumb = std::trunc(track_length / content_length * track_length);
  if (thumb >= MIN_BOUND_THUMB) {
    thumb_length_ = static_cast<float>(thumb);
    if (redraw) element_redraw();
  }
  return true;
}

ScrollMapping ScrollBar::mapping() const {
  // Built afresh for each call, from the current range and thumb and the track of the last paint.
  const bool h = horizontal();
  return {minimum_, maximum_, h ? track_.x : track_.y, h ? track_.width : track_.height,
          thumb_length_};
}

int ScrollBar::scroll_bar_position_to_pixel(int position) const {
  return scroll_position_to_pixel(mapping(), position);
}

int ScrollBar::scroll_bar_pixel_to_position(float pixel) const {
  return scroll_pixel_to_position(mapping(), pixel);
}

// Only corrects the stored number; drawing and reporting are left to the caller.
void ScrollBar::scroll_bar_clamp() {
  if (position_ < minimum_)
    position_ = minimum_;
  else if (position_ > maximum_)
    position_ = maximum_;
}

int ScrollBar::scroll_bar_notify_change() {
  // The handler may move or remove the bar, so the message handlers call this last or look the bar
  // up again afterwards.
  return change_handler_ ? change_handler_(owner_, position_) : 0;
}

// ---- Messages -----------------------------------------------------------------------------------

LRESULT ScrollBar::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                              int window_index, int position, RedrawMode mode) {
  switch (message) {
    case WM_MOUSEWHEEL:
      on_wheel(hwnd, wparam, lparam, window_index, position);
      break;
    case WM_TIMER:
      on_timer(hwnd, wparam, window_index, position);
      break;
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      on_paint_or_mouse(hwnd, message, lparam, window_index, position, mode);
      break;
    case ELEMENT_HIDDEN_MESSAGE:
      // Hidden, the bar gets neither ticks nor the release: an arrow press ends here.
      if (pressed_ == ScrollBarPart::FirstArrow || pressed_ == ScrollBarPart::SecondArrow)
        drop_press(window_index);
      break;
    default:  // keys, activation and Ctrl+Tab do nothing of their own
      break;
  }
  return 0;
}

// Returns false only when the position was already at or past the bound, which is how the repeat
// timer learns to stop. From 95 with a line step of 10 and a maximum of 100, the first step gives
// 105, clamped to 100, and returns true; the next returns false.
bool ScrollBar::step(int direction) {
  const bool towards_minimum = direction < 0;
  if (towards_minimum ? position_ <= minimum_ : position_ >= maximum_) {
    position_ = towards_minimum ? minimum_ : maximum_;
    return false;
  }
  position_ = saturate(static_cast<std::int64_t>(position_) +
                       static_cast<std::int64_t>(direction) * line_step_);
  scroll_bar_clamp();
  return true;
}

// Goes through the message path instead of calling paint, so last_message_ becomes WM_PAINT and
// the next mouse message is not taken for a repeat. PAINT_PLAIN keeps the stored pointer, and with
// it the highlight under it.
void ScrollBar::repaint_self(HWND hwnd, int window_index, int position) {
  element_send_message(window_index, position, hwnd, WM_PAINT, 0, PAINT_PLAIN,
                       RedrawMode::Standalone);
}

// One line step per notch, whatever its size; reported even at a bound.
void ScrollBar::on_wheel(HWND hwnd, WPARAM wparam, LPARAM lparam, int window_index,
                         int position) {
  // Wheel messages carry screen coordinates, unlike the other mouse messages, so the window's
  // origin is subtracted.
  if (const WindowRecord* window = window_record(window_index))
    pointer_ = POINT{loword_signed(lparam) - window->screen_rect.left,
                     hiword_signed(lparam) - window->screen_rect.top};
  // The high word of wparam is the signed wheel delta; a positive one, the wheel turned away from
  // the user, moves towards the minimum.
  step(hiword_signed(static_cast<LPARAM>(wparam)) > 0 ? -1 : 1);
  repaint_self(hwnd, window_index, position);
  scroll_bar_notify_change();
}

bool ScrollBar::holds_capture(int window_index, int position) const {
  const SkinWindow* window = window_object(window_index);
  return window && window->captured_position() == position;
}

// Returns the part that was held, so the caller can tell a lost thumb drag from the rest. Only
// arrow presses start the repeat, so a thumb press returns without touching the timers.
ScrollBarPart ScrollBar::drop_press(int window_index) {
  const ScrollBarPart was = pressed_;
  pressed_ = ScrollBarPart::None;
  if (was != ScrollBarPart::FirstArrow && was != ScrollBarPart::SecondArrow) return was;
  // The repeat runs on the bar's own timer, whatever its id is by now.
  element_timers_stop(window_index, element_id());
  return was;
}

void ScrollBar::on_timer(HWND hwnd, WPARAM timer_id, int window_index, int position) {
  const bool arrow =
      pressed_ == ScrollBarPart::FirstArrow || pressed_ == ScrollBarPart::SecondArrow;
  // The release went elsewhere (a modal loop, another capture): no more repeats.
  if (arrow && (!holds_capture(window_index, position) || !window_input().left_button_down())) {
    drop_press(window_index);
    repaint_self(hwnd, window_index, position);
    return;
  }
  // With no arrow held after a paint, the tick belongs to the fade.
  if (last_message_ == WM_PAINT && !arrow) {
    element_fade_tick(fade_alpha_, hwnd, timer_id, window_index, position);
    return;
  }
  if (!arrow) {
    element_timer_stop(hwnd, timer_id);
    return;
  }
  // At the bound the timer ends but the press stays until the release, so the arrow is still drawn
  // as pressed.
  if (!step(pressed_ == ScrollBarPart::FirstArrow ? -1 : 1)) element_timer_stop(hwnd, timer_id);
  repaint_self(hwnd, window_index, position);
  scroll_bar_notify_change();
}

void ScrollBar::on_drag(HWND hwnd, POINT cursor, int window_index, int position) {
  const int along = horizontal() ? cursor.x : cursor.y;
  // The anchor is the distance from the thumb's leading edge to the pointer at the press; taking
  // it off keeps the thumb from jumping. A pointer at 34 with an anchor of 5 asks for the position
  // at pixel 29.
  const int next = scroll_bar_pixel_to_position(static_cast<float>(along - drag_anchor_));
  // Moves too small to change the position cause no repaint and no report.
  if (next == position_) return;
  position_ = next;
  repaint_self(hwnd, window_index, position);
  if (live_notify_ != 0) scroll_bar_notify_change();
}

void ScrollBar::on_paint_or_mouse(HWND hwnd, UINT message, LPARAM lparam, int window_index,
                                  int position, RedrawMode mode) {
  const bool is_paint = message == WM_PAINT;
  const bool captured = holds_capture(window_index, position);

  // A press whose release will not come ends here (not inside another
  // element's chained repaint); a new press ends any old one.
  const bool may_drop = message == WM_MOUSEMOVE || (is_paint && mode == RedrawMode::Standalone);
  ScrollBarPart dropped = ScrollBarPart::None;
  if (pressed_ != ScrollBarPart::None && (message == WM_LBUTTONDOWN || (may_drop && !captured)))
    dropped = drop_press(window_index);
  // A bar that reports only on release would otherwise never tell its owner where a broken-off
  // drag ended. The report waits until the painting below is done.
  const bool report_drop = dropped == ScrollBarPart::Thumb && (live_notify_ & 1) == 0;

  // The place of the message itself, never where the pointer is by now.
  if (!is_paint)
    pointer_ = POINT{loword_signed(lparam), hiword_signed(lparam)};
  else if ((lparam == PAINT_MOUSE_LEFT || lparam == PAINT_NORMAL) && !captured)
    pointer_.reset();  // the pointer has left the bar (or gone onto the window's border)

  // Comes before the filter below, which would drop a move that follows another move.
  if (message == WM_MOUSEMOVE && pressed_ == ScrollBarPart::Thumb && captured) {
    on_drag(hwnd, *pointer_, window_index, position);
    return;
  }
  // Paints pass, but a mouse message equal to the last one is dropped, so a run of moves over the
  // bar paints it once. A disabled bar ignores mouse messages that arrive in Standalone mode.
  const bool filtered =
      !is_paint && ((disabled() != 0 && mode == RedrawMode::Standalone) || message == last_message_);
  if (!filtered) {
    if (message == WM_LBUTTONUP) {
      // The press ends before the paint, which would otherwise still draw the part as held.
      drop_press(window_index);
      if ((live_notify_ & 1) == 0) {
        scroll_bar_notify_change();
        // The handler may have moved or removed the bar.
        window_index = find_window_index(hwnd);
        position = find_element_position(window_index, element_id());
        if (position == 0) return;
      }
    }
    paint(message, window_index, position, mode);
    // Can only be tested after paint, because paint is what sets pressed_ from the pointer's
    // place.
    if (message == WM_LBUTTONDOWN &&
        (pressed_ == ScrollBarPart::FirstArrow || pressed_ == ScrollBarPart::SecondArrow)) {
      // The first step comes with the first tick.
      element_timer_start(window_index, position);
    }
    // Read by the filter above and by on_timer, which runs the fade only after a WM_PAINT.
    last_message_ = message;
  }
  if (report_drop) scroll_bar_notify_change();
}

void ScrollBar::paint(UINT message, int window_index, int position, RedrawMode mode) {
  const SkinWindow* window = window_object(window_index);
  GpGraphics* graphics = window_compose_graphics(window_index);
  if (!window || !graphics || !element_position_valid(window_index, position, true)) return;
  const RectF bounds = element_bounds();
  element_redraw_begin(window_index, position, bounds, fade_alpha_, mode);

  if (back_colour_ != 0) {
    rectf_fill(graphics, bounds, back_colour_);
    draw_styled_rect(graphics, bounds, back_colour_);
  }
  const bool h = horizontal();
  const ScrollBarLayout layout = scroll_bar_layout(bounds, h);
  // Stored before the thumb is placed, since mapping reads it; drags and content binding use it
  // until the next paint.
  track_ = layout.track;
  // 0 selects the window's theme colour, so pure black, which is also 0 as a COLORREF, cannot be a
  // base colour.
  const COLORREF tint = base_colour_ != 0 ? base_colour_ : window->theme_colour();
  rectf_fill(graphics, layout.inner, make_argb(tint, TRACK_ALPHA));
  const COLORREF ink = colour_is_dark(make_argb(tint)) ? LIGHT_INK : DARK_INK;
  const auto under_pointer = [this](const RectF& r) {
    return pointer_ && rectf_contains_point(r, pointer_->x, pointer_->y);
  };

  int first_alpha = 0, second_alpha = 0;
  // At rest both arrow alphas stay 0. Any mouse message or held part lights up the whole bar, and
  // a pressed arrow is drawn more strongly.
  if (message != WM_PAINT || pressed_ != ScrollBarPart::None) {
    rectf_fill(graphics, layout.inner, make_argb(tint, HOT_BODY_ALPHA));
    first_alpha = second_alpha = ARROW_HOT_ALPHA;
    // Only a button press with nothing held can take an arrow, so a part already held keeps the
    // press wherever the pointer goes.
    if (pressed_ == ScrollBarPart::None && message == WM_LBUTTONDOWN) {
      if (under_pointer(layout.first_arrow)) {
        pressed_ = ScrollBarPart::FirstArrow;
        first_alpha = ARROW_PRESSED_ALPHA;
      }
      if (under_pointer(layout.second_arrow)) {
        pressed_ = ScrollBarPart::SecondArrow;
        second_alpha = ARROW_PRESSED_ALPHA;
      }
    } else if (pressed_ == ScrollBarPart::FirstArrow) {
      first_alpha = ARROW_PRESSED_ALPHA;
    } else if (pressed_ == ScrollBarPart::SecondArrow) {
      second_alpha = ARROW_PRESSED_ALPHA;
    }
  }
  rectf_fill(graphics, layout.first_arrow, make_argb(ink, first_alpha));
  rectf_fill(graphics, layout.second_arrow, make_argb(ink, second_alpha));
  const ARGB chevron = make_argb(ink, CHEVRON_ALPHA);
  draw_polygon(graphics, scroll_bar_chevron(layout, h, false), chevron, chevron);
  draw_polygon(graphics, scroll_bar_chevron(layout, h, true), chevron, chevron);

  if (scroll_bar_thumb_fits(layout, h, thumb_length_)) {
    const RectF thumb = scroll_bar_thumb_rect(
        track_, h, static_cast<float>(scroll_bar_position_to_pixel(position_)), thumb_length_);
    bool hot = pressed_ == ScrollBarPart::Thumb;
    // An arrow taken above has already set pressed_, so one press cannot take both an arrow and
    // the thumb.
    if (pressed_ == ScrollBarPart::None && under_pointer(thumb)) {
      if (message == WM_LBUTTONDOWN) {
        pressed_ = ScrollBarPart::Thumb;
        // With the pointer at 34 and the thumb drawn from 29, the anchor is 5.
        drag_anchor_ = truncate_to_int(h ? pointer_->x - thumb.x : pointer_->y - thumb.y);
      }
      hot = true;
    }
    rounded_rect_paint(graphics, thumb, THUMB_CORNER,
                       make_argb(ink, hot ? THUMB_HOT_FILL_ALPHA : THUMB_FILL_ALPHA),
                       make_argb(ink, hot ? THUMB_HOT_OUTLINE_ALPHA : THUMB_OUTLINE_ALPHA), 1.0f);
  }

  // Only a plain paint with nothing held sets the fade back to its start; after a mouse message or
  // during a press the current alpha is passed on.
  if (message == WM_PAINT && pressed_ == ScrollBarPart::None) {
    fade_alpha_ = FADE_START_MID;
    element_redraw_end(window_index, position, bounds, FADE_START_MID, mode);
  } else {
    element_redraw_end(window_index, position, bounds, fade_alpha_, mode, true);
  }
}
