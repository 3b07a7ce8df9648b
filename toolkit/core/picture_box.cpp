#include "toolkit/core/picture_box.h"

int PictureBox::picture_create(HWND hwnd, int x, int y, int width, int height,
                               const ByteSet& image_bytes, int animated, int /*zero_delays_to_ten*/,
                               int border, int visible) {
  image_.image_load_from_bytes(image_bytes);
  animated_ = animated;
  border_ = border;
  element_create(hwnd,
                 {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                  static_cast<float>(height)},
                 ELEMENT_PICTURE, visible, 1);
  if (visible != 0) element_redraw();
  return element_id();
}

LRESULT PictureBox::on_message(HWND, UINT message, WPARAM, LPARAM, int, int, RedrawMode) {
  if (message == WM_DESTROY) image_.image_release();
  return 0;
}
