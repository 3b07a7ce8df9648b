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

// The font an element class uses: the default font when none of face, size
// and style is given, else a font of its own (face default: the default
// font's family, size 12, style 0), which `owned` then holds.
GpFont* element_font_choose(const std::optional<Text>& face, const std::optional<float>& size,
                            const std::optional<int>& style, GpOwner<GpFont>& owned);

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

class PushButton : public Element {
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
  GpFont* font() const { return font_; }
  int fade_alpha() const { return fade_alpha_; }

 private:
  void paint(UINT message, HWND hwnd, int window_index, int position, RedrawMode mode);

  UINT last_message_ = 0;  // repeat filter
  Text caption_;
  GpFont* font_ = nullptr;
  GpOwner<GpFont> own_font_;
  TextEffect text_effect_ = TEXT_EFFECT_NONE;
  int fade_alpha_ = 0;
  ARGB text_colour_ = PUSH_BUTTON_TEXT_COLOUR;
  int rounded_ = 0;
};
