/*
 * Keeps the elements that share one window handle: their records, message delivery, stacking, hit
 * tests, tooltips and timers. An element remembers only its window index and id, and its position
 * in the window's list is looked up from them, because adding, removing or restacking records
 * shifts positions. The window's focused, hovered and captured elements are stored as positions,
 * so code that reorders the list corrects them too. Messages go through element_send_message to
 * the class handler and then to a bound routine. Either may change the list, so positions and
 * record pointers obtained before a delivery must be fetched again after it.
 */
#include "toolkit/core/element.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "toolkit/core/skin_window.h"

namespace {

constexpr double EDGE_TOLERANCE = 1e-7;
// With 4-byte handles and pointers: 4 + 4 + 4 + 4 for size, flags, hwnd and id, 16 for the
// rectangle, 4 + 4 + 4 for instance, text and lParam, 44 in all.
constexpr UINT TOOLINFO_SIZE = 44;  // the TOOLINFOA layout without the reserved field
constexpr int TOOLTIP_INITIAL_DELAY_MS = 500;
constexpr int TOOLTIP_MAX_WIDTH = 1024;

// The result borrows the record's text buffer through lpszText, so it is good only while the
// record lives and its text stays unchanged.
TOOLINFOA tool_info(const TooltipRecord& record) {
  TOOLINFOA info{};
  info.cbSize = record.size;
  info.uFlags = record.flags;
  info.hwnd = record.hwnd;
  info.uId = record.tool_id;
  info.rect = record.rect;
  info.hinst = record.instance;
  info.lpszText = const_cast<char*>(record.text.c_str());
  info.lParam = record.lparam;
  return info;
}

void copy_back(const TOOLINFOA& info, TooltipRecord& record) {
  record.size = info.cbSize;
  record.flags = info.uFlags;
  record.hwnd = info.hwnd;
  record.tool_id = info.uId;
  record.rect = info.rect;
  record.instance = info.hinst;
  // LPSTR_TEXTCALLBACKA is a marker and not an address, so it must not be read as a string. With
  // it, or with null, the record keeps its text.
  if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA) record.text = Text(info.lpszText);
  record.lparam = info.lParam;
}

// The tooltip control finds a tool by its hwnd and uId pair, the same pair element_apply_tooltip
// adds it under, so the other fields can stay zero.
void delete_tool(HWND tooltip_window, HWND hwnd, int element_id) {
  if (!tooltip_window) return;
  TOOLINFOA info{};
  info.cbSize = TOOLINFO_SIZE;
  info.hwnd = hwnd;
  info.uId = static_cast<UINT_PTR>(element_id);
  SendMessageA(tooltip_window, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

// Searches by owner and not by timer id: the id was built from the position the element had when
// it armed the timer, and that may have changed since. erase returns the next entry, which keeps
// the loop valid.
void kill_element_timers(WindowRecord& record, int element_id) {
  for (auto it = record.armed_timers.begin(); it != record.armed_timers.end();) {
    if (it->second == element_id) {
      KillTimer(record.hwnd, it->first);
      it = record.armed_timers.erase(it);
    } else {
      ++it;
    }
  }
}

// Takes the record out of its window's list, keeping the focused, hovered and
// captured positions on their elements and killing the element's timers.
void forget_element(int window_index, int position) {
  WindowRecord* record = window_record(window_index);
  SkinWindow* window = record->owner;
  window->set_focused_position(
      window_adjust_tracked_position(window->focused_position(), position));
  window->set_hovered_position(
      window_adjust_tracked_position(window->hovered_position(), position));
  window->set_captured_position(
      window_adjust_tracked_position(window->captured_position(), position));
  // Has to precede the removal, after which this position names the next element or none, and the
  // wrong timers would be killed.
  kill_element_timers(*record, record->elements[position].id);
  record->elements.remove(position);
}

// A tracked position with the element at `removed` no longer tracked.
int untracked(int tracked, int removed) { return tracked == removed ? 0 : tracked; }

// A tracked position after the record at `from` moved to `to`.
int follow_move(int tracked, int from, int to) {
  if (tracked == 0) return 0;
  if (tracked == from) return to;
  // Works as a removal followed by an insertion, with `to` counted in the list without the moved
  // record. Moving 2 to 5 turns a tracked 4 into 3. Moving 5 to 2 leaves a tracked 3 alone in the
  // first step and makes it 4 in the second.
  if (tracked > from) --tracked;
  if (tracked >= to) ++tracked;
  return tracked;
}

}  // namespace

// Left and top edges belong to the rectangle, right and bottom edges do not. With x 10 and width
// 20, columns 10 to 29 are inside and 30 is not, so two elements side by side on whole pixels do
// not both claim the shared edge.
bool rectf_contains_point(const RectF& rect, double x, double y) {
  return x - rect.x >= -EDGE_TOLERANCE && y - rect.y >= -EDGE_TOLERANCE &&
         x - (static_cast<double>(rect.x) + rect.width) < -EDGE_TOLERANCE &&
         y - (static_cast<double>(rect.y) + rect.height) < -EDGE_TOLERANCE;
}

bool rectf_intersects(const RectF& a, const RectF& b) {
  return a.x - (static_cast<double>(b.x) + b.width) < -EDGE_TOLERANCE &&
         (static_cast<double>(a.x) + a.width) - b.x > EDGE_TOLERANCE &&
         (static_cast<double>(a.y) + a.height) - b.y > EDGE_TOLERANCE &&
         a.y - (static_cast<double>(b.y) + b.height) < -EDGE_TOLERANCE;
}

// ---- Element ----------------------------------------------------------------------------

Element::~Element() {
  const int position = this->position();
  if (position == 0) return;
  WindowRecord* record = window_record(window_index_);
  delete_tool(record->owner->tooltip_window(), record->hwnd, id_);
  forget_element(window_index_, position);
}

int Element::position() const {
  if (id_ == 0) return 0;
  return find_element_position(window_index_, id_);
}

void Element::element_create(HWND host, const RectF& bounds, ElementType type, int visible,
                             int focusable, std::optional<int> cursor) {
  if (id_ != 0) return;
  ElementRecord record;
  record.host = host;
  record.bounds = bounds;
  record.element = this;
  record.type = type;
  record.visible = visible;
  record.focusable = focusable;
  bounds_ = bounds;
  // Fills in id_ by reference. Without a matching window it returns 0 and leaves id_ at 0, so a
  // later call may try again.
  window_index_ = element_register(record, id_);
  live_ = 1;
  tooltip_text_ = Text();
  // Marks the tool as not yet added, so that the next element_apply_tooltip adds one under the new
  // id.
  tooltip_.tool_id = 0;
  cursor_ = cursor.value_or(DEFAULT_CURSOR_ID);
}

int Element::element_disabled(std::optional<int> value) {
  if (value) {
    disabled_ = *value;
    element_redraw();
  }
  return disabled_;
}

// Like the three accessors after it, reads the element's own copy of the bounds, cut toward zero.
// For an element outside the list a given value is ignored and the old one comes back.
int Element::element_left(std::optional<int> value) {
  if (value) element_set_bounds(value);
  return static_cast<int>(std::trunc(bounds_.x));
}

int Element::element_top(std::optional<int> value) {
  if (value) element_set_bounds(std::nullopt, value);
  return static_cast<int>(std::trunc(bounds_.y));
}

int Element::element_width(std::optional<int> value) {
  if (value) element_set_bounds(std::nullopt, std::nullopt, value);
  return static_cast<int>(std::trunc(bounds_.width));
}

int Element::element_height(std::optional<int> value) {
  if (value) element_set_bounds(std::nullopt, std::nullopt, std::nullopt, value);
  return static_cast<int>(std::trunc(bounds_.height));
}

int Element::element_visible(std::optional<int> value) {
  int position = this->position();
  if (position == 0) return 0;
  if (!value) return element_record(window_index_, position)->visible;
  ElementRecord* record = element_record(window_index_, position);
  // Hiding what is already hidden stops here without messages. Showing what is already shown goes
  // on and repaints.
  if ((*value & 1) == 0 && (record->visible & 1) == 0) return record->visible;
  record->visible = *value;
  const HWND hwnd = record->host;
  if (*value != 0) {
    // Forced, so that a suspended element hears of it as well. The paint below is not forced and
    // still requires a live element.
    element_send_message(window_index_, position, hwnd, ELEMENT_SHOWN_MESSAGE, 0, 0,
                         RedrawMode::Standalone, true);
    position = this->position();
    element_send_message(window_index_, position, hwnd, WM_PAINT, 0, PAINT_PLAIN,
                         RedrawMode::Standalone);
  } else {
    // Copied before the message, since the handler may change the list and leave `record`
    // dangling. The area is needed afterwards to repaint what the element covered.
    const RectF bounds = record->bounds;
    element_send_message(window_index_, position, hwnd, ELEMENT_HIDDEN_MESSAGE, 0, 0,
                         RedrawMode::Standalone, true);
    window_redraw_rect(window_index_, bounds, true, true);
  }
  position = this->position();
  return position ? element_record(window_index_, position)->visible : 0;
}

void Element::element_set_bounds(std::optional<int> x, std::optional<int> y,
                                 std::optional<int> width, std::optional<int> height,
                                 bool repaint) {
  const RectF old = bounds_;
  int position = this->position();
  if (position == 0) return;
  ElementRecord* record = element_record(window_index_, position);
  if (x) record->bounds.x = static_cast<float>(*x);
  if (y) record->bounds.y = static_cast<float>(*y);
  if (width) record->bounds.width = static_cast<float>(*width);
  if (height) record->bounds.height = static_cast<float>(*height);
  // A negative size becomes 0 before it is copied to the element, so record and element agree.
  if (record->bounds.width < -EDGE_TOLERANCE) record->bounds.width = 0;
  if (record->bounds.height < -EDGE_TOLERANCE) record->bounds.height = 0;
  bounds_ = record->bounds;
  if (!repaint) return;
  SkinWindow* window = window_object(window_index_);
  // The new bounds are stored by now; a busy window only misses the repaint.
  if (!window || window->busy()) return;
  const int visible = record->visible;
  // Hidden for a moment, so that the old area is restored without it.
  record->visible = 0;
  window_redraw_rect(window_index_, old, true, true);
  // The redraw ran handlers of other elements, which may have shifted or removed this one. Its
  // saved visibility has to go back into the record found now, not through the old pointer.
  position = this->position();
  if (position == 0) return;
  record = element_record(window_index_, position);
  record->visible = visible;
  if (visible == 0) return;
  element_send_message(window_index_, position, record->host, WM_PAINT, 0, PAINT_PLAIN,
                       RedrawMode::Standalone);
}

void Element::element_redraw() {
  if (live_ == 0 || window_index_ <= 0) return;
  const int position = this->position();
  if (position == 0) return;
  element_send_message(window_index_, position, element_record(window_index_, position)->host,
                       WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Standalone);
}

void Element::element_set_z_order(int to_top, bool redraw) {
  const int from = position();
  if (from == 0) return;
  WindowRecord* window = window_record(window_index_);
  ElementRecord moved = window->elements[from];
  window->elements.remove(from);
  // One past the shortened list, which is the top: later positions paint over earlier ones.
  int to = window->elements.size() + 1;
  // Goes in front of the first element that is not a caption button. With two caption buttons, A
  // and B, sending B down removes it from 4, finds A at 3 and inserts B there, moving A to 4. If
  // only caption buttons remain, `to` stays at the top.
  if (to_top != 1) {
    for (int p = 1; p <= window->elements.size(); ++p) {
      if (window->elements[p].type != ELEMENT_CAPTION_BUTTON) {
        to = p;
        break;
      }
    }
  }
  window->elements.insert(to, moved);
  // The focused, hovered and captured positions follow their elements.
  SkinWindow* owner = window->owner;
  owner->set_focused_position(follow_move(owner->focused_position(), from, to));
  owner->set_hovered_position(follow_move(owner->hovered_position(), from, to));
  owner->set_captured_position(follow_move(owner->captured_position(), from, to));
  if (redraw) element_redraw();
}

Text Element::element_tooltip_text(std::optional<Text> text, bool apply) {
  if (text) {
    tooltip_text_ = *text;
    if (apply) element_apply_tooltip(tooltip_text_);
  }
  return tooltip_text_;
}

// The window stores the focus as a position, so the id of the record found there is compared with
// this element's.
bool Element::element_has_focus() const {
  const SkinWindow* window = window_object(window_index_);
  if (!window || id_ == 0) return false;
  const ElementRecord* record = element_record(window_index_, window->focused_position());
  return record && record->id == id_;
}

int Element::element_focusable(std::optional<int> value) {
  const int position = this->position();
  if (position == 0) return 0;
  ElementRecord* record = element_record(window_index_, position);
  if (value) record->focusable = *value;
  return record->focusable;
}

int Element::element_destroy() {
  if (id_ == 0) return 1;
  // Clears only the element's copy. The removal takes the area to repaint from the record, which
  // still has it, but a WM_DESTROY handler asking for element_bounds gets zeros.
  bounds_ = RectF{};
  return window_remove_element(window_index_, id_) ? 1 : 0;
}

int Element::element_cursor(std::optional<int> value) {
  if (value) cursor_ = *value;
  return cursor_;
}

Text Element::element_tag(std::optional<Text> text) {
  if (text) tag_ = *text;
  return tag_;
}

int Element::element_live(std::optional<int> value) {
  if (value) live_ = *value;
  return live_;
}

// Keeps one entry per message. Binding null leaves the entry in place but switches the routine
// off, as element_send_message skips a null routine.
void Element::element_bind_event(UINT message, EventRoutine routine) {
  for (EventBinding& binding : events_) {
    if (binding.message == message) {
      binding.routine = routine;
      return;
    }
  }
  events_.push_back({message, routine});
}

EventRoutine Element::bound_routine(UINT message) const {
  for (const EventBinding& binding : events_)
    if (binding.message == message) return binding.routine;
  return nullptr;
}

void Element::element_apply_tooltip(const Text& text) {
  const SkinWindow* window = window_object(window_index_);
  if (!window || !window->tooltip_window()) return;
  const HWND tip = window->tooltip_window();
  // Takes down a tip that is showing, which is all that happens for an empty text.
  SendMessageA(tip, TTM_POP, 0, 0);
  if (text.empty()) return;
  // The tool is added once, on the first text that is not empty. Element ids start at 1, so 0 can
  // stand for "not added".
  if (tooltip_.tool_id == 0) {
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    tooltip_.size = TOOLINFO_SIZE;
    // Lets the control subclass the window and watch the mouse itself, so mouse messages need not
    // be relayed to it.
    tooltip_.flags = TTF_SUBCLASS;
    tooltip_.hwnd = window_record(window_index_)->hwnd;
    tooltip_.tool_id = static_cast<UINT_PTR>(id_);
    tooltip_.rect = rectf_to_rect(bounds_);
    TOOLINFOA info = tool_info(tooltip_);
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    copy_back(info, tooltip_);
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, TOOLTIP_INITIAL_DELAY_MS);
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, TOOLTIP_MAX_WIDTH);
  }
  // Must be stored before tool_info runs, because the structure points into this text.
  tooltip_.text = text;
  TOOLINFOA info = tool_info(tooltip_);
  SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  copy_back(info, tooltip_);
}

// ---- Window side --------------------------------------------------------------------------

int element_id_used(HWND hwnd, int id) {
  return find_element_position(find_window_index(hwnd), id);
}

// Gaps are filled first: with 1, 2 and 4 taken, the result is 3. An id kept after its element was
// removed may therefore name a different element later.
int element_first_free_id(HWND hwnd) {
  int id = 1;
  while (element_id_used(hwnd, id) != 0) ++id;
  return id;
}

int element_register(const ElementRecord& record, int& out_id) {
  const int id = element_first_free_id(record.host);
  const int window_index = find_window_index(record.host);
  if (window_index == 0) return 0;
  ElementRecord entry = record;
  entry.id = id;
  window_record(window_index)->elements.append(entry);
  out_id = id;
  return window_index;
}

LRESULT element_send_message(int window_index, int position, HWND hwnd, UINT message, WPARAM wparam,
                             LPARAM lparam, RedrawMode mode, bool force) {
  const ElementRecord* record = element_record(window_index, position);
  if (!record) return 0;
  Element* element = record->element;
  if (!force && ((record->visible & 1) == 0 || !element->live())) return 0;
  // Fetched before the handler runs, since the handler may destroy the element. After on_message
  // neither `record` nor `element` is touched, and the routine receives the index and position
  // from before the call.
  const EventRoutine routine = element->bound_routine(message);
  const LRESULT result =
      element->on_message(hwnd, message, wparam, lparam, window_index, position, mode);
  if (routine) routine(window_index, position, wparam, lparam, mode);
  return result;
}

void window_paint_elements(int window_index, int first, int last, const RectF& rect,
                           RedrawMode mode) {
  const WindowRecord* window = window_record(window_index);
  if (!window) return;
  const HWND hwnd = window->hwnd;
  std::vector<int> ids;
  // Clamps the range to the list, so a caller may pass a `last` of 0, as happens for what lies
  // below position 1, and nothing is painted.
  for (int position = std::max(first, 1); position <= std::min(last, window->elements.size());
       ++position)
    ids.push_back(window->elements[position].id);
  for (const int id : ids) {
    // The window is found again by its handle too, as its index may have changed during a handler.
    const int index = find_window_index(hwnd);
    const int position = find_element_position(index, id);
    const ElementRecord* record = element_record(index, position);
    if (!record || record->visible == 0 || !rectf_intersects(record->bounds, rect)) continue;
    element_send_message(index, position, hwnd, WM_PAINT, 0, PAINT_PLAIN, mode);
  }
}

int element_hit_test(int window_index, LPARAM lparam, int* out_id) {
  const WindowRecord* window = window_record(window_index);
  if (!window) return 0;
  // The cast to short keeps the sign: a low word of 0xFFF6 is -10, a point left of the client
  // area, and not 65526.
  const double x = static_cast<short>(LOWORD(lparam));
  const double y = static_cast<short>(HIWORD(lparam));
  // Runs from the top down, so where elements overlap the one painted last wins. On a miss out_id
  // is left unwritten.
  for (int position = window->elements.size(); position >= 1; --position) {
    const ElementRecord& record = window->elements[position];
    if (record.visible != 0 && rectf_contains_point(record.bounds, x, y)) {
      if (out_id) *out_id = record.id;
      return position;
    }
  }
  return 0;
}

// With 3 removed, a tracked 5 becomes 4, a tracked 2 stays, and 0, meaning none, stays 0.
int window_adjust_tracked_position(int tracked, int removed) {
  if (tracked == removed) return 0;
  if (tracked > removed) return tracked - 1;
  return tracked;
}

bool window_remove_element(int window_index, int element_id) {
  int position = find_element_position(window_index, element_id);
  if (position == 0) return false;
  WindowRecord* window = window_record(window_index);
  const HWND hwnd = window->hwnd;
  SkinWindow* owner = window->owner;
  // The flag is cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns,
  // and code run by that message should find the capture already given up.
  if (owner->capture_flag() == 1) {
    owner->set_capture_flag(0);
    ReleaseCapture();
  }
  // From here on the element is no longer focused, hovered or captured. The
  // positions above it move down only with its record: moved now, one of
  // them would name the element itself during its WM_DESTROY.
  owner->set_focused_position(untracked(owner->focused_position(), position));
  owner->set_hovered_position(untracked(owner->hovered_position(), position));
  owner->set_captured_position(untracked(owner->captured_position(), position));
  delete_tool(owner->tooltip_window(), hwnd, element_id);
  Element* element = window->elements[position].element;
  // Forced: a hidden or suspended element frees what it owns too.
  element_send_message(window_index, position, hwnd, WM_DESTROY, 0, 0, RedrawMode::Standalone,
                       true);
  // The handler may have moved things: find the window and the element again.
  window_index = find_window_index(hwnd);
  position = find_element_position(window_index, element_id);
  // Either the handler already took the element out, or its freed id now belongs to another
  // element, which must not be removed in its place.
  if (position == 0 || element_at(window_index, position) != element) return true;
  // Cleared so that the element's destructor finds no position and does not take out a record
  // again. forget_element still works, as it reads the id from the record.
  element->set_window_index(0);
  element->set_id(0);
  const RectF bounds = element_record(window_index, position)->bounds;
  forget_element(window_index, position);
  window_redraw_rect(window_index, bounds, true, true);
  return true;
}

// ---- Element timers -------------------------------------------------------------------------

UINT_PTR element_timer_id(int window_index, int position) {
  return (static_cast<UINT_PTR>(position & 0xFFFF) << 16) |
         static_cast<UINT_PTR>(window_index & 0xFFFF);
}

UINT_PTR element_timer_start(int window_index, int position, std::optional<int> interval) {
  const ElementRecord* element = element_record(window_index, position);
  if (!element) return 0;
  WindowRecord* window = window_record(window_index);
  const int element_id = element->id;
  const UINT_PTR timer_id = element_timer_id(window_index, position);
  // Ends timers this element armed at earlier positions, whose ids differ from the one computed
  // now.
  kill_element_timers(*window, element_id);
  // The same id may still be running for an element that stood at this position before. It is
  // stopped, and the entry written below passes the id to this element.
  KillTimer(window->hwnd, timer_id);
  timer_set_default(window->hwnd, timer_id, interval);
  window->armed_timers[timer_id] = element_id;
  return timer_id;
}

void element_timer_stop(HWND hwnd, UINT_PTR timer_id) {
  KillTimer(hwnd, timer_id);
  if (WindowRecord* window = window_record(find_window_index(hwnd)))
    window->armed_timers.erase(timer_id);
}

int element_timer_owner(int window_index, UINT_PTR timer_id) {
  const WindowRecord* window = window_record(window_index);
  if (!window) return 0;
  const auto it = window->armed_timers.find(timer_id);
  return it == window->armed_timers.end() ? 0 : it->second;
}

bool element_timer_armed(int window_index, int element_id) {
  const WindowRecord* window = window_record(window_index);
  if (!window) return false;
  for (const auto& armed : window->armed_timers)
    if (armed.second == element_id) return true;
  return false;
}

void element_timers_stop(int window_index, int element_id) {
  if (WindowRecord* window = window_record(window_index)) kill_element_timers(*window, element_id);
}

void element_timer_route(int window_index, UINT_PTR timer_id, LPARAM lparam) {
  WindowRecord* window = window_record(window_index);
  if (!window || window->owner->busy()) return;
  const auto it = window->armed_timers.find(timer_id);
  if (it == window->armed_timers.end()) {
    if (HIWORD(timer_id) != 0) KillTimer(window->hwnd, timer_id);
    return;
  }
  // The map holds the element's id, so a timer armed at position 3 still reaches its element after
  // that has moved to 2.
  const int position = find_element_position(window_index, it->second);
  // The owner has left the list, so the timer is ended here or it would go on firing for nobody.
  if (position == 0) {
    KillTimer(window->hwnd, timer_id);
    window->armed_timers.erase(it);
    return;
  }
  element_send_message(window_index, position, window->hwnd, WM_TIMER, timer_id, lparam,
                       RedrawMode::Standalone);
}
