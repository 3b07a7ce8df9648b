#include "toolkit/core/caption_button.h"

int CaptionButton::caption_button_create(HWND hwnd, int x, int y, int width, int height, int kind,
                                         int visible) {
  kind_ = kind;
  element_create(hwnd,
                 {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                  static_cast<float>(height)},
                 ELEMENT_CAPTION_BUTTON, visible, 1);
  if (visible != 0 && element_id() != 0) element_redraw();
  return element_id();
}

LRESULT CaptionButton::on_message(HWND, UINT, WPARAM, LPARAM, int, int, RedrawMode) { return 0; }
