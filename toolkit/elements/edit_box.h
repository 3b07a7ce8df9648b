// EditBox: the single-line text input element. Its text, caret, selection
// and input rules live in an EditText; this class measures and draws it with
// GDI+, draws the caret line straight onto the window, blinks it on the
// element timer and turns mouse and key messages into model operations.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/text.h"
#include "toolkit/core/element.h"
#include "toolkit/core/gdiplus.h"
#include "toolkit/core/text_format.h"
#include "toolkit/elements/edit_text.h"

inline constexpr int CARET_BLINK_MS = 500;
inline constexpr ARGB EDIT_SELECTION_COLOUR = make_argb(RGB(0, 136, 255), 155);
inline constexpr ARGB EDIT_TEXT_COLOUR = make_argb(RGB(0, 0, 0), 230);
inline constexpr ARGB EDIT_BACKGROUND = make_argb(RGB(255, 255, 255), 160);
inline constexpr ARGB EDIT_CARET_COLOUR = make_argb(RGB(0, 0, 0), 255);

// Called while the box draws, after its background and frame.
using EditPaintHook = void (*)(int window_index, int position);

// The optional arguments of edit_box_create; an omitted value takes its default.
struct EditBoxOptions {
  int wrap = 0;
  InputMode input_mode = INPUT_NORMAL;
  Text password_char = "*";
  ARGB text_colour = EDIT_TEXT_COLOUR;
  ARGB background = EDIT_BACKGROUND;  // 0: none
  std::optional<Text> font_name;
  std::optional<float> font_size;
  std::optional<int> font_style;
  BorderStyle border = BORDER_SUNKEN;
  int visible = 1;
};

// A text as GDI+ sees it: its UTF-16 units and, for each character of the
// ANSI text, the first of its units (one entry more, for the end).
struct WideText {
  std::wstring units;
  std::vector<int> starts;
};
WideText wide_layout(const Text& text, LeadByteRule rule);

// The bounds of `count` units from `first` of the text laid out in `layout`;
// false when GDI+ reports an error and for a range that does not lie within
// the text (which GDI+ does not always refuse itself).
bool measure_char_range(GpGraphics* graphics, const std::wstring& text, GpFont* font,
                        GpStringFormat* format, const RectF& layout, int first, int count,
                        RectF& bounds);

class EditBox : public Element, private EditHost {
 public:
  EditBox() = default;

  // Registers the box (ElementType 9, focusable, I-beam cursor), measures its
  // text and, when visible, draws it. Returns its id, 0 when hwnd has no SkinWindow.
  int edit_box_create(HWND hwnd, const Text& text, int x, int y, int width, int height,
                      const EditBoxOptions& options = {});
  // With a text, replaces the content; always a copy of the current text.
  Text edit_box_text(const std::optional<Text>& text = std::nullopt);
  void edit_box_set_text_colour(ARGB colour);
  // Setting stores the value only: the text is neither filtered nor cut.
  InputMode edit_box_input_mode(std::optional<InputMode> mode = std::nullopt);
  // A negative maximum is refused and the one in force stays; 0 is no limit.
  int edit_box_max_length(std::optional<int> bytes = std::nullopt);
  Text edit_box_selected_text() const { return model_.selected_text(); }
  void edit_box_set_paint_hook(EditPaintHook hook) { paint_hook_ = hook; }

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  // ---- Drawing, caret and hit test -------------------------------------------------------
  void edit_box_draw(int window_index, int position, RedrawMode mode);
  RectF edit_box_selection_rect(int window_index);
  void edit_box_measure() { model_.measure(); }
  void edit_box_draw_caret(int window_index, bool show);
  void edit_box_scroll_to_caret() { model_.scroll_to_caret(); }
  bool edit_box_caret_before(int n) { return model_.caret_before(n); }
  bool edit_box_caret_after(int n) { return model_.caret_after(n); }
  // The character position at the client point of lParam, the caret's x put there.
  int edit_box_hit_test(LPARAM lparam);

  // ---- State ------------------------------------------------------------------------------
  const EditText& model() const { return model_; }
  RectF text_rect() const { return text_rect_; }
  RectF text_bounds() const { return text_bounds_; }
  float caret_y() const { return caret_y_; }
  float line_height() const { return line_height_; }
  bool caret_enabled() const { return caret_enabled_; }
  int blink_counter() const { return blink_counter_; }
  GpFont* font() const { return font_; }

 private:
  // EditHost
  std::optional<float> edit_measure(const Text& text) override;
  bool edit_measure_char(const Text& text, int n, float& x, float& width) override;
  void edit_show_caret(bool show) override;
  void edit_redraw() override;
  Text edit_clipboard_get() override;
  void edit_clipboard_set(const Text& text) override;
  bool edit_shift_down() override;

  void on_paint_or_mouse(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                         int window_index, int position, RedrawMode mode);
  void on_paint(HWND hwnd, LPARAM cause, int window_index, int position, RedrawMode mode);
  void on_blink(HWND hwnd, WPARAM timer_id, int window_index, int position);
  void on_destroy(HWND hwnd, int window_index, int position);
  void apply_measuring_settings();
  bool focused(int window_index, int position) const;
  int current_position() const;

  EditText model_{*this};
  UINT last_message_ = 0;  // repeat filter
  GpFont* font_ = nullptr;
  GpOwner<GpFont> own_font_;
  ARGB background_ = EDIT_BACKGROUND;
  BorderStyle border_ = BORDER_SUNKEN;
  Text password_char_ = "*";
  TextFormat text_format_;
  float caret_y_ = 0;
  float line_height_ = 0;
  GpOwner<GpPen> caret_pen_;
  GpOwner<GpSolidFill> text_brush_;
  RectF text_rect_;
  RectF text_bounds_;
  int blink_counter_ = 0;
  bool double_click_ = false;
  bool caret_enabled_ = false;
  bool caret_timer_running_ = false;
  EditPaintHook paint_hook_ = nullptr;
  RedrawMode mode_ = RedrawMode::Standalone;  // of the message being handled
};
