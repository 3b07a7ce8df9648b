// PictureBox: an element that shows one image stretched over its rectangle,
// with an optional border, and can play the frames of a multi-frame image on
// its element timer. Every skinned window keeps an empty one over its caption
// icon, so that clicks and the system menu have an element to land on.
#pragma once

#include <windows.h>

#include <optional>

#include "host/array.h"
#include "toolkit/core/draw.h"
#include "toolkit/core/element.h"
#include "toolkit/core/image.h"

class PictureBox : public Element {
 public:
  // Loads the image (an empty byte set gives an empty picture), registers the
  // picture (ElementType 4, focusable) and, when visible, draws it. With
  // zero_delays_to_ten, frame delays of 0 become 10 hundredths. Returns its
  // element id, 0 when hwnd has no SkinWindow.
  int picture_create(HWND hwnd, int x, int y, int width, int height, const ByteSet& image_bytes,
                     int animated = 0, int zero_delays_to_ten = 0, BorderStyle border = BORDER_NONE,
                     int visible = 1);
  // The same with the icon's image (its per-pixel alpha kept); never animated.
  int picture_create_from_icon(HWND hwnd, int x, int y, int width, int height, HICON icon,
                               BorderStyle border = BORDER_NONE, int visible = 1);
  // A given value restarts at frame 0 (clearing it also lets the next paint
  // draw again) and redraws. Returns the flag. A running frame timer stops at
  // its next tick.
  int picture_animated(std::optional<int> value = std::nullopt);
  // Replaces the image; the frame index, the started flag and the delays of an
  // image without delays stay. Redraws unless told not to.
  void picture_set_image(const ByteSet& image_bytes, bool redraw = true);
  // Draws the current frame into the bounds and, for a multi-frame image,
  // arms the element timer with that frame's delay; then moves to the next
  // frame. Nothing is drawn for a hidden picture, but the frame still advances.
  void picture_draw_frame(int window_index, int position, const RectF& bounds, RedrawMode mode);

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  Image& image() { return image_; }
  int frame_index() const { return frame_index_; }
  // Frames that play: 0 for a still image (at most one frame, or no delays).
  int frame_count() const { return frame_count_; }
  const Array<int>& frame_delays() const { return frame_delays_; }
  // The interval the frame timer was last armed with, in milliseconds; 0
  // while no frame timer runs.
  int frame_interval() const { return frame_interval_; }

 private:
  void read_frames(bool keep_delays);
  void stop_timer(HWND hwnd, UINT_PTR timer_id);

  Image image_;
  int animated_ = 0;
  BorderStyle border_ = BORDER_NONE;
  int frame_index_ = 0;
  int frame_count_ = 0;
  int started_ = 0;
  Array<int> frame_delays_;  // hundredths of a second, one per frame
  int frame_interval_ = 0;
};
