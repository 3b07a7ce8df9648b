// RadioButton: an option button, a 17 x 17 round mark from the option-button
// skin with a caption beside it. Option buttons of one window that share a
// group number are exclusive: the one activated becomes checked and tells
// the others of its group to uncheck themselves.
#pragma once

#include <windows.h>

#include <optional>

#include "host/text.h"
#include "toolkit/core/colour.h"
#include "toolkit/core/draw.h"
#include "toolkit/core/element.h"
#include "toolkit/core/gdiplus.h"
#include "toolkit/core/image.h"
#include "toolkit/core/text_paint.h"
#include "toolkit/elements/push_button.h"

inline constexpr int RADIO_MARK_SIZE = 17;
inline constexpr ARGB RADIO_BUTTON_TEXT_COLOUR = make_argb(RGB(0, 0, 0), 210);

// The optional arguments of radio_button_create; an omitted one takes its default.
struct RadioButtonOptions {
  std::optional<int> checked;                   // 0
  std::optional<LONG_PTR> group;                // the window handle's value
  std::optional<ARGB> text_colour;              // black at alpha 210
  std::optional<ARGB> background;               // 0: none
  std::optional<Text> font_name;                // with size or style: the default font's family
  std::optional<float> font_size;               // 12
  std::optional<int> font_style;                // 0
  std::optional<TextAlignment> text_alignment;  // 3
  std::optional<TextEffect> text_effect;        // 0
  std::optional<BorderStyle> border;            // 0: none
  std::optional<int> visible;                   // 1
};

// The 68 x 17 skin of four cells (unchecked, unchecked hot, checked, checked
// hot), loaded by the first radio_button_create.
Image& radio_button_skin();

// Where the mark stands in the bounds: 2 px in from the left and the top
// for alignments 0 to 2, centred vertically for 3 and up.
RectF radio_button_mark_rect(const RectF& bounds, TextAlignment alignment);
// The caption's rectangle: the bounds moved by (+20, +2), 22 px narrower and 4 px lower.
RectF radio_button_caption_rect(const RectF& bounds);

class RadioButton : public ButtonElement {
 public:
  // Registers the option button (ElementType 11, focusable), its access key
  // and, when visible, draws it. Returns its element id (0 when hwnd has no
  // SkinWindow); does nothing for a button already created.
  int radio_button_create(HWND hwnd, const Text& caption, int x, int y, int width, int height,
                          const RadioButtonOptions& options = {});
  // With a text: replaces the caption, registers its access key again and
  // redraws. Returns a copy of the caption in force.
  Text radio_button_text(std::optional<Text> text = std::nullopt);
  // With a value that differs: stores it and redraws (the group is not told).
  int radio_button_checked(std::optional<int> value = std::nullopt);
  void radio_button_set_text_colour(ARGB colour);

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  LONG_PTR group() const { return group_; }

 private:
  void paint(UINT message, int window_index, int position, RedrawMode mode);
  void on_activate(HWND hwnd, int window_index, int position);
  void repaint_checked(HWND hwnd, int window_index);

  LONG_PTR group_ = 0;
  Text caption_;
  TextAlignment text_alignment_ = TEXT_ALIGN_NEAR_MIDDLE;
  ARGB text_colour_ = RADIO_BUTTON_TEXT_COLOUR;
  ARGB background_ = 0;
  TextEffect text_effect_ = TEXT_EFFECT_NONE;
  BorderStyle border_ = BORDER_NONE;
  int checked_ = 0;
};
