/*
 * Runs a caption button from the messages its window passes to on_message. Paint and mouse
 * messages can lead to paint, which copies the cell for a state from the skin strip between
 * element_redraw_begin and element_redraw_end, while ACTIVATE_MESSAGE leads to activate, which
 * posts a command to the window. Two fields carry over between messages: last_message_ filters
 * repeated mouse messages, and fade_alpha_ is handed from a paint to the timer ticks and the next
 * paint.
 */
#include "toolkit/core/caption_button.h"

#include "toolkit/core/element_redraw.h"
#include "toolkit/core/image.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/startup.h"

namespace {

constexpr float CELL_TOP = 2;
constexpr float CELL_HEIGHT = 19;
constexpr int RESTORE_CELLS = 0;  // the row the maximise kind uses while zoomed

// Left edges of the normal, hover and pressed cells in the caption strip.
struct CellRow {
  int kind;
  int normal, hover, pressed;
};
// Neighbouring cells are one pixel apart: close cells are 39 wide at steps of 40, the others 28
// wide at steps of 29.
constexpr CellRow CELL_ROWS[] = {
    {CAPTION_BUTTON_CLOSE, 0, 40, 80},
    {CAPTION_BUTTON_MAXIMISE, 120, 149, 178},
    {RESTORE_CELLS, 207, 236, 265},
    {CAPTION_BUTTON_MINIMISE, 294, 323, 352},
    {32, 381, 410, 439},
    {64, 468, 497, 526},
    {128, 555, 584, 613},
    {256, 642, 671, 700},
};

}  // namespace

int CaptionButton::caption_button_create(HWND hwnd, int x, int y, int width, int height, int kind,
                                         int visible) {
  // Set before the redraw, since cell picks its row by this value.
  kind_ = kind;
  element_create(hwnd,
                 {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                  static_cast<float>(height)},
                 ELEMENT_CAPTION_BUTTON, visible, 1);
  if (visible != 0 && element_id() != 0) element_redraw();
  return element_id();
}

// Every message but the input of a disabled button is kept as the last one,
// so that anything between two moves lets the second draw again.
LRESULT CaptionButton::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM,
                                  int window_index, int position, RedrawMode mode) {
  switch (message) {
    case WM_PAINT:
      paint(hwnd, window_index, position, mode, State::Normal);
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDOWN:
      if (disabled() != 0) return 0;
      on_mouse(hwnd, message, window_index, position, mode);
      break;
    case WM_TIMER:
      element_fade_tick(fade_alpha_, hwnd, wparam, window_index, position);
      break;
    case ACTIVATE_MESSAGE:
      if (disabled() == 0) activate(hwnd);
      break;
    default:
      break;
  }
  // Stored after on_mouse has compared it with the new message; stored earlier, every mouse
  // message would count as a repeat.
  last_message_ = message;
  return 0;
}

// A repeated message draws nothing; nor do moves and the release while the
// button holds the capture, so the pressed cell stays.
void CaptionButton::on_mouse(HWND hwnd, UINT message, int window_index, int position,
                             RedrawMode mode) {
  if (last_message_ == message) return;
  if (message == WM_LBUTTONDOWN) {
    paint(hwnd, window_index, position, mode, State::Pressed);
    return;
  }
  const SkinWindow* window = window_object(window_index);
  if (window && window->captured_position() == position) return;
  paint(hwnd, window_index, position, mode, State::Hover);
}

void CaptionButton::paint(HWND hwnd, int window_index, int position, RedrawMode mode,
                          State state) {
  if (!element_position_valid(window_index, position, true)) return;
  const RectF bounds = element_bounds();
  // Begin gets the fade value as it stood before this paint; the new start value is set only after
  // the drawing.
  element_redraw_begin(window_index, position, bounds, fade_alpha_, mode);
  const RectF source = cell(IsZoomed(hwnd) != FALSE, state);
  const Image* skin = caption_skin();
  // Without a skin or a cell only the image is skipped, so begin is still matched by its end.
  if (skin && source.width > 0)
    draw_image_in_rect(window_compose_graphics(window_index), skin->image_get_handle(), bounds,
                       source);
  fade_alpha_ = state == State::Pressed ? FADE_START_MID : FADE_START_LOW;
  element_redraw_end(window_index, position, bounds, 0, mode);
}

// A zoomed maximise button in hover uses the RESTORE_CELLS row and yields (236, 2, 28, 19); a
// pressed close button yields (80, 2, 39, 19).
RectF CaptionButton::cell(bool zoomed, State state) const {
  const int row_kind = kind_ == CAPTION_BUTTON_MAXIMISE && zoomed ? RESTORE_CELLS : kind_;
  for (const CellRow& row : CELL_ROWS) {
    if (row.kind != row_kind) continue;
    const int x = state == State::Normal ? row.normal : state == State::Hover ? row.hover
                                                                              : row.pressed;
    const int width = kind_ == CAPTION_BUTTON_CLOSE ? CLOSE_BUTTON_WIDTH : CAPTION_BUTTON_WIDTH;
    return {static_cast<float>(x), CELL_TOP, static_cast<float>(width), CELL_HEIGHT};
  }
  return {};
}

// Posting does not wait for the window to handle the command, which matters for WM_CLOSE, as that
// may end the window this button belongs to.
void CaptionButton::activate(HWND hwnd) const {
  switch (kind_) {
    case CAPTION_BUTTON_CLOSE:
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
      break;
    case CAPTION_BUTTON_MAXIMISE:
      // The zoom state is read on activation, so the same button both maximises and restores.
      PostMessageA(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
      break;
    case CAPTION_BUTTON_MINIMISE:
      if (!IsIconic(hwnd)) PostMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    default:
      break;
  }
}
