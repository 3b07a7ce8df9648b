// The base class of every windowless element of a skinned window, the
// toolkit's element messages, and the window-side element operations:
// registration, message delivery, hit testing, removal and element timers.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "host/text.h"
#include "toolkit/core/draw.h"
#include "toolkit/core/window_table.h"

// ---- Element types --------------------------------------------------------------

inline constexpr ElementType ELEMENT_CAPTION_BUTTON = 1;
inline constexpr ElementType ELEMENT_PUSH_BUTTON = 2;
inline constexpr ElementType ELEMENT_LABEL = 3;
inline constexpr ElementType ELEMENT_PICTURE = 4;
inline constexpr ElementType ELEMENT_REPORT_LIST = 8;
inline constexpr ElementType ELEMENT_EDIT_BOX = 9;
inline constexpr ElementType ELEMENT_RADIO_BUTTON = 11;
inline constexpr ElementType ELEMENT_SCROLL_BAR = 13;

// How a WM_PAINT reaches an element: standalone, it restores, draws and
// presents its own rectangle; chained, it draws into the compose buffer only.
enum class RedrawMode : int { Chained = 0, Standalone = 1 };

// The lParam of a WM_PAINT sent to an element (its PaintCause).
inline constexpr LPARAM PAINT_PLAIN = -1;
inline constexpr LPARAM PAINT_NORMAL = 0;
inline constexpr LPARAM PAINT_MOUSE_LEFT = 1;
inline constexpr LPARAM PAINT_FOCUS_LOST = 2;

// ---- Toolkit messages ---------------------------------------------------------------

inline constexpr UINT ACTIVATE_MESSAGE = 444660;
inline constexpr UINT GROUP_UNCHECK_MESSAGE = 444661;
inline constexpr UINT ELEMENT_HIDDEN_MESSAGE = 444662;
inline constexpr UINT ELEMENT_SHOWN_MESSAGE = 444663;
inline constexpr UINT CTRL_TAB_MESSAGE = 444664;
// Window messages.
inline constexpr UINT REGISTER_ACCESS_KEY_MESSAGE = 0x2800;
inline constexpr UINT GET_BACKGROUND_IMAGE_MESSAGE = 0x2801;
inline constexpr UINT GET_THEME_COLOUR_MESSAGE = 0x2802;
// The lParam of a WM_CHAR forwarded to an edit box, and the wParam of the
// second press of a double click.
inline constexpr LPARAM FORWARDED_KEY_MARK = 10086;
inline constexpr WPARAM DOUBLE_CLICK_MARK = 10086;

inline constexpr int DEFAULT_CURSOR_ID = 32512;  // IDC_ARROW

// A routine the application binds to an element message; called after the
// element's class handler, its result ignored.
using EventRoutine = void (*)(int window_index, int position, WPARAM wparam, LPARAM lparam,
                              RedrawMode mode);
struct EventBinding {
  UINT message = 0;
  EventRoutine routine = nullptr;
};

// The element's tool in its window's tooltip window; tool_id 0 until added.
struct TooltipRecord {
  UINT size = 0;
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR tool_id = 0;
  RECT rect{};
  HINSTANCE instance = nullptr;
  Text text;
  LPARAM lparam = 0;
};

// x - 1e-7 <= px < x + width - 1e-7, the same vertically.
bool rectf_contains_point(const RectF& rect, double x, double y);
// Strict overlap: rectangles that only touch do not intersect.
bool rectf_intersects(const RectF& a, const RectF& b);

// ---- The element base ------------------------------------------------------------------

class Element {
 public:
  Element() = default;
  // The copy would share the event table; nothing copies elements.
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  // Drops a still registered element from its window (without messages).
  virtual ~Element();

  // The class's message handler: its result is the result of the delivery.
  virtual LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                             int window_index, int position, RedrawMode mode) = 0;

  // Registers the element in the window of `host` (topmost, smallest free id);
  // does nothing when it already has an id. Not created when no attached
  // window has that handle.
  void element_create(HWND host, const RectF& bounds, ElementType type, int visible = 0,
                      int focusable = 0, std::optional<int> cursor = std::nullopt);

  int element_window_index() const { return window_index_; }
  int element_id() const { return id_; }
  bool element_is_created() const { return window_index_ > 0 && id_ > 0; }
  RectF element_bounds() const { return bounds_; }

  // Each getter returns the value; a given value is stored first.
  int element_disabled(std::optional<int> value = std::nullopt);  // setting redraws
  int element_left(std::optional<int> value = std::nullopt);
  int element_top(std::optional<int> value = std::nullopt);
  int element_width(std::optional<int> value = std::nullopt);
  int element_height(std::optional<int> value = std::nullopt);
  // The record's visible flag (0 when not in the list); setting shows or hides.
  int element_visible(std::optional<int> value = std::nullopt);
  // Moves or resizes; with repaint, redraws the old area and the element.
  void element_set_bounds(std::optional<int> x, std::optional<int> y = std::nullopt,
                          std::optional<int> width = std::nullopt,
                          std::optional<int> height = std::nullopt, bool repaint = true);
  // Standalone repaint (WM_PAINT, PAINT_PLAIN) when live and created.
  void element_redraw();
  // to_top 1: topmost; any other value: bottom, above leading caption buttons.
  void element_set_z_order(int to_top = 1, bool redraw = true);
  Text element_tooltip_text(std::optional<Text> text = std::nullopt, bool apply = false);
  bool element_has_focus() const;
  int element_focusable(std::optional<int> value = std::nullopt);
  // 1 when never created, else whether removal succeeded; bounds become 0.
  int element_destroy();
  int element_cursor(std::optional<int> value = std::nullopt);
  Text element_tag(std::optional<Text> text = std::nullopt);
  int element_live(std::optional<int> value = std::nullopt);
  void element_suspend() { live_ = 0; }
  void element_resume() { live_ = 1; }
  // A second binding of the same message replaces the routine.
  void element_bind_event(UINT message, EventRoutine routine);
  void element_apply_tooltip(const Text& text);

  // ---- For the window side -----------------------------------------------------------
  bool live() const { return live_ != 0; }
  int disabled() const { return disabled_; }
  // The routine of the first binding of the message, null when none.
  EventRoutine bound_routine(UINT message) const;
  const std::vector<EventBinding>& event_table() const { return events_; }
  const TooltipRecord& tooltip_record() const { return tooltip_; }
  const Text& tooltip_text() const { return tooltip_text_; }
  void set_window_index(int window_index) { window_index_ = window_index; }
  void set_id(int id) { id_ = id; }
  void set_bounds_member(const RectF& bounds) { bounds_ = bounds; }

 private:
  int position() const;

  int disabled_ = 0;
  int window_index_ = 0;
  int id_ = 0;
  Text tooltip_text_;
  int cursor_ = 0;
  Text tag_;
  RectF bounds_;
  std::vector<EventBinding> events_;
  int live_ = 0;
  TooltipRecord tooltip_;
};

// ---- Window-side operations -------------------------------------------------------------

// Appends the record to the window of its host HWND with the smallest free
// id; returns the window index (0, nothing written, when no window has it).
int element_register(const ElementRecord& record, int& out_id);
// Smallest id >= 1 unused in the window of that HWND.
int element_first_free_id(HWND hwnd);
// Position of the element with that id in the window of that HWND, 0 when none.
int element_id_used(HWND hwnd, int id);

// Delivers a message: unless forced, only to a visible, live element; the
// class handler first, then the first routine bound to the message. 0 when
// nothing was delivered.
LRESULT element_send_message(int window_index, int position, HWND hwnd, UINT message, WPARAM wparam,
                             LPARAM lparam, RedrawMode mode, bool force = false);

// WM_PAINT (PAINT_PLAIN) to the visible elements at positions first to last
// whose bounds overlap `rect`, in list order. Each is looked up again by its
// id before it is sent, so handlers may add or remove elements meanwhile.
void window_paint_elements(int window_index, int first, int last, const RectF& rect,
                           RedrawMode mode);

// Position of the topmost visible element under the client point in lParam
// (signed words), 0 when none; its id goes to out_id.
int element_hit_test(int window_index, LPARAM lparam, int* out_id = nullptr);

// Removes the element with that id: releases a capture, stops tracking it as
// focused, hovered or captured, deletes its tool, sends it WM_DESTROY (forced,
// so that a hidden or suspended element frees what it owns too), then takes
// its record out (the positions above it follow their elements), kills its
// timers and repaints the area it covered.
bool window_remove_element(int window_index, int element_id);

// A tracked position after the removal of `removed`: 0 for the removed one,
// one less above it, unchanged below.
int window_adjust_tracked_position(int tracked, int removed);

// ---- Element timers -------------------------------------------------------------------------

// The timer id of the element at a position: window index in the low word,
// position in the high word.
UINT_PTR element_timer_id(int window_index, int position);
// Arms the element's timer (the default interval unless given) on the
// window's HWND, replacing any other timer the element armed; returns the id
// (0 for an invalid position).
UINT_PTR element_timer_start(int window_index, int position,
                             std::optional<int> interval = std::nullopt);
// Kills a timer of the window of `hwnd` and forgets who armed it.
void element_timer_stop(HWND hwnd, UINT_PTR timer_id);
// Id of the element that armed the timer, 0 when none did.
int element_timer_owner(int window_index, UINT_PTR timer_id);
// Whether the element with that id has a timer armed, whatever its position now.
bool element_timer_armed(int window_index, int element_id);
// Kills every timer the element with that id armed, whatever its position now.
void element_timers_stop(int window_index, int element_id);
// Routes a WM_TIMER of an element timer: to the element that armed the id,
// as WM_TIMER in standalone mode, unless the window is busy (then dropped).
// An id no element armed that reads as an element timer id (non-zero high
// word) is killed; other ids belong to someone else and are left alone.
void element_timer_route(int window_index, UINT_PTR timer_id, LPARAM lparam);
