// Elements in a window: ids and positions, message delivery, hit tests,
// visibility, z-order and the routing of element timers.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "tests/core_window_support.h"

namespace {

// Drives elements inside a real window and checks what reaches them. The fixture attaches a window
// without caption buttons and empties the probe log; the tests create probes, act on them through
// element calls or window messages, and compare the log, the tracked positions and the timer
// owners with what they expect. The probes share the log, so it has to be cleared right before the
// step under test. An id stays with its element while it is created, whereas positions count from
// 1 at the bottom and shift as elements are removed or restacked.
constexpr ARGB RED = 0xFFFF0000;
constexpr ARGB GREEN = 0xFF00FF00;
constexpr ARGB BLUE = 0xFF0000FF;

WindowAttachOptions plain_window(int caption_flags = 0) {
  WindowAttachOptions options;
  options.caption_flags = caption_flags;
  options.frame_style = FRAME_PLAIN;
  return options;
}

// The casts keep the low 16 bits, so -5 travels as 0xFFFB. The hit test has to read the halves as
// signed numbers to find the element at negative x.
LPARAM point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class ElementTest : public testing::Test {
 protected:
  void SetUp() override {
    window.attach(plain_window());
    probe_log().clear();
  }
  // n probes side by side, 10 px apart, tagged 1..n.
  void make_probes(int n) {
    // Probe i covers x from 10 * (i - 1) up to 10 * i, so neighbours share an edge but do not
    // overlap, and repainting one does not involve the next. In the fresh window tag, id and
    // position are equal.
    for (int i = 1; i <= n; ++i) {
      probes.push_back(std::make_unique<ProbeElement>(i, RED));
      probes.back()->create(window.hwnd(), 10.0f * (i - 1), 0, 10, 10);
    }
    probe_log().clear();
  }
  ProbeElement& probe(int tag) { return *probes[tag - 1]; }

  // Members are destroyed in reverse order, so the probes go while the window they were created in
  // still exists. Swapping the two declarations would reverse that.
  TestWindow window{120, 80};
  std::vector<std::unique_ptr<ProbeElement>> probes;
};

// ---- Ids and tracked positions ---------------------------------------------------------------

TEST_F(ElementTest, IdsAreTheSmallestFreeAndNewElementsGoOnTop) {
  make_probes(3);
  EXPECT_EQ(probe(1).element_id(), 1);
  EXPECT_EQ(probe(3).element_id(), 3);
  EXPECT_EQ(probe(2).element_destroy(), 1);
  EXPECT_FALSE(probe(2).element_is_created());
  EXPECT_EQ(probe(2).element_bounds(), RectF{});
  EXPECT_EQ(find_element_position(window.index(), 3), 2);

  ProbeElement fourth(4, GREEN);
  // Takes id 2, the gap between 1 and 3, yet lands at position 3 on top: a low id says nothing
  // about the stacking.
  EXPECT_EQ(fourth.create(window.hwnd(), 0, 20, 5, 5), 2);
  EXPECT_EQ(find_element_position(window.index(), 2), 3);
  EXPECT_EQ(element_first_free_id(window.hwnd()), 4);
  EXPECT_EQ(element_id_used(window.hwnd(), 2), 3);
  // Creating again while created does nothing; a removed element registers anew.
  fourth.element_create(window.hwnd(), {0, 0, 1, 1}, ELEMENT_LABEL);
  EXPECT_EQ(element_count(window.index()), 3);
  EXPECT_EQ(probe(2).create(window.hwnd(), 1, 1, 1, 1), 4);
  EXPECT_EQ(probe(2).element_destroy(), 1);
  EXPECT_EQ(probe(2).element_destroy(), 1);  // never created (any more)

  // A handle that no SkinWindow has leaves the element not created.
  TestWindow bare(40, 40);
  ProbeElement stray(9, RED);
  EXPECT_EQ(stray.create(bare.hwnd(), 0, 0, 5, 5), 0);
  EXPECT_FALSE(stray.element_is_created());
  EXPECT_EQ(stray.element_window_index(), 0);
}

TEST_F(ElementTest, RemovalKeepsTrackedPositionsOnTheirElements) {
  struct Case {
    int tracked;
    int removed;  // position
    int expected;
  };
  // Removal below the tracked position lowers it by one (5 with 2 removed gives 4), removal of the
  // tracked element clears it to 0, and removal above leaves it alone. The case with 0 tracked
  // makes sure that "nothing" is not lowered to -1.
  const Case cases[] = {{5, 2, 4}, {5, 5, 0}, {5, 6, 5}, {0, 1, 0}, {1, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tracked " << c.tracked << ", removed " << c.removed);
    TestWindow w(120, 40);
    w.attach(plain_window());
    std::vector<std::unique_ptr<ProbeElement>> list;
    for (int i = 1; i <= 6; ++i) {
      list.push_back(std::make_unique<ProbeElement>(i, RED));
      list.back()->create(w.hwnd(), 10.0f * i, 0, 10, 10);
    }
    w.skin.set_focused_position(c.tracked);
    w.skin.set_hovered_position(c.tracked);
    w.skin.set_captured_position(c.tracked);
    ASSERT_TRUE(window_remove_element(w.index(), list[c.removed - 1]->element_id()));
    EXPECT_EQ(w.skin.focused_position(), c.expected);
    EXPECT_EQ(w.skin.hovered_position(), c.expected);
    EXPECT_EQ(w.skin.captured_position(), c.expected);
    if (c.expected != 0) {
      EXPECT_EQ(element_at(w.index(), c.expected), list[c.tracked - 1].get());
    }
  }
  EXPECT_FALSE(window_remove_element(window.index(), 42));
}

// Notes, during its own WM_DESTROY, what the window tracks.
class DestroyWitness : public ProbeElement {
 public:
  using ProbeElement::ProbeElement;
  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override {
    if (message == WM_DESTROY) {
      const SkinWindow* window = window_object(window_index);
      had_focus = element_has_focus();
      focused = element_at(window_index, window->focused_position());
      hovered = element_at(window_index, window->hovered_position());
      captured = element_at(window_index, window->captured_position());
    }
    return ProbeElement::on_message(hwnd, message, wparam, lparam, window_index, position, mode);
  }
  // Starts as true so that the later false proves the handler ran; the null pointers alone could
  // not show that when null is the expected outcome.
  bool had_focus = true;
  Element* focused = nullptr;
  Element* hovered = nullptr;
  Element* captured = nullptr;
};

TEST(ElementRemoval, TheElementIsNoLongerTrackedDuringItsOwnDestroyMessage) {
  // Five elements; the third is removed while the tracked one is below it,
  // the removed one itself, right above it or further up.
  for (const int tracked : {2, 3, 4, 5}) {
    SCOPED_TRACE(tracked);
    TestWindow w(120, 40);
    w.attach(plain_window());
    std::vector<std::unique_ptr<DestroyWitness>> list;
    for (int i = 1; i <= 5; ++i) {
      list.push_back(std::make_unique<DestroyWitness>(i, RED));
      list.back()->create(w.hwnd(), 10.0f * i, 0, 10, 10);
    }
    w.skin.set_focused_position(tracked);
    w.skin.set_hovered_position(tracked);
    w.skin.set_captured_position(tracked);
    DestroyWitness& removed = *list[2];
    ASSERT_EQ(removed.element_destroy(), 1);

    // For tracked 4 and 5 the numbers drop to 3 and 4, but the elements they name stay the same,
    // so only tracked 3 expects null.
    Element* const expected = tracked == 3 ? nullptr : list[tracked - 1].get();
    EXPECT_FALSE(removed.had_focus);
    EXPECT_EQ(removed.focused, expected);
    EXPECT_EQ(removed.hovered, expected);
    EXPECT_EQ(removed.captured, expected);
    // Afterwards each position still names its element.
    EXPECT_EQ(element_at(w.index(), w.skin.focused_position()), expected);
    EXPECT_EQ(element_at(w.index(), w.skin.hovered_position()), expected);
    EXPECT_EQ(element_at(w.index(), w.skin.captured_position()), expected);
  }
}

TEST_F(ElementTest, RemovalSendsWmDestroyToHiddenAndSuspendedElementsToo) {
  enum class State { Visible, Hidden, Suspended };
  for (const State state : {State::Visible, State::Hidden, State::Suspended}) {
    SCOPED_TRACE(static_cast<int>(state));
    ProbeElement probe(7, RED);
    // The last argument is the initial visibility. Hidden elements get no unforced messages and
    // suspended ones no paint requests, yet WM_DESTROY must arrive exactly once in either state.
    probe.create(window.hwnd(), 0, 0, 10, 10, state == State::Hidden ? 0 : 1);
    if (state == State::Suspended) probe.element_suspend();
    probe_log().clear();
    EXPECT_EQ(probe.element_destroy(), 1);
    EXPECT_EQ(logged(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(probe.element_is_created());
  }
}

// ---- Delivery --------------------------------------------------------------------------------

void first_routine(int, int position, WPARAM wparam, LPARAM, RedrawMode) {
  // Tag 100 marks this routine and cannot be mistaken for a probe's small tag. Only wparam and
  // position come from the call; the other fields are fixed, so an expected entry has Chained
  // whatever mode was sent.
  probe_log().push_back({100, 0, wparam, 0, RedrawMode::Chained, position});
}
void second_routine(int, int position, WPARAM wparam, LPARAM, RedrawMode) {
  probe_log().push_back({200, 0, wparam, 0, RedrawMode::Chained, position});
}

TEST_F(ElementTest, DeliveryMatrix) {
  struct Case {
    int visible;
    int live;
    bool force;
    bool delivered;
  };
  // Unforced delivery needs visible to be exactly 1 and the element to be live: a visible value of
  // 2 is refused. Force overrides either of the two on its own.
  const Case cases[] = {{1, 1, false, true},  {0, 1, false, false}, {1, 0, false, false},
                        {0, 0, false, false}, {0, 1, true, true},   {1, 0, true, true},
                        {2, 1, false, false}};
  make_probes(1);
  ProbeElement& p = probe(1);
  p.result = 77;
  const int index = window.index();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "visible " << c.visible << " live " << c.live << " force " << c.force);
    probe_log().clear();
    // Set directly in the window's record, because element_visible would send notices and repaint,
    // and the case needs values such as 2.
    element_record(index, 1)->visible = c.visible;
    p.element_live(c.live);
    const LRESULT result = element_send_message(index, 1, window.hwnd(), WM_KEYDOWN, 65, 3,
                                                RedrawMode::Standalone, c.force);
    EXPECT_EQ(result, c.delivered ? 77 : 0);
    EXPECT_EQ(probe_log().size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_EQ(probe_log()[0], (ProbeEntry{1, WM_KEYDOWN, 65, 3, RedrawMode::Standalone, 1}));
    }
  }
  element_record(index, 1)->visible = 1;
  p.element_live(1);
  EXPECT_EQ(element_send_message(index, 2, window.hwnd(), WM_KEYDOWN, 0, 0, RedrawMode::Chained),
            0);
  EXPECT_EQ(element_send_message(0, 1, window.hwnd(), WM_KEYDOWN, 0, 0, RedrawMode::Chained), 0);

  // The bound routine runs after the class handler; binding again replaces it.
  p.element_bind_event(WM_KEYUP, first_routine);
  p.element_bind_event(WM_CHAR, second_routine);
  p.element_bind_event(WM_KEYUP, second_routine);
  EXPECT_EQ(p.event_table().size(), 2u);
  probe_log().clear();
  // The routine returns nothing, so the result is still the 77 of the class handler, which is
  // logged first.
  EXPECT_EQ(element_send_message(index, 1, window.hwnd(), WM_KEYUP, 9, 0, RedrawMode::Chained), 77);
  ASSERT_EQ(probe_log().size(), 2u);
  EXPECT_EQ(probe_log()[0].probe, 1);
  EXPECT_EQ(probe_log()[1], (ProbeEntry{200, 0, 9, 0, RedrawMode::Chained, 1}));
  // No routine for other messages, and none for an undelivered one.
  probe_log().clear();
  element_record(index, 1)->visible = 0;
  element_send_message(index, 1, window.hwnd(), WM_KEYUP, 9, 0, RedrawMode::Chained);
  EXPECT_TRUE(probe_log().empty());
}

// ---- Hit tests ----------------------------------------------------------------------------------

TEST_F(ElementTest, HitTestTable) {
  ProbeElement a(1, RED), b(2, GREEN), left(3, BLUE), hidden(4, BLUE);
  a.create(window.hwnd(), 10, 10, 20, 20);
  b.create(window.hwnd(), 20, 20, 20, 20);
  left.create(window.hwnd(), -20, 50, 30, 10);
  hidden.create(window.hwnd(), 0, 0, 100, 100, 0);
  struct Case {
    int x, y;
    int position;
  };
  // a spans 10 to 30 and b 20 to 40 both ways, so (25, 25) goes to b, the upper one. Left and top
  // edges count as inside, right and bottom do not: x = 29 hits a, x = 30 misses. The hidden
  // element covers (9, 15) and is topmost, yet that point finds nothing. (-5, 55) checks negative
  // coordinates.
  const Case cases[] = {{15, 15, 1}, {25, 25, 2}, {20, 20, 2}, {10, 10, 1},
                        {29, 12, 1}, {30, 12, 0}, {40, 25, 0}, {39, 39, 2},
                        {9, 15, 0},  {-5, 55, 3}, {25, 40, 0}, {-21, 55, 0}};
  for (const Case& c : cases) {
    int id = -1;
    EXPECT_EQ(element_hit_test(window.index(), point(c.x, c.y), &id), c.position)
        << "(" << c.x << ", " << c.y << ")";
    const int expected_id = c.position ? element_record(window.index(), c.position)->id : -1;
    EXPECT_EQ(id, expected_id);
  }
}

TEST(ElementGeometry, PointAndOverlapTolerances) {
  const RectF r{0, 0, 10, 10};
  EXPECT_TRUE(rectf_contains_point(r, 0, 0));
  // Each edge sits slightly below its nominal value, by at least 0.5e-7 and less than 2e-7. Hence
  // a point 0.5e-7 left of 0 is inside, while one 0.5e-7 short of 10 is already outside, and a
  // point near a shared edge belongs to one neighbour only.
  EXPECT_TRUE(rectf_contains_point(r, -0.5e-7, 5));
  EXPECT_FALSE(rectf_contains_point(r, -2e-7, 5));
  EXPECT_TRUE(rectf_contains_point(r, 9.9999998, 5));
  EXPECT_FALSE(rectf_contains_point(r, 9.99999995, 5));
  EXPECT_FALSE(rectf_contains_point(r, 10, 5));
  EXPECT_FALSE(rectf_contains_point(r, 5, 10));
  EXPECT_FALSE(rectf_intersects(r, {10, 0, 10, 10}));
  EXPECT_TRUE(rectf_intersects(r, {9.5f, 0, 10, 10}));
  EXPECT_FALSE(rectf_intersects(r, {0, 10, 10, 10}));
  EXPECT_FALSE(rectf_intersects(r, {-10, 0, 10, 10}));
  EXPECT_TRUE(rectf_intersects(r, {2, 2, 1, 1}));
  EXPECT_TRUE(rectf_intersects(r, {5, 5, 0, 0}));  // an empty rectangle inside overlaps
}

// ---- Visibility, bounds, z-order, tooltips ---------------------------------------------------

TEST_F(ElementTest, ShowingHidingAndMoving) {
  // Probe 2 only touches probe 1 at x = 10, so repainting probe 1's area adds no entry for it and
  // the counts below are exact.
  make_probes(2);
  ProbeElement& p = probe(1);
  // Hiding: the forced notice, then the area is repainted without it.
  p.element_visible(0);
  ASSERT_FALSE(probe_log().empty());
  EXPECT_EQ(probe_log()[0],
            (ProbeEntry{1, ELEMENT_HIDDEN_MESSAGE, 0, 0, RedrawMode::Standalone, 1}));
  EXPECT_EQ(probe_log().size(), 1u);
  EXPECT_EQ(p.element_visible(), 0);
  probe_log().clear();
  p.element_visible(0);
  EXPECT_TRUE(probe_log().empty());
  // Showing, also when already shown: the notice and a standalone repaint.
  for (int round = 0; round < 2; ++round) {
    probe_log().clear();
    p.element_visible(1);
    ASSERT_EQ(probe_log().size(), 2u);
    EXPECT_EQ(probe_log()[0],
              (ProbeEntry{1, ELEMENT_SHOWN_MESSAGE, 0, 0, RedrawMode::Standalone, 1}));
    EXPECT_EQ(probe_log()[1], (ProbeEntry{1, WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Standalone, 1}));
  }

  // Moving: a negative width becomes 0; the element repaints at its new place.
  probe_log().clear();
  p.element_set_bounds(50, 40, -5, std::nullopt);
  EXPECT_EQ(p.element_bounds(), (RectF{50, 40, 0, 10}));
  EXPECT_EQ(element_record(window.index(), 1)->bounds, (RectF{50, 40, 0, 10}));
  EXPECT_EQ(p.element_visible(), 1);
  ASSERT_EQ(logged(WM_PAINT).size(), 1u);
  EXPECT_EQ(logged(WM_PAINT)[0].mode, RedrawMode::Standalone);
  EXPECT_EQ(p.element_left(), 50);
  EXPECT_EQ(p.element_width(7), 7);
  EXPECT_EQ(p.element_height(), 10);

  // Suspended: no paint request reaches it, element_redraw does nothing.
  p.element_suspend();
  probe_log().clear();
  p.element_redraw();
  EXPECT_TRUE(probe_log().empty());
  p.element_resume();
  p.element_redraw();
  EXPECT_EQ(probe_log().size(), 1u);
}

// The two caption buttons hold positions 1 and 2, so a, b and c start at 3, 4 and 5. Sending c to
// the bottom gives it 3, not 1, and moves a to 4 and b to 5. Calling without an argument lifts a
// to 5, b falls to 4, and c keeps 3 and the focus.
TEST(ElementZOrder, BottomStaysAboveLeadingCaptionButtons) {
  TestWindow window(200, 80);
  WindowAttachOptions options;
  options.caption_flags = CAPTION_CLOSE | CAPTION_MAXIMISE;
  options.frame_style = FRAME_PLAIN;
  window.attach(options);
  ProbeElement a(1, RED), b(2, GREEN), c(3, BLUE);
  a.create(window.hwnd(), 10, 30, 10, 10);
  b.create(window.hwnd(), 20, 30, 10, 10);
  c.create(window.hwnd(), 30, 30, 10, 10);
  window.skin.set_focused_position(5);  // c
  c.element_set_z_order(0);
  EXPECT_EQ(find_element_position(window.index(), c.element_id()), 3);
  EXPECT_EQ(find_element_position(window.index(), a.element_id()), 4);
  EXPECT_EQ(window.skin.focused_position(), 3);  // the focus follows its element
  EXPECT_TRUE(c.element_has_focus());
  a.element_set_z_order();
  EXPECT_EQ(find_element_position(window.index(), a.element_id()), 5);
  EXPECT_TRUE(c.element_has_focus());
  EXPECT_FALSE(a.element_has_focus());
}

TEST_F(ElementTest, TooltipToolKeepsTheRectangleItWasAddedWith) {
  make_probes(1);
  ProbeElement& p = probe(1);
  ASSERT_NE(window.skin.tooltip_window(), nullptr);
  p.element_tooltip_text(Text("tip"), true);
  EXPECT_EQ(p.tooltip_record().tool_id, static_cast<UINT_PTR>(p.element_id()));
  EXPECT_EQ(SendMessageA(window.skin.tooltip_window(), TTM_GETTOOLCOUNT, 0, 0), 1);
  p.element_set_bounds(40, 40);
  const RECT rect = p.tooltip_record().rect;
  // RECT has no equality operator, so its sides are compared as vectors.
  EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
            (std::vector<LONG>{0, 0, 10, 10}));
  EXPECT_EQ(p.element_tooltip_text(), Text("tip"));
  p.element_destroy();
  EXPECT_EQ(SendMessageA(window.skin.tooltip_window(), TTM_GETTOOLCOUNT, 0, 0), 0);
}

// ---- Element timers -----------------------------------------------------------------------------

TEST_F(ElementTest, TicksReachOnlyTheElementThatArmedTheTimer) {
  make_probes(3);
  const int index = window.index();
  const HWND hwnd = window.hwnd();
  // The interval is 100 seconds so that no real tick interferes; the test sends WM_TIMER itself.
  const UINT_PTR id = element_timer_start(index, 3, 100000);
  ASSERT_EQ(id, element_timer_id(index, 3));
  // The id packs the position above the low 16 bits and the window index below: position 3 in
  // window 1 gives 196609. The owner is kept separately as an element id, so it stays right when
  // positions shift.
  EXPECT_EQ(id, static_cast<UINT_PTR>(3 * 65536 + index));
  EXPECT_EQ(element_timer_owner(index, id), probe(3).element_id());

  // The element moves down a place and another takes its old position.
  probe(1).element_destroy();
  ProbeElement newcomer(4, GREEN);
  newcomer.create(hwnd, 0, 30, 10, 10);
  ASSERT_EQ(find_element_position(index, newcomer.element_id()), 3);
  probe_log().clear();
  // The id still encodes position 3, where the newcomer now is, but the tick has to follow the
  // owner: it arrives at probe 3, now at position 2, with the original id in wparam.
  SendMessageA(hwnd, WM_TIMER, id, 0);
  ASSERT_EQ(logged(WM_TIMER).size(), 1u);
  EXPECT_EQ(logged(WM_TIMER)[0], (ProbeEntry{3, WM_TIMER, id, 0, RedrawMode::Standalone, 2}));

  // No tick while the window is busy; the timer stays.
  probe_log().clear();
  window.skin.set_busy(true);
  SendMessageA(hwnd, WM_TIMER, id, 0);
  window.skin.set_busy(false);
  EXPECT_TRUE(logged(WM_TIMER).empty());
  EXPECT_EQ(element_timer_owner(index, id), probe(3).element_id());

  // Arming another id replaces the element's timer.
  const UINT_PTR moved = element_timer_start(index, 2);
  // An element holds one timer at a time: the start at position 2, where probe 3 is now, ends the
  // one armed under position 3. KillTimer failing shows that the system timer is gone too, not
  // just the entry.
  EXPECT_EQ(element_timer_owner(index, id), 0);
  EXPECT_EQ(element_timer_owner(index, moved), probe(3).element_id());
  EXPECT_FALSE(KillTimer(hwnd, id));

  // A removed element's timer goes with it.
  probe(3).element_destroy();
  EXPECT_EQ(element_timer_owner(index, moved), 0);
  EXPECT_FALSE(KillTimer(hwnd, moved));

  // An element timer id that nothing armed is killed; other timers are left alone.
  const UINT_PTR stale = element_timer_id(index, 1);
  // 77 is below 65536, so its position part is 0, which belongs to no element; that is how it can
  // be told from an element timer id.
  const UINT_PTR foreign = 77;
  SetTimer(hwnd, stale, 100000, nullptr);
  SetTimer(hwnd, foreign, 100000, nullptr);
  probe_log().clear();
  SendMessageA(hwnd, WM_TIMER, stale, 0);
  SendMessageA(hwnd, WM_TIMER, foreign, 0);
  EXPECT_TRUE(logged(WM_TIMER).empty());
  // KillTimer doubles as the check: failure means the stale timer was already killed by its tick,
  // success that the foreign one was still running.
  EXPECT_FALSE(KillTimer(hwnd, stale));
  EXPECT_TRUE(KillTimer(hwnd, foreign));
}

}  // namespace
