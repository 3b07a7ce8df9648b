// The buttons of a skinned window's caption strip (close, maximise or
// restore, minimise and four further kinds), created by the window itself.
// Each draws one cell of the caption skin strip by its kind and state, fades
// in after each redraw and, activated, posts its window command.
#pragma once

#include <windows.h>

#include "toolkit/core/element.h"

// CaptionButtonKind: the CaptionFlags bit of the button. 32, 64, 128 and 256
// are further buttons that are drawn and do nothing.
inline constexpr int CAPTION_BUTTON_CLOSE = 4;
inline constexpr int CAPTION_BUTTON_MAXIMISE = 8;
inline constexpr int CAPTION_BUTTON_MINIMISE = 16;
inline constexpr int CLOSE_BUTTON_WIDTH = 39;
inline constexpr int CAPTION_BUTTON_WIDTH = 28;
inline constexpr int CAPTION_BUTTON_HEIGHT = 19;

class CaptionButton : public Element {
 public:
  // Registers the button (ElementType 1, focusable) and, when visible, draws it.
  // Returns its element id, 0 when hwnd has no SkinWindow.
  int caption_button_create(HWND hwnd, int x, int y, int width, int height, int kind,
                            int visible = 1);
  int caption_button_kind() const { return kind_; }

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

 private:
  enum class State { Normal, Hover, Pressed };

  void paint(HWND hwnd, int window_index, int position, RedrawMode mode, State state);
  void on_mouse(HWND hwnd, UINT message, int window_index, int position, RedrawMode mode);
  void activate(HWND hwnd) const;
  // The cell of the caption skin strip (skin pixels); empty for a kind
  // without cells. While the window is maximised the maximise kind shows
  // its restore cells.
  RectF cell(bool zoomed, State state) const;

  UINT last_message_ = 0;  // repeat filter
  int fade_alpha_ = 0;
  int kind_ = 0;
};
