/*
 * Fills a rectangle with an optional frame, an optional gradient and text, and manages the font
 * made for that text. label_create copies the options into the fields and settles the font before
 * it registers the element, so a paint finds everything ready. Apart from the auto-contrast flag,
 * setters store a value and ask for a redraw; the drawing happens when on_message gets WM_PAINT
 * and paint reads the fields back. An own font is freed on re-creation, on WM_DESTROY and in the
 * destructor, each time through release_font.
 */
#include "toolkit/elements/label.h"

#include <utility>

#include "toolkit/core/element_redraw.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/window_table.h"

namespace {

constexpr float TEXT_INSET = 2;  // the text rectangle is the bounds less 2 px on each side
constexpr COLORREF CONTRAST_ON_DARK = RGB(255, 255, 255);
constexpr COLORREF CONTRAST_ON_LIGHT = RGB(0, 0, 0);
constexpr ARGB TRANSPARENT_BLACK = 0;

// A wrapper is needed because GdipDeleteFont returns a status and FontRelease returns nothing.
void delete_font(GpFont* font) { GdipDeleteFont(font); }

FontRelease font_release = delete_font;

// The unset value has the same bits as opaque white, so 0xFFFFFFFF is drawn as 0, while 0xFEFFFFFF
// passes unchanged.
ARGB drawn_colour(ARGB colour) { return colour == LABEL_COLOUR_UNSET ? TRANSPARENT_BLACK : colour; }

}  // namespace

// The release is shared by all labels and looked up when a font is freed, so a swap also applies
// to fonts made earlier.
void label_set_font_release(FontRelease release) { font_release = release ? release : delete_font; }

Label::~Label() { release_font(); }

GpFont* Label::font() const { return own_font_ ? own_font_ : default_font(); }

void Label::release_font() {
  gdiplus_owned_drop(own_font_);
  // The field is nulled as the font is handed over, so WM_DESTROY followed by the destructor frees
  // it once.
  if (own_font_) font_release(std::exchange(own_font_, nullptr));
}

int Label::label_create(HWND hwnd, const Text& text, int x, int y, int width, int height,
                        const LabelOptions& options) {
  text_ = text;
  text_colour_ = options.text_colour.value_or(LABEL_DEFAULT_TEXT_COLOUR);
  gradient_mode_ = options.gradient_mode.value_or(NO_GRADIENT);
  gradient_colour1_ = options.gradient_colour1.value_or(LABEL_COLOUR_UNSET);
  gradient_colour2_ = options.gradient_colour2.value_or(LABEL_COLOUR_UNSET);
  alignment_ = options.alignment.value_or(TEXT_ALIGN_NEAR_MIDDLE);
  format_flags_ = options.format_flags.value_or(LABEL_DEFAULT_FORMAT_FLAGS);
  trimming_ = options.trimming.value_or(0);
  hotkey_prefix_ = options.hotkey_prefix.value_or(0);
  effect_ = options.effect.value_or(TEXT_EFFECT_NONE);
  border_ = options.border.value_or(BORDER_NONE);
  const int visible = options.visible.value_or(1);

  // A label object can be created again for another window; without this the earlier font would
  // leak or outlive its options.
  release_font();
  // One given value is enough to make a font. A size of 16 alone gives the default font's family
  // at 16 with style 0.
  if (options.font_name || options.size || options.style) {
    own_font_ = create_font(options.font_name.value_or(font_family_name(default_font())),
                            options.size.value_or(DEFAULT_FONT_SIZE), options.style.value_or(0));
    gdiplus_owned_add(own_font_);
  }

  element_create(hwnd,
                 {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                  static_cast<float>(height)},
                 ELEMENT_LABEL, visible, 0);
  if (visible != 0) element_redraw();
  return element_id();
}

template <typename T>
T Label::store_and_redraw(T& field, std::optional<T> value) {
  // An absent value makes this a plain read with no redraw.
  if (value) {
    field = std::move(*value);
    element_redraw();
  }
  return field;
}

Text Label::label_text(std::optional<Text> text) {
  return store_and_redraw(text_, std::move(text));
}

void Label::label_set_text_colour(ARGB colour) {
  text_colour_ = colour;
  element_redraw();
}

int Label::label_auto_contrast(std::optional<int> flag) {
  if (flag) auto_contrast_ = *flag;
  return auto_contrast_;
}

ARGB Label::label_gradient_colour1(std::optional<ARGB> colour) {
  return store_and_redraw(gradient_colour1_, colour);
}

ARGB Label::label_gradient_colour2(std::optional<ARGB> colour) {
  return store_and_redraw(gradient_colour2_, colour);
}

int Label::label_gradient_mode(std::optional<int> mode) {
  return store_and_redraw(gradient_mode_, mode);
}

// WM_DESTROY frees the font with the window although the object may live on; font() then falls
// back to the default font.
LRESULT Label::on_message(HWND, UINT message, WPARAM, LPARAM, int window_index, int position,
                          RedrawMode mode) {
  if (message == WM_PAINT)
    paint(window_index, position, mode);
  else if (message == WM_DESTROY)
    release_font();
  return 0;
}

void Label::paint(int window_index, int position, RedrawMode mode) {
  const ElementRecord* record = element_record(window_index, position);
  // Leaving here, before element_redraw_begin, keeps the begin and end calls paired.
  if (!record) return;
  const RectF bounds = record->bounds;
  element_redraw_begin(window_index, position, bounds, 0, mode);
  GpGraphics* graphics = window_compose_graphics(window_index);
  if (border_ != BORDER_NONE) draw_styled_rect(graphics, bounds, border_);
  // The background comes after the border and may cover it.
  if (gradient_mode_ != NO_GRADIENT)
    fill_gradient_rect(graphics, bounds, drawn_colour(gradient_colour1_),
                       drawn_colour(gradient_colour2_), gradient_mode_);
  if (!text_.empty()) {
    // Bounds of 100 x 30 at (10, 10) give a text rectangle of 96 x 26 at (12, 12).
    const RectF text_rect{bounds.x + TEXT_INSET, bounds.y + TEXT_INSET,
                          bounds.width - 2 * TEXT_INSET, bounds.height - 2 * TEXT_INSET};
    if (auto_contrast_ != 0) {
      const bool dark = rect_background_is_dark(window_background_dc(window_index), text_rect);
      // Only the alpha of the old colour survives: the default alpha 230 gives 0xE6FFFFFF on dark
      // and 0xE6000000 on light. The result is stored in the field, so text_colour() reports it,
      // and clearing the flag later does not bring the earlier colour back.
      text_colour_ = colour_with_alpha(make_argb(dark ? CONTRAST_ON_DARK : CONTRAST_ON_LIGHT),
                                       static_cast<int>(text_colour_ >> 24));
    }
    text_paint(text_rect, graphics, text_, font(), text_colour_, alignment_, trimming_,
               hotkey_prefix_, format_flags_, effect_);
  }
  // A label never fades in: a standalone redraw presents at once.
  element_redraw_end(window_index, position, bounds, 0, mode, true);
}
