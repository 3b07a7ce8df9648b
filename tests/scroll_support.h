// What the scroll bar tests share: a skinned window with one bar, presses
// delivered as the window's mouse dispatch delivers them (the window's
// capture state set for the bar), timer ticks through the toolkit's timer
// routing, the left button's state from a test seam, and the reports of the
// change handler.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/core_window_support.h"
#include "toolkit/core/window_mouse.h"
#include "toolkit/elements/scroll_bar.h"

namespace scroll_test {

inline constexpr int W = 320, H = 260;
inline constexpr ARGB SKIN = 0xFF808080;
inline constexpr COLORREF BASE = RGB(0, 0, 160);  // dark: the ink is light

// x, y, width, height. The vertical bar: arrows (21, 21) and (21, 207),
// 12 x 12; track y 34 to 206. The horizontal one: track x 54 to 286.
inline constexpr RECT VERTICAL{20, 20, 14, 200};
inline constexpr RECT HORIZONTAL{40, 230, 260, 14};

inline bool button_down = true;

inline const WindowInputSystem& test_input() {
  static const WindowInputSystem calls = [] {
    WindowInputSystem c = system_window_input();
    c.left_button_down = [] { return button_down; };
    return c;
  }();
  return calls;
}

struct Report {
  Element* owner;
  int position;
  friend bool operator==(const Report&, const Report&) = default;
};
inline std::vector<Report> reports;
inline int record_change(Element* owner, int position) {
  reports.push_back({owner, position});
  return position + 1;
}
inline std::vector<int> reported_positions() {
  std::vector<int> result;
  for (const Report& r : reports) result.push_back(r.position);
  return result;
}

class ScrollBarFixture : public testing::Test {
 protected:
  void SetUp() override {
    reports.clear();
    button_down = true;
    set_window_input(&test_input());
    WindowAttachOptions options;
    options.skin = png_bytes(W, H, [](int, int) { return SKIN; });
    options.frame_style = FRAME_PLAIN;
    options.caption_flags = 0;
    options.element_fade = element_fade();
    window.attach(options);
  }
  void TearDown() override { set_window_input(nullptr); }
  virtual int element_fade() const { return 0; }

  // A bar already registered is removed first.
  int create(ScrollBar& b, const RECT& r, int orientation, bool visible = true, ARGB back = 0) {
    if (b.element_id() != 0) b.element_destroy();
    const int id = b.scroll_bar_create(window.hwnd(), r.left, r.top, r.right, r.bottom,
                                       orientation, BASE, back, visible);
    b.scroll_bar_set_change_handler(record_change);
    return id;
  }
  void create_vertical() { create(bar, VERTICAL, SCROLL_BAR_VERTICAL); }
  void create_horizontal() { create(bar, HORIZONTAL, SCROLL_BAR_HORIZONTAL); }

  int position_of(const Element& e) const {
    return find_element_position(window.index(), e.element_id());
  }
  void send_to(const ScrollBar& b, UINT message, WPARAM wparam, LPARAM lparam,
               RedrawMode mode = RedrawMode::Standalone) {
    element_send_message(window.index(), position_of(b), window.hwnd(), message, wparam, lparam,
                         mode);
  }
  void send(UINT message, WPARAM wparam, LPARAM lparam,
            RedrawMode mode = RedrawMode::Standalone) {
    send_to(bar, message, wparam, lparam, mode);
  }
  // The capture is the bar's before its press arrives and until its release
  // has been delivered.
  void press(POINT at, const ScrollBar* b = nullptr) {
    if (!b) b = &bar;
    window.skin.set_capture_flag(1);
    window.skin.set_captured_position(position_of(*b));
    send_to(*b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  void move(POINT at, WPARAM keys = MK_LBUTTON) {
    send(WM_MOUSEMOVE, keys, MAKELPARAM(at.x, at.y));
  }
  void release(POINT at) {
    send(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    window.skin.set_captured_position(0);
    window.skin.set_capture_flag(0);
  }
  // A point `along` the bar's axis, in the middle across it.
  POINT at(int along) const {
    const RectF b = bar.element_bounds();
    return bar.horizontal() ? POINT{along, static_cast<int>(b.y + b.height / 2)}
                            : POINT{static_cast<int>(b.x + b.width / 2), along};
  }

  std::optional<UINT_PTR> timer() const {
    for (const auto& [id, element_id] : window.record().armed_timers)
      if (element_id == bar.element_id()) return id;
    return std::nullopt;
  }
  void tick() {
    const std::optional<UINT_PTR> id = timer();
    ASSERT_TRUE(id) << "no timer armed";
    element_timer_route(window.index(), *id, 0);
  }
  // Screen coordinates, as the window forwards the wheel.
  void wheel(int delta) {
    const RECT& s = window.record().screen_rect;
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(s.left + 5, s.top + 5),
         RedrawMode::Chained);
  }

  TestWindow window{W, H};
  ScrollBar bar;
};

}  // namespace scroll_test
