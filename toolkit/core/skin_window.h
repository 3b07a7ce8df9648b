// SkinWindow: the toolkit's object for one skinned top-level window. It
// attaches to a window the program created, subclasses it, keeps its buffers
// and elements in the window table, and composes and presents its picture.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <variant>

#include "host/array.h"
#include "host/text.h"
#include "toolkit/core/caption_button.h"
#include "toolkit/core/draw.h"
#include "toolkit/core/element.h"
#include "toolkit/core/image.h"
#include "toolkit/core/picture_box.h"
#include "toolkit/core/window_table.h"

// ---- CaptionFlags ------------------------------------------------------------------

inline constexpr int CAPTION_ICON = 1;
inline constexpr int CAPTION_TEXT = 2;
inline constexpr int CAPTION_CLOSE = 4;
inline constexpr int CAPTION_MAXIMISE = 8;
inline constexpr int CAPTION_MINIMISE = 16;
// 32, 64, 128 and 256: further buttons that are drawn and do nothing.
inline constexpr int CAPTION_EXTRA_BUTTONS[] = {32, 64, 128, 256};
// Asks for icon, text and close, plus maximise and minimise by the window's style.
inline constexpr int CAPTION_FROM_STYLE = 0x400;

// ---- FrameStyle ----------------------------------------------------------------------

inline constexpr int FRAME_PLAIN = 1;
inline constexpr int FRAME_SQUARE = 0;
inline constexpr int FRAME_DEFAULT = 5;  // rounded; any value but 0 and 1 is rounded
inline constexpr int FRAME_MARGIN = 5;

// The caption icon stands at (margin + 6, margin + 6), 16 x 16; the caption
// buttons end 3 px inside the right margin.
inline constexpr int CAPTION_ICON_OFFSET = 6;
inline constexpr int CAPTION_ICON_SIZE = 16;
inline constexpr int CAPTION_BUTTON_RIGHT_GAP = 3;

// The window timer of the open fade-in.
inline constexpr UINT_PTR FADE_IN_TIMER_ID = 444660;
inline constexpr const char* WINDOW_PROPERTY = "addr_wnd";

// ---- Callbacks and hooks ------------------------------------------------------------------

// Element callbacks: (window, element id, element, ElementType).
using ElementCallback = void (*)(HWND hwnd, int element_id, Element* element, ElementType type);
// Returns -1 when it has not handled the message.
using MessageHook = LRESULT (*)(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Background and overlay paint: the background buffer's graphics and DC.
using PaintHook = void (*)(HWND hwnd, GpGraphics* graphics, HDC dc, int width, int height);
using ResizeCallback = void (*)(HWND hwnd, int width, int height);
// Key-down, key-up and char hooks: (window, focused element's id, code, lParam); -1 = not handled.
using KeyHook = LRESULT (*)(HWND hwnd, int element_id, WPARAM code, LPARAM lparam);

struct WindowCallbacks {
  ElementCallback mouse_enter = nullptr;
  ElementCallback mouse_leave = nullptr;
  ElementCallback left_down = nullptr;
  ElementCallback left_up = nullptr;
  ElementCallback activate = nullptr;
  ElementCallback right_down = nullptr;
  ElementCallback right_up = nullptr;
  ElementCallback double_click = nullptr;
  ResizeCallback resize = nullptr;
  KeyHook key_down = nullptr;
  PaintHook background_paint = nullptr;
  MessageHook message = nullptr;
  ElementCallback focus_gained = nullptr;
  ElementCallback focus_lost = nullptr;
  KeyHook key_up = nullptr;
  KeyHook char_hook = nullptr;
  PaintHook overlay_paint = nullptr;
};

// Commands of window_caption_button_command, with what each carries: the
// disabled value (int), the tooltip text (Text) or the bounds (RectF, each
// value truncated toward zero).
inline constexpr int CAPTION_COMMAND_DISABLE = 1;
inline constexpr int CAPTION_COMMAND_TOOLTIP = 2;
inline constexpr int CAPTION_COMMAND_BOUNDS = 3;
using CaptionCommandArgument = std::variant<int, Text, RectF>;

// An access key registered for an element (only the low byte of the key counts).
struct AccessKeyEntry {
  int key_code = 0;
  int element_id = 0;
};

// What window_attach is given; an omitted value takes its default.
struct WindowAttachOptions {
  ByteSet skin;                          // encoded image; empty: no skin
  std::optional<COLORREF> theme_colour;  // omitted or CLR_INVALID: read from the skin
  std::optional<int> caption_flags;      // omitted: as CAPTION_FROM_STYLE
  int alpha = -1;                        // -1 opaque, 0-255 layered
  int stretch = 0;
  int frame_style = FRAME_DEFAULT;
  int element_fade = 1;
  int size_lock = 0;
  int drag_lock = 0;
  int edge_fade = 1;
  std::optional<RECT> nine_grid;  // the skin's centre; read for FRAME_PLAIN only
};

class SkinWindow {
 public:
  SkinWindow() = default;
  // The copy would share the skin and the elements' event tables.
  SkinWindow(const SkinWindow&) = delete;
  SkinWindow& operator=(const SkinWindow&) = delete;
  // Tears the window down when it is still attached.
  ~SkinWindow();

  // Attaches to hwnd: skin, theme colour, caption flags, styles, registration,
  // subclassing, caption elements, tooltip window and the first compose.
  // Returns the tooltip window; null, changing nothing, when this object is
  // already attached or hwnd already belongs to a SkinWindow.
  HWND window_attach(HWND hwnd, const WindowAttachOptions& options = {});
  // Undoes the attachment (WM_DESTROY): restores the previous procedure,
  // removes the elements, the record and the buffers, renumbers the windows
  // left. Nothing when not attached to hwnd.
  void window_teardown(HWND hwnd);
  void window_destroy();
  // Links hwnd to this object ("addr_wnd") and returns the toolkit's procedure.
  WNDPROC window_bind_handle(HWND hwnd);

  // ---- Composition and presentation ----------------------------------------------------
  // Full repaint and present; false only when the window has no window DC.
  bool window_compose(const std::optional<ByteSet>& skin = std::nullopt,
                      std::optional<COLORREF> theme_colour = std::nullopt, bool fade_in = false);
  // The skin's GDI+ handle; a given handle replaces it (no repaint).
  GpImage* window_background_image_handle(std::optional<GpImage*> handle = std::nullopt);
  // The caption text into the compose buffer.
  void window_caption_text_paint(const Text& text, bool restore = false, bool present = false);
  void window_layout_caption_buttons(int margin);
  // WM_PAINT to one element (by id) or to every visible element.
  void window_redraw_elements(std::optional<int> element_id = std::nullopt,
                              bool standalone = false);
  // Each returns the value in force after the call.
  int window_alpha(std::optional<int> alpha = std::nullopt);
  int window_background_stretch(std::optional<int> flag = std::nullopt);
  int window_frame_style(std::optional<int> style = std::nullopt, bool repaint = true);
  int window_element_fade(std::optional<int> flag = std::nullopt);

  // ---- Input --------------------------------------------------------------------------
  // A command to the first caption button of that CaptionButtonKind; nothing
  // for an unknown command, a missing button or an argument of the wrong kind.
  // Always 0.
  int window_caption_button_command(int kind, int command, const CaptionCommandArgument& argument);
  // The CaptionButtonKind of the caption button with that element id, 0 for none.
  int window_caption_button_kind(int element_id);
  // Bit 0 of a given value makes the border resize the window (the sizing
  // frame style follows). Returns 1 while the window is resizable.
  int window_sizable(std::optional<int> value = std::nullopt);
  // Bit 0 of a given value stops presses on the body from dragging the
  // window. Returns the lock as stored.
  int window_draggable(std::optional<int> value = std::nullopt);
  // Moves the toolkit focus to a focusable, enabled element by id (also a
  // hidden one): the old element repaints as having lost it, the new one
  // repaints. No focus callback; the system's keyboard focus stays.
  void window_set_focus(int element_id);

  // ---- Callback setters ---------------------------------------------------------------
  void window_set_message_hook(MessageHook hook = nullptr) { callbacks_.message = hook; }
  void window_set_background_paint_hook(PaintHook hook) { callbacks_.background_paint = hook; }
  void window_set_overlay_paint_hook(PaintHook hook) { callbacks_.overlay_paint = hook; }
  void window_set_resize_callback(ResizeCallback callback) { callbacks_.resize = callback; }
  void window_set_mouse_leave_callback(ElementCallback c) { callbacks_.mouse_leave = c; }
  void window_set_mouse_enter_callback(ElementCallback c) { callbacks_.mouse_enter = c; }
  void window_set_left_down_callback(ElementCallback c) { callbacks_.left_down = c; }
  void window_set_left_up_callback(ElementCallback c) { callbacks_.left_up = c; }
  void window_set_activate_callback(ElementCallback c) { callbacks_.activate = c; }
  void window_set_double_click_callback(ElementCallback c) { callbacks_.double_click = c; }
  void window_set_right_down_callback(ElementCallback c) { callbacks_.right_down = c; }
  void window_set_right_up_callback(ElementCallback c) { callbacks_.right_up = c; }
  void window_set_key_down_hook(KeyHook hook) { callbacks_.key_down = hook; }
  void window_set_key_up_hook(KeyHook hook) { callbacks_.key_up = hook; }
  void window_set_char_hook(KeyHook hook) { callbacks_.char_hook = hook; }
  void window_set_focus_gained_callback(ElementCallback c) { callbacks_.focus_gained = c; }
  void window_set_focus_lost_callback(ElementCallback c) { callbacks_.focus_lost = c; }
  const WindowCallbacks& callbacks() const { return callbacks_; }

  // ---- State -------------------------------------------------------------------------
  bool attached() const { return previous_procedure_ != nullptr; }
  WNDPROC previous_procedure() const { return previous_procedure_; }
  // The own record and HWND; null while detached.
  WindowRecord* record() const { return attached() ? window_record(window_index_) : nullptr; }
  HWND hwnd() const;
  // 0 while detached.
  int window_index() const { return window_index_; }
  void set_window_index(int index) { window_index_ = index; }

  int focused_position() const { return focused_position_; }
  void set_focused_position(int position) { focused_position_ = position; }
  int hovered_position() const { return hovered_position_; }
  void set_hovered_position(int position) { hovered_position_ = position; }
  int captured_position() const { return captured_position_; }
  void set_captured_position(int position) { captured_position_ = position; }
  int capture_flag() const { return capture_flag_; }
  void set_capture_flag(int flag) { capture_flag_ = flag; }
  bool busy() const { return (busy_ & 1) != 0; }
  void set_busy(bool busy) { busy_ = busy ? 1 : 0; }
  COLORREF theme_colour() const { return theme_colour_; }
  void set_theme_colour(COLORREF colour) { theme_colour_ = colour; }
  int frame_style() const { return frame_style_; }
  int focus_rect_flag() const { return focus_rect_flag_; }
  void set_focus_rect_flag(int flag) { focus_rect_flag_ = flag; }
  HWND tooltip_window() const { return tooltip_window_; }
  int open_fade_alpha() const { return open_fade_alpha_; }
  void set_open_fade_alpha(int alpha) { open_fade_alpha_ = alpha; }
  int caption_flags() const { return caption_flags_; }
  Image& background_image() { return background_; }
  // The window rectangle's size, kept by WM_SIZE.
  SIZE size() const { return size_; }
  void set_size(SIZE size) { size_ = size; }
  HMENU system_menu() const { return system_menu_; }
  Array<std::unique_ptr<CaptionButton>>& caption_buttons() { return caption_buttons_; }
  PictureBox& caption_icon() { return caption_icon_; }
  Array<AccessKeyEntry>& access_keys() { return access_keys_; }
  const RECT& nine_grid() const { return nine_grid_; }
  int close_effect() const { return close_effect_; }
  void set_close_effect(int effect) { close_effect_ = effect; }
  int size_lock() const { return size_lock_; }
  void set_size_lock(int lock) { size_lock_ = lock; }
  int drag_lock() const { return drag_lock_; }
  void set_drag_lock(int lock) { drag_lock_ = lock; }
  int edge_fade() const { return edge_fade_; }
  int mouse_leave_tracking() const { return mouse_leave_tracking_; }
  void set_mouse_leave_tracking(int flag) { mouse_leave_tracking_ = flag; }
  // 0 while the window is maximised, else FRAME_MARGIN.
  int margin() const;

 private:
  void window_register(HWND hwnd, int stretch, int element_fade, int alpha);
  void create_caption_elements(HWND hwnd, int width);
  void paint_background(WindowRecord& record, int margin);
  void paint_caption_icon(WindowRecord& record, int margin);
  void apply_region(WindowRecord& record, int margin);

  WNDPROC previous_procedure_ = nullptr;
  int window_index_ = 0;
  int focused_position_ = 0;
  int hovered_position_ = 0;
  int captured_position_ = 0;
  int busy_ = 0;
  COLORREF theme_colour_ = 0;
  int capture_flag_ = 0;
  int frame_style_ = FRAME_DEFAULT;
  int focus_rect_flag_ = 0;
  HWND tooltip_window_ = nullptr;
  int open_fade_alpha_ = 0;
  int caption_flags_ = 0;
  Image background_;
  SIZE size_{};
  HMENU system_menu_ = nullptr;
  Array<std::unique_ptr<CaptionButton>> caption_buttons_;
  PictureBox caption_icon_;
  Array<AccessKeyEntry> access_keys_;
  RECT nine_grid_{};
  int close_effect_ = 0;
  int size_lock_ = 0;
  int drag_lock_ = 0;
  int edge_fade_ = 1;
  WindowCallbacks callbacks_;
  int mouse_leave_tracking_ = 0;
  bool region_set_ = false;  // the window has a region this object gave it
};

// The SkinWindow linked to a window handle through "addr_wnd", or null.
SkinWindow* window_from_handle(HWND hwnd);

// The skin's pixel at 85 % of its width and height, as a COLORREF.
COLORREF skin_theme_colour(const Image& skin);

// Adds the style bits (extended styles with `extended`) only when none of them is set yet.
void window_add_style_bits(HWND hwnd, LONG bits, bool extended = false);

// ---- Presentation helpers ----------------------------------------------------------------

// The answer to WM_PAINT: copies the invalid rectangle from the compose DC.
void window_paint(HWND hwnd, HDC compose_dc);
// Partial repaint of one rectangle (nothing while the window is busy):
// restore from the background, the overlapping visible elements in list
// order (clipped to the rectangle), frame repair, and the present.
void window_redraw_rect(int window_index, const RectF& rect, bool present, bool restore = true);
// The skin of a framed layered window, through image attributes.
void background_image_paint(GpGraphics* graphics, Image& skin, const RectF& rect, int clip_corner,
                            ARGB fill, int stretch, GpImageAttributes* attributes, int edge_fade);
// UpdateLayeredWindow of the whole window from the memory DC, per-pixel alpha.
void layered_window_present(HWND hwnd, HDC memory_dc, int width, int height);
// The window text, at most 255 bytes.
Text window_text_get(HWND hwnd);
// SetTimer with no routine, at the default interval unless given.
UINT_PTR timer_set_default(HWND hwnd, UINT_PTR timer_id,
                           std::optional<int> interval = std::nullopt);
