// An element that shows one image stretched over its rectangle; every
// skinned window keeps an empty one over its caption icon.
#pragma once

#include <windows.h>

#include "host/array.h"
#include "toolkit/core/element.h"
#include "toolkit/core/image.h"

class PictureBox : public Element {
 public:
  // Loads the image, registers the picture (ElementType 4, focusable) and,
  // when visible, redraws it. Returns its element id, 0 when hwnd has no
  // SkinWindow. It draws nothing yet; WM_DESTROY releases the image.
  int picture_create(HWND hwnd, int x, int y, int width, int height, const ByteSet& image_bytes,
                     int animated = 0, int zero_delays_to_ten = 0, int border = 0, int visible = 1);

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  Image& image() { return image_; }

 private:
  Image image_;
  int animated_ = 0;
  int border_ = 0;
};
