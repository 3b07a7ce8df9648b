// PushButton: a translucent skinned push button with a centred one-line
// caption whose "&" marks the access key. It raises no event of its own: the
// window's input dispatch activates it and calls the window's activation
// callback. Also the access-key registration that option buttons share.
#pragma once

#include <windows.h>

#include <optional>

#include "host/text.h"
#include "toolkit/core/colour.h"
#include "toolkit/core/element.h"
#include "toolkit/core/gdiplus.h"
#include "toolkit/core/text_paint.h"

// PushButtonState: the look chosen for one paint.
enum class PushButtonState : int { Disabled = -1, Normal = 0, Hot = 1, Pressed = 2, Focused = 3 };

// The five layers of a face, in drawing order.
struct ButtonFace {
  ARGB fill;
  ARGB gradient_top;
  ARGB gradient_bottom;
  ARGB outer_border;
  ARGB inner_border;
};
ButtonFace push_button_face(PushButtonState state);

inline constexpr ARGB PUSH_BUTTON_TEXT_COLOUR = make_argb(RGB(0, 0, 0), 210);
inline constexpr ARGB PUSH_BUTTON_DISABLED_TEXT_COLOUR = make_argb(RGB(0, 0, 0), 90);

// The optional arguments of push_button_create; an omitted one takes its default.
struct PushButtonOptions {
  std::optional<ARGB> text_colour;  // black at alpha 210
  std::optional<Text> font_name;    // with size or style: the default font's family
  std::optional<float> font_size;   // 12
  std::optional<int> font_style;    // 0
  std::optional<TextEffect> text_effect;
  std::optional<int> rounded;  // the window's frame style is not square
  std::optional<int> visible;  // 1
};

// Registers the access key that the first "&" of the caption marks (the byte
// after it, as a signed byte; an "&" at the end gives 0, which removes the
// key). A caption without "&" removes the element's key and gives false.
// True when the window accepted a registration; false for a zero window or id.
bool register_access_key(HWND hwnd, int element_id, const Text& caption);

// Draws a face into the graphics: fill, gradient, borders (rounded or
// square) and the caption, centred, "&" underlining the access key. A
// rounded face clips its fill to the rounded shape within the clip in force.
void push_button_draw_face(GpGraphics* graphics, const RectF& bounds, PushButtonState state,
                           const Text& caption, GpFont* font, ARGB text_colour, TextEffect effect,
                           bool rounded);

// What push buttons and option buttons share: the font, the repeat filter of
// their mouse messages and the fade-in after a redraw of their own.
class ButtonElement : public Element {
 public:
  GpFont* font() const { return font_; }
  int fade_alpha() const { return fade_alpha_; }

 protected:
  // The default font when none of face, size and style is given; else a
  // font of its own (face default: the default font's family, size 12,
  // style 0), freed on WM_DESTROY.
  void choose_font(const std::optional<Text>& face, const std::optional<float>& size,
                   const std::optional<int>& style);
  // WM_DESTROY frees the button's own font and WM_TIMER steps the fade-in;
  // false for any other message.
  bool on_font_or_fade_message(HWND hwnd, UINT message, WPARAM wparam, int window_index,
                               int position);
  // True when a mouse message draws nothing: a disabled button's standalone
  // one, the same message again, or a move while the button holds the capture.
  bool mouse_message_filtered(UINT message, int window_index, int position, RedrawMode mode) const;
  // The handle of the window the button is in; null before it is created.
  HWND host_window() const;
  void reset_state() {
    last_message_ = 0;
    fade_alpha_ = 0;
  }

  UINT last_message_ = 0;  // repeat filter
  int fade_alpha_ = 0;
  GpFont* font_ = nullptr;

 private:
  GpOwner<GpFont> own_font_;
};

class PushButton : public ButtonElement {
 public:
  // Registers the button (ElementType 2, focusable), its access key and,
  // when visible, draws it. Returns its element id (0 when hwnd has no
  // SkinWindow); does nothing for a button already created.
  int push_button_create(HWND hwnd, const Text& caption, int x, int y, int width, int height,
                         const PushButtonOptions& options = {});
  // With a caption: replaces it, registers its access key again and redraws.
  // Returns a copy of the caption in force.
  Text push_button_text(std::optional<Text> caption = std::nullopt);

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  bool rounded() const { return rounded_ != 0; }

 private:
  void paint(UINT message, int window_index, int position, RedrawMode mode);

  Text caption_;
  TextEffect text_effect_ = TEXT_EFFECT_NONE;
  ARGB text_colour_ = PUSH_BUTTON_TEXT_COLOUR;
  int rounded_ = 0;
};
