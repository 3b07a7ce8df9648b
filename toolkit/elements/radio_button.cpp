/*
 * Draws option buttons from one shared skin and keeps the buttons of a group exclusive. Activation
 * runs on_activate, which sends GROUP_UNCHECK_MESSAGE to the window's other option buttons and
 * then checks this one; a receiver compares group and id in on_message and unchecks itself. Both
 * sides show the change through repaint_checked, which sends WM_PAINT to the element, so the
 * drawing itself stays in paint. Font, fade and the repeat filter come from ButtonElement.
 */
#include "toolkit/elements/radio_button.h"

#include <vector>

#include "resources/embedded.h"
#include "toolkit/core/element_redraw.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/startup.h"
#include "toolkit/elements/push_button.h"

namespace {

constexpr float MARK_INSET = 2;
constexpr float CAPTION_LEFT = 20;
constexpr float CAPTION_TOP = 2;
constexpr float CAPTION_NARROWER = 22;
constexpr float CAPTION_LOWER = 4;
constexpr int CAPTION_HOTKEY_PREFIX = 1;  // "&" underlines the next character

// Left edges of the skin's cells.
constexpr float CELL_UNCHECKED = 0;
// The cells stand RADIO_MARK_SIZE apart (0, 17, 34, 51), so a change of that size must be made
// here as well.
constexpr float CELL_UNCHECKED_HOT = 17;
constexpr float CELL_CHECKED = 34;
constexpr float CELL_CHECKED_HOT = 51;

}  // namespace

Image& radio_button_skin() {
  // One image serves all option buttons. It is empty until radio_button_create loads it.
  static Image skin;
  return skin;
}

RectF radio_button_mark_rect(const RectF& bounds, TextAlignment alignment) {
  // Relies on the numeric order of the alignments: those up to TEXT_ALIGN_FAR are the top row.
  // Centred in a height of 25, the mark starts (25 - 17) / 2 = 4 px down.
  const float y = alignment <= TEXT_ALIGN_FAR ? bounds.y + MARK_INSET
                                              : bounds.y + (bounds.height - RADIO_MARK_SIZE) / 2;
  return make_rectf(bounds.x + MARK_INSET, y, RADIO_MARK_SIZE, RADIO_MARK_SIZE);
}

RectF radio_button_caption_rect(const RectF& bounds) {
  RectF rect = bounds;
  // Bounds of 100 x 20 at (0, 0) give 78 x 16 at (20, 2). The mark ends at x = 19, so the caption
  // starts one pixel after it and stops 2 px before the right edge.
  rectf_offset(rect, CAPTION_LEFT, CAPTION_TOP, -CAPTION_NARROWER, -CAPTION_LOWER);
  return rect;
}

int RadioButton::radio_button_create(HWND hwnd, const Text& caption, int x, int y, int width,
                                     int height, const RadioButtonOptions& options) {
  if (element_id() != 0) return element_id();
  Image& skin = radio_button_skin();
  // Loaded while there is no handle yet; later buttons find the image ready.
  if (!skin.image_get_handle())
    skin.image_load_from_bytes(embedded_png(EmbeddedPng::RadioButtonSkin));
  choose_font(options.font_name, options.font_size, options.font_style);
  // Taken as given: a button created checked does not tell the others of its group.
  checked_ = options.checked.value_or(0);
  // With the window handle as default, the buttons of a window created without a group number form
  // one group.
  group_ = options.group.value_or(reinterpret_cast<LONG_PTR>(hwnd));
  caption_ = caption;
  text_colour_ = options.text_colour.value_or(RADIO_BUTTON_TEXT_COLOUR);
  background_ = options.background.value_or(0);
  text_alignment_ = options.text_alignment.value_or(TEXT_ALIGN_NEAR_MIDDLE);
  text_effect_ = options.text_effect.value_or(TEXT_EFFECT_NONE);
  border_ = options.border.value_or(BORDER_NONE);
  reset_state();
  const int visible = options.visible.value_or(1);
  element_create(hwnd,
                 make_rectf(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)),
                 ELEMENT_RADIO_BUTTON, visible, 1);
  if (element_id() == 0) return 0;
  register_access_key(host_window(), element_id(), caption_);
  if (visible != 0) element_redraw();
  return element_id();
}

Text RadioButton::radio_button_text(std::optional<Text> text) {
  if (text) {
    caption_ = std::move(*text);
    register_access_key(host_window(), element_id(), caption_);
    element_redraw();
  }
  return caption_;
}

int RadioButton::radio_button_checked(std::optional<int> value) {
  if (value && *value != checked_) {
    checked_ = *value;
    element_redraw();
  }
  return checked_;
}

void RadioButton::radio_button_set_text_colour(ARGB colour) {
  text_colour_ = colour;
  element_redraw();
}

LRESULT RadioButton::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                int window_index, int position, RedrawMode mode) {
  if (on_font_or_fade_message(hwnd, message, wparam, window_index, position)) return 0;
  switch (message) {
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      paint(message, window_index, position, mode);
      break;
    case ACTIVATE_MESSAGE:
      on_activate(hwnd, window_index, position);
      break;
    case GROUP_UNCHECK_MESSAGE:
      // The id test keeps a sender from unchecking itself, and the checked_ test saves a repaint
      // for buttons that are already unchecked.
      if (lparam == group_ && static_cast<int>(wparam) != element_id() && checked_ != 0) {
        checked_ = 0;
        repaint_checked(hwnd, window_index);
      }
      break;
    default:
      break;
  }
  return 0;
}

// Every other visible, live option button of the window hears of it; those
// of the same group uncheck themselves.
void RadioButton::on_activate(HWND hwnd, int window_index, int position) {
  // Activating the checked button changes nothing, so a user cannot clear a group by clicking its
  // checked button again.
  if (disabled() != 0 || checked_ != 0) return;
  // Ids are collected before anything is sent, because positions may shift while the messages are
  // handled. The loop below looks up window and position afresh for each id and skips one that is
  // gone.
  std::vector<int> others;
  for (int p = 1; p <= element_count(window_index); ++p) {
    const ElementRecord* record = element_record(window_index, p);
    if (p != position && record->type == ELEMENT_RADIO_BUTTON) others.push_back(record->id);
  }
  for (const int id : others) {
    const int index = find_window_index(hwnd);
    const int at = find_element_position(index, id);
    if (at != 0)
      element_send_message(index, at, hwnd, GROUP_UNCHECK_MESSAGE,
                           static_cast<WPARAM>(element_id()), group_, RedrawMode::Standalone);
  }
  checked_ = 1;
  repaint_checked(hwnd, find_window_index(hwnd));
}

void RadioButton::repaint_checked(HWND hwnd, int window_index) {
  const int position = find_element_position(window_index, element_id());
  const ElementRecord* record = element_record(window_index, position);
  // A hidden button keeps its new checked_ value and shows it at its next paint.
  if (!record || record->visible == 0) return;
  element_send_message(window_index, position, hwnd, WM_PAINT, 0, PAINT_NORMAL,
                       RedrawMode::Standalone);
}

void RadioButton::paint(UINT message, int window_index, int position, RedrawMode mode) {
  if (mouse_message_filtered(message, window_index, position, mode)) return;
  // Mouse messages take the hot cells and WM_PAINT the plain ones: a checked button under the
  // mouse uses the cell at 51, after a WM_PAINT the one at 34.
  const bool mouse = message != WM_PAINT;
  const ElementRecord* record = element_record(window_index, position);
  if (!record) return;
  const RectF bounds = record->bounds;
  GpGraphics* graphics = window_compose_graphics(window_index);

  element_redraw_begin(window_index, position, bounds, fade_alpha_, mode);
  if (background_ != 0) rectf_fill(graphics, bounds, background_);
  const float cell = checked_ != 0 ? (mouse ? CELL_CHECKED_HOT : CELL_CHECKED)
                                   : (mouse ? CELL_UNCHECKED_HOT : CELL_UNCHECKED);
  // Always at 17 x 17, whatever resolution the skin's file claims.
  draw_image_in_rect(graphics, radio_button_skin().image_get_handle(),
                     radio_button_mark_rect(bounds, text_alignment_),
                     make_rectf(cell, 0, RADIO_MARK_SIZE, RADIO_MARK_SIZE));
  text_paint(radio_button_caption_rect(bounds), graphics, caption_, font_, text_colour_,
             text_alignment_, 0, CAPTION_HOTKEY_PREFIX, 0, text_effect_);
  if (border_ != BORDER_NONE) draw_styled_rect(graphics, bounds, border_);
  // Set between the begin and end calls, which take the old and the new fade value. Unlike a push
  // button, an option button starts from the same value for paint and mouse messages.
  fade_alpha_ = FADE_START_MID;
  element_redraw_end(window_index, position, bounds, fade_alpha_, mode);
  last_message_ = message;
}
