/*
 * A text box that hands keys and mouse positions to model_ and draws the text, selection and
 * blinking caret the model describes. edit_measure sets text_bounds_, line_height_ and caret_y_,
 * and the drawing code relies on them, so text must be measured before it is drawn. The box is
 * painted into the window's compose buffer, while the caret is drawn over the finished picture. A
 * press or a paint with focus starts the caret timer; losing focus, being disabled or being
 * destroyed stops it. The model counts characters and GDI+ counts UTF-16 units, and wide_layout
 * translates between them.
 */
#include "toolkit/elements/edit_box.h"

#include <cmath>

#include "host/clipboard.h"
#include "toolkit/core/element_redraw.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/window_mouse.h"

namespace {

constexpr float TEXT_INSET = 2;
constexpr int CURSOR_IBEAM = 32513;  // IDC_IBEAM
// GDI+ leaves trailing spaces out of a width unless told otherwise, and the caret would then stand
// still after a typed space.
constexpr int MEASURING_FLAGS = FORMAT_FLAG_MEASURE_TRAILING_SPACES | FORMAT_FLAG_NO_WRAP;

bool mouse_message(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
}

// The low word must be read as signed: while the mouse is captured the pointer can be left of the
// window, and 0xFFFB means -5, not 65531.
float message_x(LPARAM lparam) { return static_cast<float>(loword_signed(lparam)); }

}  // namespace

// ---- Text as GDI+ sees it ----------------------------------------------------------------------

WideText wide_layout(const Text& text, LeadByteRule rule) {
  // Converts one character at a time to record where each begins: character i covers the units
  // from starts[i] up to starts[i + 1]. A one-byte letter followed by a two-byte character is
  // three bytes, yet gives two units and starts of 0, 1, 2.
  WideText wide;
  const std::string& s = text.str();
  for (std::size_t at = 0; at < s.size();) {
    const int size = char_size_at(s, at, rule);
    wide.starts.push_back(static_cast<int>(wide.units.size()));
    WCHAR units[2] = {};
    const int made = MultiByteToWideChar(CP_ACP, 0, s.data() + at, size, units, 2);
    // A character that cannot be converted still takes one unit, so the later characters keep
    // their numbers.
    if (made <= 0)
      wide.units.push_back(L'?');
    else
      wide.units.append(units, made);
    at += size;
  }
  // The closing entry gives the last character an end; empty text has this entry alone.
  wide.starts.push_back(static_cast<int>(wide.units.size()));
  return wide;
}

// Both first and count are in UTF-16 units, not characters. The bounds are written on success
// alone, so on false the caller still has its old values.
bool measure_char_range(GpGraphics* graphics, const std::wstring& text, GpFont* font,
                        GpStringFormat* format, const RectF& layout, int first, int count,
                        RectF& bounds) {
  const int length = static_cast<int>(text.size());
  if (!graphics || !format || first < 0 || count < 0 || first + count > length) return false;
  const Gdiplus::CharacterRange range(first, count);
  // The range is stored in the format object itself, so each call replaces the one set before.
  if (GdipSetStringFormatMeasurableCharacterRanges(format, 1, &range) != Gdiplus::Ok) return false;
  GpOwner<GpRegion> region;
  if (GdipCreateRegion(region.out()) != Gdiplus::Ok) return false;
  const Gdiplus::RectF area(layout.x, layout.y, layout.width, layout.height);
  GpRegion* regions[] = {region.get()};
  if (GdipMeasureCharacterRanges(graphics, text.c_str(), length, font, area, format, 1,
                                 regions) != Gdiplus::Ok)
    return false;
  Gdiplus::RectF box;
  if (GdipGetRegionBounds(region.get(), graphics, &box) != Gdiplus::Ok) return false;
  bounds = {box.X, box.Y, box.Width, box.Height};
  return true;
}

// ---- Creation and properties --------------------------------------------------------------------

int EditBox::edit_box_create(HWND hwnd, const Text& text, int x, int y, int width, int height,
                             const EditBoxOptions& options) {
  // One given option is enough for a font of the box's own; the others fall back to the defaults.
  // own_font_ holds that font, while font_ merely points at it or at the shared default font,
  // which the box must not delete.
  if (options.font_name || options.font_size || options.font_style) {
    own_font_.reset(create_font(options.font_name.value_or(font_family_name(default_font())),
                                options.font_size.value_or(DEFAULT_FONT_SIZE),
                                options.font_style.value_or(0)));
    font_ = own_font_.get();
  } else {
    own_font_.reset();
    font_ = default_font();
  }
  text_format_.text_format_create_typographic();
  text_format_.text_format_set_flags(options.wrap != 0 ? 0 : FORMAT_FLAG_NO_WRAP);
  text_format_.text_format_set_trimming(0);
  text_format_.text_format_set_align(0);
  caret_pen_ = pen_create(EDIT_CARET_COLOUR, 1);
  text_brush_ = solid_brush_create(options.text_colour);
  background_ = options.background;
  border_ = options.border;
  model_.set_input_mode(options.input_mode);
  password_char_ = options.password_char;

  const RectF bounds{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height)};
  // The text area lies two units inside the box on each side: a 100 x 20 box at (10, 10) gets a 96
  // x 16 area at (12, 12).
  text_rect_ = bounds;
  rectf_offset(text_rect_, TEXT_INSET, TEXT_INSET, -2 * TEXT_INSET, -2 * TEXT_INSET);
  model_.set_text_rect(text_rect_.x, text_rect_.width);
  // Must come before set_text: measuring and drawing find the window and the element record
  // through what is set up here.
  element_create(hwnd, bounds, ELEMENT_EDIT_BOX, options.visible, 1, CURSOR_IBEAM);
  line_height_ = caret_y_ = 0;
  // Measures, puts the caret at the left edge and draws a visible box.
  model_.set_text(text);
  return element_id();
}

Text EditBox::edit_box_text(const std::optional<Text>& text) {
  if (text) {
    // Cleared first so that no height from the old text remains if the new text cannot be
    // measured.
    line_height_ = caret_y_ = 0;
    model_.set_text(*text);
  }
  return model_.text();
}

void EditBox::edit_box_set_text_colour(ARGB colour) {
  text_brush_ = solid_brush_create(colour);
  edit_redraw();
}

InputMode EditBox::edit_box_input_mode(std::optional<InputMode> mode) {
  if (mode) model_.set_input_mode(*mode);
  return model_.input_mode();
}

int EditBox::edit_box_max_length(std::optional<int> bytes) {
  if (bytes) model_.set_max_length(*bytes);
  return model_.max_length();
}

int EditBox::edit_box_hit_test(LPARAM lparam) { return model_.hit_test(message_x(lparam)); }

// ---- Messages ------------------------------------------------------------------------------------

LRESULT EditBox::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                            int window_index, int position, RedrawMode mode) {
  // edit_redraw reads mode_ when the model asks for a redraw during a message. Putting the outer
  // value back keeps a nested message from changing the mode of the one around it.
  const RedrawMode outer = mode_;
  mode_ = mode;
  switch (message) {
    case WM_DESTROY:
      on_destroy(hwnd, window_index, position);
      break;
    case WM_CHAR:
      model_.on_char(static_cast<unsigned>(wparam), lparam == FORWARDED_KEY_MARK);
      break;
    case WM_TIMER:
      on_blink(hwnd, wparam, window_index, position);
      break;
    case WM_LBUTTONDBLCLK:
      double_click_ = true;
      break;
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      on_paint_or_mouse(hwnd, message, wparam, lparam, window_index, position, mode);
      break;
    default:
      break;
  }
  mode_ = outer;
  return 0;
}

// Every position comes from the message itself: a press handled late acts
// where the user pressed, not where the pointer is now.
void EditBox::on_paint_or_mouse(HWND hwnd, UINT message, WPARAM, LPARAM lparam,
                                int window_index, int position, RedrawMode mode) {
  // A disabled box ignores the mouse but is still painted.
  if (mouse_message(message) && disabled() != 0) return;
  const SkinWindow* window = window_object(window_index);
  // While the box holds the capture, each move extends the drag. It returns before the test for
  // repeated messages below, which would otherwise drop every move after the first. With
  // caret_enabled_ off, edit_box_draw_caret does nothing during the drag.
  if (message == WM_MOUSEMOVE && window && window->captured_position() == position) {
    caret_enabled_ = false;
    model_.drag(message_x(lparam));
    last_message_ = message;
    return;
  }
  if (message != WM_PAINT && message == last_message_) return;
  caret_enabled_ = true;
  switch (message) {
    case WM_PAINT:
      on_paint(hwnd, lparam, window_index, position, mode);
      break;
    case WM_LBUTTONDOWN:
      double_click_ = false;
      // The model moves the caret first, so that it is then drawn at the pressed place.
      model_.press(message_x(lparam));
      caret_timer_running_ = caret_enabled_ = true;
      edit_box_draw_caret(window_index, true);
      // Odd counts show the caret. Starting at 1 with the caret visible, the next tick makes 2 and
      // hides it, so it stays up for one full interval.
      blink_counter_ = 1;
      element_timer_start(window_index, position, CARET_BLINK_MS);
      break;
    case WM_LBUTTONUP:
      model_.release(message_x(lparam), double_click_);
      break;
    default:
      break;
  }
  last_message_ = message;
}

void EditBox::on_paint(HWND hwnd, LPARAM cause, int window_index, int position, RedrawMode mode) {
  // Hover repaints (normal, mouse left) leave the box as it is.
  if (cause == PAINT_PLAIN || cause == PAINT_FOCUS_LOST) edit_box_draw(window_index, position, mode);
  // Comes after the box is drawn, so the caret lies on top. This branch leaves
  // caret_timer_running_ alone; the first tick sets it.
  if (focused(window_index, position) && !caret_timer_running_) {
    edit_box_draw_caret(window_index, true);
    element_timer_start(window_index, position, CARET_BLINK_MS);
  }
  if (cause == PAINT_FOCUS_LOST) {
    // The caret must be hidden before caret_enabled_ is cleared, since edit_box_draw_caret ignores
    // both showing and hiding once it is off.
    edit_box_draw_caret(window_index, false);
    caret_enabled_ = caret_timer_running_ = false;
    element_timer_stop(hwnd, element_timer_id(window_index, position));
    // Half a character typed here must not pair with a byte typed elsewhere.
    model_.drop_pending_lead();
  }
}

void EditBox::on_blink(HWND hwnd, WPARAM timer_id, int window_index, int position) {
  // The timer ends itself here when the focus has moved on or the box was disabled without a
  // focus-lost paint.
  if (!focused(window_index, position) || disabled() != 0) {
    blink_counter_ = 0;
    element_timer_stop(hwnd, timer_id);
    caret_timer_running_ = false;
    model_.drop_pending_lead();
    return;
  }
  ++blink_counter_;
  edit_box_draw_caret(window_index, blink_counter_ % 2 == 1);
  caret_timer_running_ = true;
}

void EditBox::on_destroy(HWND hwnd, int window_index, int position) {
  // The timer id is worked out from the window index and position, so this needs both to be still
  // valid.
  element_timer_stop(hwnd, element_timer_id(window_index, position));
  caret_timer_running_ = caret_enabled_ = false;
  blink_counter_ = 0;
  own_font_.reset();
  // font_ may point at the font just released, so it must not outlive it.
  font_ = nullptr;
  caret_pen_.reset();
  text_brush_.reset();
  model_.clear();
  line_height_ = caret_y_ = 0;
  text_format_.text_format_delete();
}

bool EditBox::focused(int window_index, int position) const {
  const SkinWindow* window = window_object(window_index);
  return window && window->focused_position() == position;
}

// Looked up by id each time, because adding or removing other elements shifts positions.
int EditBox::current_position() const {
  return find_element_position(element_window_index(), element_id());
}

// ---- Measuring -----------------------------------------------------------------------------------

void EditBox::apply_measuring_settings() {
  // Measuring and drawing both set these same values; if they differed, the caret and selection
  // would not line up with the glyphs. Hotkey prefix 0 makes an ampersand an ordinary character.
  text_format_.text_format_set_flags(MEASURING_FLAGS);
  text_format_.text_format_set_trimming(0);
  text_format_.text_format_set_align(0);
  text_format_.text_format_set_hotkey_prefix(0);
}

// Returns the width, or nothing when the text is empty, there is no graphics or measuring fails.
// The caret's top is worked out in each case.
std::optional<float> EditBox::edit_measure(const Text& text) {
  GpGraphics* graphics = window_compose_graphics(element_window_index());
  std::optional<float> width;
  if (graphics) {
    apply_measuring_settings();
    if (!text.empty()) {
      const WideText wide = wide_layout(text, model_.lead_rule());
      RectF bounds;
      if (measure_text(graphics, wide.units.c_str(), font_, text_format_.text_format_handle(),
                       {}, bounds)) {
        text_bounds_ = bounds;
        line_height_ = bounds.height;
        width = bounds.width;
      }
    } else {
      // Empty text has no bounds to take a height from, so the font's height gives the caret its
      // length.
      float height = 0;
      if (GdipGetFontHeight(font_, graphics, &height) == Gdiplus::Ok) line_height_ = height;
    }
  }
  caret_y_ = text_rect_.y + (text_rect_.height - line_height_ + 1) / 2;
  return width;
}

// Here n counts characters from 0. The layout is text_bounds_ from the last edit_measure, so that
// call must have been for the same text. The resulting x is measured from the start of the text,
// without the text area's offset or the scroll.
bool EditBox::edit_measure_char(const Text& text, int n, float& x, float& width) {
  GpGraphics* graphics = window_compose_graphics(element_window_index());
  const WideText wide = wide_layout(text, model_.lead_rule());
  // Because of the closing entry, three characters have four starts: n = 2 passes and n = 3 is
  // refused.
  if (n < 0 || n + 1 >= static_cast<int>(wide.starts.size())) return false;
  apply_measuring_settings();
  RectF range;
  if (!measure_char_range(graphics, wide.units, font_, text_format_.text_format_handle(),
                          text_bounds_, wide.starts[n], wide.starts[n + 1] - wide.starts[n],
                          range))
    return false;
  x = range.x;
  width = range.width;
  return true;
}

// ---- Drawing ----------------------------------------------------------------------------------------

RectF EditBox::edit_box_selection_rect(int window_index) {
  const auto [lo, hi] = model_.selection();
  RectF range;
  if (hi > lo) {
    const WideText wide = wide_layout(model_.text(), model_.lead_rule());
    // A selection that reaches the end of the text has hi equal to the character count, which is
    // the index of the closing entry and so still valid.
    if (hi < static_cast<int>(wide.starts.size()))
      measure_char_range(window_compose_graphics(window_index), wide.units, font_,
                         text_format_.text_format_handle(), text_bounds_, wide.starts[lo],
                         wide.starts[hi] - wide.starts[lo], range);
  }
  // Moves the range from text to window coordinates: area at 12, range at 20 and scroll -5 give
  // 27. The band starts two above the line and ends one below it.
  return {text_rect_.x + range.x + model_.scroll(), caret_y_ - 2, range.width, line_height_ + 3};
}

// Paints from back to front: background, border, paint hook, selection, text. The hook can thus
// cover the background but not the text.
void EditBox::edit_box_draw(int window_index, int position, RedrawMode mode) {
  GpGraphics* graphics = window_compose_graphics(window_index);
  // Tested before element_redraw_begin, so that each begin is matched by its end.
  if (!graphics || !element_position_valid(window_index, position, true)) return;
  const RectF bounds = element_bounds();
  element_redraw_begin(window_index, position, bounds, 0, mode);
  if (background_ != 0) rectf_fill(graphics, bounds, background_);
  if (border_ != 0) draw_styled_rect(graphics, bounds, border_);
  if (paint_hook_) paint_hook_(window_index, position);

  const Text& text = model_.text();
  std::wstring shown;
  if (model_.input_mode() == INPUT_PASSWORD) {
    std::string stars;
    // One password character for each character of the text, not for each byte, so the real text
    // is not what gets drawn.
    for (int i = 0; i < text.length(); ++i) stars += password_char_.str();
    const ByteSet wide = text_to_wide(Text(stars));
    if (const WCHAR* units = wide_chars(wide)) shown = units;
  } else {
    shown = wide_layout(text, model_.lead_rule()).units;
  }
  apply_measuring_settings();
  // Scrolled text can be wider than the box, and the clip keeps it and the selection off the
  // border. It is lifted again before element_redraw_end.
  graphics_set_clip_rect(graphics, text_rect_);
  if (!text.empty()) rectf_fill(graphics, edit_box_selection_rect(window_index), EDIT_SELECTION_COLOUR);
  if (!shown.empty() && text_brush_) {
    // The layout is as wide as the whole text, not the visible area; the scroll slides it under
    // the clip.
    const Gdiplus::RectF layout(text_rect_.x + model_.scroll(), caret_y_, text_bounds_.width,
                                line_height_);
    GdipDrawString(graphics, shown.c_str(), static_cast<int>(shown.size()), font_, &layout,
                   text_format_.text_format_handle(), text_brush_.get());
  }
  graphics_reset_clip(graphics);
  // The edit box never fades in.
  element_redraw_end(window_index, position, bounds, 0, mode, true);
}

void EditBox::edit_redraw() {
  const int position = current_position();
  const ElementRecord* record = element_record(element_window_index(), position);
  // An element no longer in the list has position 0, for which there is no record, so nothing is
  // drawn. A hidden box is skipped too and shows its changes at its next paint.
  if (!record || record->visible == 0 || !live()) return;
  edit_box_draw(element_window_index(), position, mode_);
}

// The caret line goes straight onto the window (or its layered buffer),
// outside the compose buffer; hiding it copies the column back from there.
void EditBox::edit_box_draw_caret(int window_index, bool show) {
  WindowRecord* window = window_record(window_index);
  if (!caret_enabled_ || !window) return;
  const int x = static_cast<int>(model_.caret_x());
  const int y = static_cast<int>(caret_y_);
  const bool layered = window->alpha != -1;
  if (!layered) {
    if (show) {
      MoveToEx(window->window_dc, x, y, nullptr);
      LineTo(window->window_dc, x, static_cast<int>(caret_y_ + line_height_));
    } else {
      // This can restore the picture because the caret is not part of the compose buffer. The
      // column is one row taller than the line, so no end of the caret is left behind.
      BitBlt(window->window_dc, x, y, 1, static_cast<int>(line_height_ + 1), window->compose.dc,
             x, y, SRCCOPY);
    }
    return;
  }
  if (show)
    GdipDrawLine(window->layered.graphics, caret_pen_.get(), model_.caret_x(), caret_y_,
                 model_.caret_x(), caret_y_ + line_height_ - 2);
  else
    BitBlt(window->layered.dc, x, y, 1, static_cast<int>(line_height_ + 1), window->compose.dc, x,
           y, SRCCOPY);
  // Pending GDI+ drawing must be finished before the buffer's DC is used to present it.
  GdipFlush(window->layered.graphics, Gdiplus::FlushIntentionSync);
  layered_window_present(window->hwnd, window->layered.dc,
                         window->screen_rect.right - window->screen_rect.left,
                         window->screen_rect.bottom - window->screen_rect.top);
}

void EditBox::edit_show_caret(bool show) { edit_box_draw_caret(element_window_index(), show); }

// ---- Clipboard and keys ----------------------------------------------------------------------------

Text EditBox::edit_clipboard_get() { return clipboard_get_text(); }

void EditBox::edit_clipboard_set(const Text& text) {
  const WindowRecord* window = window_record(element_window_index());
  clipboard_set_text(text, window ? window->hwnd : nullptr);
}

// The high bit means the key is down; the low bit is just its toggle state. GetKeyState reports
// the keyboard as of the message being handled, which suits keys that are handled late.
bool EditBox::edit_shift_down() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
