// Label: static text in a rectangle of a skinned window, with its own font,
// colour, alignment and string-format options, an optional gradient
// background and frame, and a text colour that can follow the darkness of
// what lies behind it. It takes no focus and ignores the mouse and the keys.
#pragma once

#include <windows.h>

#include <optional>

#include "host/text.h"
#include "toolkit/core/element.h"
#include "toolkit/core/gdiplus.h"
#include "toolkit/core/text_paint.h"

// A gradient colour of this value is unset and drawn as transparent black.
inline constexpr ARGB LABEL_COLOUR_UNSET = 0xFFFFFFFF;
inline constexpr ARGB LABEL_DEFAULT_TEXT_COLOUR = make_argb(RGB(0, 0, 0), 230);
inline constexpr int LABEL_DEFAULT_FORMAT_FLAGS = 4096;  // StringFormatFlagsNoWrap
inline constexpr int LABEL_WRAP_FORMAT_FLAGS = 2048;     // the message box's wrapping text

// What label_create is given; an omitted value takes its default.
struct LabelOptions {
  std::optional<ARGB> text_colour;         // LABEL_DEFAULT_TEXT_COLOUR
  std::optional<int> gradient_mode;        // NO_GRADIENT
  std::optional<ARGB> gradient_colour1;    // LABEL_COLOUR_UNSET
  std::optional<ARGB> gradient_colour2;    // LABEL_COLOUR_UNSET
  std::optional<Text> font_name;           // the family of the default font
  std::optional<float> size;               // 12 pixels
  std::optional<int> style;                // regular
  std::optional<TextAlignment> alignment;  // TEXT_ALIGN_NEAR_MIDDLE
  std::optional<int> format_flags;         // LABEL_DEFAULT_FORMAT_FLAGS
  std::optional<int> trimming;             // none
  std::optional<int> hotkey_prefix;        // none
  std::optional<TextEffect> effect;        // TEXT_EFFECT_NONE
  std::optional<BorderStyle> border;       // BORDER_NONE
  std::optional<int> visible;              // 1
};

// Where a label's own font goes when the label frees it. Tests swap in their own.
using FontRelease = void (*)(GpFont* font);
// Null restores GdipDeleteFont.
void label_set_font_release(FontRelease release);

class Label : public Element {
 public:
  Label() = default;
  ~Label() override;

  // Registers the label (ElementType 3, not focusable) and, when visible,
  // draws it. When a font name, size or style is given the label makes and
  // owns a font; otherwise it uses the default font. Returns its element id,
  // 0 when hwnd has no SkinWindow.
  int label_create(HWND hwnd, const Text& text, int x, int y, int width, int height,
                   const LabelOptions& options = {});

  // A given text replaces the label's copy and redraws; returns a copy of the text.
  Text label_text(std::optional<Text> text = std::nullopt);
  // Replaces the text colour and redraws.
  void label_set_text_colour(ARGB colour);
  // Sets the flag when given (no redraw: the next paint applies it); returns it.
  int label_auto_contrast(std::optional<int> flag = std::nullopt);
  // Each sets its field when given, then redraws; each returns the field.
  ARGB label_gradient_colour1(std::optional<ARGB> colour = std::nullopt);
  ARGB label_gradient_colour2(std::optional<ARGB> colour = std::nullopt);
  int label_gradient_mode(std::optional<int> mode = std::nullopt);

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  ARGB text_colour() const { return text_colour_; }
  // The font the text is drawn with: its own or the default font.
  GpFont* font() const;
  bool owns_font() const { return own_font_ != nullptr; }

 private:
  void paint(int window_index, int position, RedrawMode mode);
  void release_font();
  // Stores a given value in the field and redraws; returns the field.
  template <typename T>
  T store_and_redraw(T& field, std::optional<T> value);

  Text text_;
  GpFont* own_font_ = nullptr;  // freed through the font release
  TextAlignment alignment_ = TEXT_ALIGN_NEAR_MIDDLE;
  int format_flags_ = LABEL_DEFAULT_FORMAT_FLAGS;
  int trimming_ = 0;
  int hotkey_prefix_ = 0;
  ARGB text_colour_ = LABEL_DEFAULT_TEXT_COLOUR;
  int gradient_mode_ = NO_GRADIENT;
  ARGB gradient_colour1_ = LABEL_COLOUR_UNSET;
  ARGB gradient_colour2_ = LABEL_COLOUR_UNSET;
  TextEffect effect_ = TEXT_EFFECT_NONE;
  BorderStyle border_ = BORDER_NONE;
  int auto_contrast_ = 0;
};
