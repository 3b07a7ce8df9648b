/*
 * Paints push buttons and supplies what option buttons share with them: the choice of font, the
 * filter for repeated mouse messages, the fade timer and the access key. A message enters
 * on_message, where the font and fade step may take it; paint and mouse messages go on to paint.
 * That method picks a look, draws the face between element_redraw_begin and element_redraw_end,
 * and stores the message in last_message_ for the filter to compare with the next one. The access
 * key is registered under the element id, so the element must be created first.
 */
#include "toolkit/elements/push_button.h"

#include "toolkit/core/element_redraw.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/window_frame.h"

namespace {

constexpr float CLIP_CORNER = 3;
constexpr float OUTER_CORNER = 7;
constexpr float INNER_CORNER = 6;
constexpr int CAPTION_TRIMMING = 3;         // ellipsis at a character
constexpr int CAPTION_HOTKEY_PREFIX = 1;    // "&" underlines the next character
constexpr int CAPTION_FORMAT_FLAGS = 4096;  // no wrapping

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF GREY = RGB(96, 96, 96);
constexpr COLORREF SKY = RGB(0, 136, 255);
constexpr COLORREF DEEP_SKY = RGB(0, 96, 192);

struct FaceRow {
  PushButtonState state;
  ButtonFace face;
};
// A colour with alpha 0 draws nothing, so the disabled face has no visible gradient and the
// pressed one fades out towards the bottom.
constexpr FaceRow FACE_TABLE[] = {
    {PushButtonState::Disabled,
     {make_argb(GREY, 60), make_argb(BLACK, 0), make_argb(BLACK, 0), make_argb(BLACK, 50),
      make_argb(WHITE, 40)}},
    {PushButtonState::Normal,
     {make_argb(WHITE, 170), make_argb(WHITE, 180), make_argb(BLACK, 60), make_argb(BLACK, 80),
      make_argb(WHITE, 60)}},
    {PushButtonState::Hot,
     {make_argb(WHITE, 170), make_argb(WHITE, 180), make_argb(SKY, 110), make_argb(DEEP_SKY, 110),
      make_argb(WHITE, 30)}},
    {PushButtonState::Pressed,
     {make_argb(WHITE, 170), make_argb(BLACK, 60), make_argb(WHITE, 0), make_argb(BLACK, 80),
      make_argb(WHITE, 60)}},
    {PushButtonState::Focused,
     {make_argb(WHITE, 170), make_argb(WHITE, 180), make_argb(SKY, 90), make_argb(DEEP_SKY, 110),
      make_argb(WHITE, 60)}},
};

bool is_mouse_message(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
}

}  // namespace

ButtonFace push_button_face(PushButtonState state) {
  for (const FaceRow& row : FACE_TABLE)
    if (row.state == state) return row.face;
  // A state without a row gets the normal look. The index relies on Normal being the second row,
  // so a row put before it changes this fallback.
  return FACE_TABLE[1].face;
}

// ---- ButtonElement -----------------------------------------------------------------------------

void ButtonElement::choose_font(const std::optional<Text>& face, const std::optional<float>& size,
                                const std::optional<int>& style) {
  // own_font_ owns and font_ only points, either at the default font or at own_font_. With just a
  // size of 16 given, the new font takes the default font's family and style 0.
  own_font_.reset();
  font_ = default_font();
  if (!face && !size && !style) return;
  const Text name = face ? *face : font_family_name(default_font());
  own_font_.reset(create_font(name, size.value_or(DEFAULT_FONT_SIZE), style.value_or(0)));
  font_ = own_font_.get();
}

bool ButtonElement::on_font_or_fade_message(HWND hwnd, UINT message, WPARAM wparam,
                                            int window_index, int position) {
  if (message == WM_DESTROY) {
    own_font_.reset();
    // Back to the default font, so that font_ does not point at the font just freed.
    font_ = default_font();
    return true;
  }
  if (message == WM_TIMER) {
    element_fade_tick(fade_alpha_, hwnd, wparam, window_index, position);
    return true;
  }
  return false;
}

bool ButtonElement::mouse_message_filtered(UINT message, int window_index, int position,
                                           RedrawMode mode) const {
  if (!is_mouse_message(message)) return false;
  if (disabled() != 0 && mode == RedrawMode::Standalone) return true;
  // paint stores the message it drew last, so a run of WM_MOUSEMOVE draws the hot look once. After
  // a WM_PAINT the stored message differs and the next move draws again.
  if (message == last_message_) return true;
  const SkinWindow* window = window_object(window_index);
  // While the button holds the capture, a move would put the hot look over the pressed one.
  return message == WM_MOUSEMOVE && window && window->captured_position() == position;
}

HWND ButtonElement::host_window() const {
  const WindowRecord* record = window_record(element_window_index());
  return record ? record->hwnd : nullptr;
}

bool register_access_key(HWND hwnd, int element_id, const Text& caption) {
  if (!hwnd || element_id == 0) return false;
  const std::string& bytes = caption.str();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '&') {
      // "&Save" sends 83, the code of "S". The byte is taken as signed, so 0xE9 goes out as -23.
      const int key = i + 1 < bytes.size() ? static_cast<signed char>(bytes[i + 1]) : 0;
      return SendMessageA(hwnd, REGISTER_ACCESS_KEY_MESSAGE, static_cast<WPARAM>(element_id),
                          static_cast<LPARAM>(key)) == 1;
    }
    // A trail byte is never taken for an "&".
    if (IsDBCSLeadByte(byte) && i + 1 < bytes.size()) ++i;
  }
  // No access key any more: one an earlier caption registered goes.
  SendMessageA(hwnd, REGISTER_ACCESS_KEY_MESSAGE, static_cast<WPARAM>(element_id), 0);
  return false;
}

void push_button_draw_face(GpGraphics* graphics, const RectF& bounds, PushButtonState state,
                           const Text& caption, GpFont* font, ARGB text_colour, TextEffect effect,
                           bool rounded) {
  const ButtonFace face = push_button_face(state);
  // One pixel in on each side: bounds of 100 x 30 at (10, 10) give 98 x 28 at (11, 11). The inner
  // border follows this rectangle, the outer one the bounds.
  const RectF inner = make_rectf(bounds.x + 1, bounds.y + 1, bounds.width - 2, bounds.height - 2);
  RectF caption_rect = inner;
  ARGB caption_colour = text_colour;
  if (state == PushButtonState::Disabled) caption_colour = PUSH_BUTTON_DISABLED_TEXT_COLOUR;
  // The pressed caption moves one pixel right and down and keeps its size, which makes the face
  // look pushed in.
  if (state == PushButtonState::Pressed) rectf_offset(caption_rect, 1, 1, 0, 0);
  {
    // The fill stays inside the rounded shape and inside whatever clip the
    // caller has set (a partial repaint's rectangle).
    SavedClip saved(graphics);
    GpOwner<GpPath> shape;
    if (rounded) {
      shape = round_rect_clip_path(inner, static_cast<int>(CLIP_CORNER));
      graphics_set_clip_path(graphics, shape.get(), Gdiplus::CombineModeIntersect);
    }
    rectf_fill(graphics, bounds, face.fill);
    fill_gradient_rect(graphics, bounds, face.gradient_top, face.gradient_bottom);
  }
  if (rounded) {
    rounded_rect_paint(graphics, bounds, OUTER_CORNER, std::nullopt, face.outer_border);
    rounded_rect_paint(graphics, inner, INNER_CORNER, std::nullopt, face.inner_border);
  } else {
    draw_styled_rect(graphics, bounds, BORDER_SINGLE, face.outer_border);
    draw_styled_rect(graphics, inner, BORDER_SINGLE, face.inner_border);
  }
  text_paint(caption_rect, graphics, caption, font, caption_colour, TEXT_ALIGN_CENTRE_MIDDLE,
             CAPTION_TRIMMING, CAPTION_HOTKEY_PREFIX, CAPTION_FORMAT_FLAGS, effect);
}

// ---- PushButton ------------------------------------------------------------------------------

int PushButton::push_button_create(HWND hwnd, const Text& caption, int x, int y, int width,
                                   int height, const PushButtonOptions& options) {
  if (element_id() != 0) return element_id();
  choose_font(options.font_name, options.font_size, options.font_style);
  text_colour_ = options.text_colour.value_or(PUSH_BUTTON_TEXT_COLOUR);
  text_effect_ = options.text_effect.value_or(TEXT_EFFECT_NONE);
  caption_ = caption;
  // Clears the repeat filter, so that the first mouse message is not taken for a repeat.
  reset_state();
  const int visible = options.visible.value_or(1);
  element_create(hwnd,
                 make_rectf(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)),
                 ELEMENT_PUSH_BUTTON, visible, 1);
  if (element_id() == 0) return 0;
  // Must follow element_create: with an element id of 0 register_access_key returns without
  // sending anything.
  register_access_key(host_window(), element_id(), caption_);
  const SkinWindow* window = window_object(element_window_index());
  // An omitted option follows the window's frame style, where 0 means square corners. A nonzero
  // value is stored as 1.
  const int rounded = options.rounded.value_or(window ? window->frame_style() : FRAME_DEFAULT);
  rounded_ = rounded != 0 ? 1 : 0;
  if (visible != 0) element_redraw();
  return element_id();
}

Text PushButton::push_button_text(std::optional<Text> caption) {
  // An empty Text is still a caption: it replaces the old one and, having no "&", removes the
  // access key. Only an omitted argument leaves the caption alone.
  if (caption) {
    caption_ = std::move(*caption);
    register_access_key(host_window(), element_id(), caption_);
    element_redraw();
  }
  return caption_;
}

LRESULT PushButton::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM, int window_index,
                               int position, RedrawMode mode) {
  if (on_font_or_fade_message(hwnd, message, wparam, window_index, position)) return 0;
  // paint relies on this test: a message that is neither a paint nor a move ends in its pressed
  // branch.
  if (message == WM_PAINT || is_mouse_message(message))
    paint(message, window_index, position, mode);
  return 0;
}

void PushButton::paint(UINT message, int window_index, int position, RedrawMode mode) {
  if (mouse_message_filtered(message, window_index, position, mode)) return;
  const ElementRecord* record = element_record(window_index, position);
  if (!record) return;
  const RectF bounds = record->bounds;

  PushButtonState state = PushButtonState::Normal;
  int fade = FADE_START_HIGH;
  // Being disabled outranks the message, so focus and mouse do not change the look.
  if (disabled() != 0) {
    state = PushButtonState::Disabled;
  } else if (message == WM_PAINT) {
    state = element_has_focus() ? PushButtonState::Focused : PushButtonState::Normal;
  } else if (message == WM_MOUSEMOVE) {
    state = PushButtonState::Hot;
    fade = FADE_START_MID;
  } else {
    // Left are button down and button up; both draw the pressed look.
    state = PushButtonState::Pressed;
  }

  element_redraw_begin(window_index, position, bounds, fade_alpha_, mode);
  push_button_draw_face(window_compose_graphics(window_index), bounds, state, caption_, font_,
                        text_colour_, text_effect_, rounded_ != 0);
  // The begin call above takes the fade value left by the last draw and the end call below takes
  // the new start, so this assignment must stay between them.
  fade_alpha_ = fade;
  element_redraw_end(window_index, position, bounds, fade_alpha_, mode);
  // Stored only after drawing: a message that was filtered, or that found no record, does not
  // count as seen.
  last_message_ = message;
}
