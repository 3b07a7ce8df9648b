/*
 * Shows an image in an element and plays its frames by re-arming a timer after each one. Loading
 * fills the image, then read_frames decides whether it can play, and frame_count_ above 0 records
 * that answer for all later steps. Paint and timer messages both end in picture_draw_frame, which
 * draws the current frame, sets the wait for the next and advances the index. The animated flag is
 * checked only in on_message, so the timer of a picture switched off ends at its next tick.
 */
#include "toolkit/core/picture_box.h"

#include <algorithm>
#include <climits>

#include "toolkit/core/element_redraw.h"

namespace {

constexpr int MS_PER_DELAY_UNIT = 10;  // delays count hundredths of a second
// In the same hundredths as the delays, so a replaced 0 becomes 10 * 10 = 100 ms.
constexpr int ZERO_DELAY_REPLACEMENT = 10;
constexpr int FULL_ALPHA = 255;
// The largest delay whose product with 10 still fits an int: 214748364 becomes 2147483640.
constexpr int MAX_DELAY = INT_MAX / MS_PER_DELAY_UNIT;

RectF int_rect(int x, int y, int width, int height) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
          static_cast<float>(height)};
}

}  // namespace

int PictureBox::picture_create(HWND hwnd, int x, int y, int width, int height,
                               const ByteSet& image_bytes, int animated, int zero_delays_to_ten,
                               BorderStyle border, int visible) {
  image_.image_load_from_bytes(image_bytes);
  animated_ = animated;
  border_ = border;
  element_create(hwnd, int_rect(x, y, width, height), ELEMENT_PICTURE, visible, 1);
  frame_delays_.clear();
  read_frames(false);
  // Must follow read_frames, which fills the list. Changing values doesn't alter its length, so
  // frame_count_ stays right.
  if (zero_delays_to_ten != 0)
    for (int& delay : frame_delays_)
      if (delay == 0) delay = ZERO_DELAY_REPLACEMENT;
  if (visible != 0) element_redraw();
  return element_id();
}

int PictureBox::picture_create_from_icon(HWND hwnd, int x, int y, int width, int height, HICON icon,
                                         BorderStyle border, int visible) {
  image_.image_from_icon(icon);
  animated_ = 0;
  border_ = border;
  element_create(hwnd, int_rect(x, y, width, height), ELEMENT_PICTURE, visible, 1);
  frame_delays_.clear();
  // A count of 0 makes picture_draw_frame skip frame selection and the timer.
  frame_count_ = 0;
  if (visible != 0) element_redraw();
  return element_id();
}

// A picture plays only with more than one frame and a delay for each: GDI+
// counts a still PNG as 0 frames on Windows and 1 under Wine, and a frame
// without a delay has no interval to wait.
void PictureBox::read_frames(bool keep_delays) {
  // Read into a local list so that an image without delays can leave the old list in place when
  // keep_delays is set. Those old delays never make it play, because has_delays is then false.
  Array<int> delays;
  const bool has_delays = image_.image_frame_delays(delays);
  if (has_delays)
    frame_delays_ = std::move(delays);
  else if (!keep_delays)
    frame_delays_.clear();
  const int count = image_.image_frame_count();
  // Five frames with four delays give 0, and so does one frame with one delay; five with five give
  // 5. This guarantees a delay for every index picture_draw_frame uses.
  frame_count_ = count > 1 && has_delays && frame_delays_.size() >= count ? count : 0;
}

int PictureBox::picture_animated(std::optional<int> value) {
  if (value) {
    frame_index_ = 0;
    animated_ = *value;
    if (*value == 0) started_ = 0;
    element_redraw();
  }
  return animated_;
}

void PictureBox::picture_set_image(const ByteSet& image_bytes, bool redraw) {
  image_.image_load_from_bytes(image_bytes);
  read_frames(true);
  if (redraw) element_redraw();
}

LRESULT PictureBox::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM, int window_index,
                               int position, RedrawMode mode) {
  switch (message) {
    case WM_DESTROY:
      // The removal kills every timer of the element, a still multi-frame one's too.
      stop_timer(hwnd, element_timer_id(window_index, position));
      if (animated_ != 0) {
        frame_index_ = 0;
        frame_count_ = 0;
        animated_ = 0;
        started_ = 0;
      }
      image_.image_release();
      break;
    case WM_TIMER:
      // A tick for a picture that does not (or no longer) play stops its timer.
      if (animated_ != 0 && frame_count_ > 0)
        picture_draw_frame(window_index, position, element_record(window_index, position)->bounds,
                           mode);
      else
        stop_timer(hwnd, wparam);
      break;
    case WM_PAINT:
      // A playing picture draws its first frame on its first paint; the timer
      // draws the others.
      if (animated_ != 0) {
        // The first paint draws frame 0 and arms the timer. Later paints skip this, since another
        // draw would advance the index and make playback jump ahead.
        if (started_ == 0) {
          picture_draw_frame(window_index, position, element_record(window_index, position)->bounds,
                             mode);
          started_ = 1;
        }
      } else {
        // picture_draw_frame advances the index after each draw, so it is reset here to keep a
        // still picture on its first frame. If the image has several frames, that draw also arms
        // the timer, and the next tick stops it.
        frame_index_ = 0;
        picture_draw_frame(window_index, position, element_record(window_index, position)->bounds,
                           mode);
      }
      break;
    default:
      break;
  }
  return 0;
}

void PictureBox::stop_timer(HWND hwnd, UINT_PTR timer_id) {
  element_timer_stop(hwnd, timer_id);
  frame_interval_ = 0;
}

void PictureBox::picture_draw_frame(int window_index, int position, const RectF& bounds,
                                    RedrawMode mode) {
  if (element_visible() != 0) {
    // With three frames the indices run 0, 1, 2, and 3 wraps to 0. With a count of 0 every index
    // wraps to 0.
    if (frame_index_ >= frame_count_) frame_index_ = 0;
    element_redraw_begin(window_index, position, bounds, 0, mode);
    if (frame_count_ > 0) image_.image_select_frame(frame_index_);
    GpGraphics* graphics = window_compose_graphics(window_index);
    draw_image_in_rect(graphics, image_.image_get_handle(), bounds);
    if (border_ != BORDER_NONE) draw_styled_rect(graphics, bounds, border_);
    if (frame_count_ == 0) {
      element_redraw_end(window_index, position, bounds, 0, mode, true);
    } else {
      // Shown below at full alpha, never faded in.
      element_redraw_end(window_index, position, bounds, 0, mode, false, true);
      // The timer is armed through the element's own window index and a position looked up by id,
      // not through the arguments; 0 means the element was not found, so no timer starts.
      const int own_window = element_window_index();
      const int own_position = find_element_position(own_window, element_id());
      if (own_position != 0) {
        // The list is 1-based while frame_index_ is 0-based. For frame 0 with a first delay of 7,
        // the interval is 7 * 10 = 70 ms. The clamp turns negative delays into 0 and keeps the
        // product from overflowing.
        frame_interval_ =
            std::clamp(frame_delays_[frame_index_ + 1], 0, MAX_DELAY) * MS_PER_DELAY_UNIT;
        element_timer_start(own_window, own_position, frame_interval_);
        // The redraw end above was told not to present, so a standalone draw shows its rectangle
        // here; a chained draw leaves that to its caller.
        if (mode == RedrawMode::Standalone) element_present_rect(own_window, bounds, FULL_ALPHA);
      }
    }
  }
  ++frame_index_;
}
