// The buttons of a skinned window's caption strip (close, maximise or
// restore, minimise and four further kinds), created by the window itself.
#pragma once

#include <windows.h>

#include "toolkit/core/element.h"

// CaptionButtonKind: the CaptionFlags bit of the button.
inline constexpr int CAPTION_BUTTON_CLOSE = 4;
inline constexpr int CAPTION_BUTTON_MAXIMISE = 8;
inline constexpr int CAPTION_BUTTON_MINIMISE = 16;
inline constexpr int CLOSE_BUTTON_WIDTH = 39;
inline constexpr int CAPTION_BUTTON_WIDTH = 28;
inline constexpr int CAPTION_BUTTON_HEIGHT = 19;

class CaptionButton : public Element {
 public:
  // Registers the button (ElementType 1, focusable) and, when visible, redraws
  // it. It draws nothing yet and takes no message.
  // Returns its element id, 0 when hwnd has no SkinWindow.
  int caption_button_create(HWND hwnd, int x, int y, int width, int height, int kind,
                            int visible = 1);
  int caption_button_kind() const { return kind_; }

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

 private:
  int kind_ = 0;
};
