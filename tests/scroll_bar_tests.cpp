// The scroll bar element on a real skinned window: arrows and their repeat,
// thumb drags, the wheel, binding to an owner, empty ranges and the fade-in.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "tests/scroll_support.h"
#include "toolkit/core/element_redraw.h"

namespace {

using namespace scroll_test;
using ScrollBarTest = ScrollBarFixture;

// ---- Creation and setters ---------------------------------------------------------------

TEST_F(ScrollBarTest, CreateSetsDefaultsAndRegistersOnce) {
  const int id = create(bar, VERTICAL, SCROLL_BAR_VERTICAL);
  ASSERT_NE(id, 0);
  const ElementRecord* record = element_record(window.index(), position_of(bar));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->type, ELEMENT_SCROLL_BAR);
  EXPECT_EQ(record->visible, 1);
  EXPECT_EQ(record->focusable, 1);
  EXPECT_EQ(bar.element_cursor(), DEFAULT_CURSOR_ID);
  EXPECT_EQ(bar.scroll_bar_position(), 1);
  EXPECT_EQ(bar.scroll_bar_minimum(), 1);
  EXPECT_EQ(bar.scroll_bar_maximum(), 100);
  EXPECT_EQ(bar.scroll_bar_aux_step(), 1);
  EXPECT_EQ(bar.scroll_bar_line_step(), 1);
  EXPECT_EQ(bar.scroll_bar_live_notify(), 1);
  EXPECT_EQ(bar.scroll_bar_orientation(), SCROLL_BAR_VERTICAL);
  EXPECT_EQ(bar.thumb_length(), 30);
  EXPECT_EQ(bar.track(), (RectF{21, 34, 12, 172}));  // the first paint laid it out

  // A second create resets the values but keeps the registration.
  bar.scroll_bar_position(40);
  bar.scroll_bar_maximum(7);
  EXPECT_EQ(bar.scroll_bar_create(window.hwnd(), 0, 0, 50, 50, SCROLL_BAR_HORIZONTAL), id);
  EXPECT_EQ(element_count(window.index()), 1);
  EXPECT_EQ(bar.scroll_bar_position(), 1);
  EXPECT_EQ(bar.scroll_bar_maximum(), 100);
  EXPECT_TRUE(bar.horizontal());

  ScrollBar hidden;
  create(hidden, HORIZONTAL, SCROLL_BAR_HORIZONTAL, false);
  EXPECT_EQ(hidden.element_visible(), 0);
  EXPECT_EQ(hidden.track(), RectF{});  // never painted

  ScrollBar orphan;
  EXPECT_EQ(orphan.scroll_bar_create(nullptr, 0, 0, 14, 100), 0);
}

TEST_F(ScrollBarTest, SettersStoreWithoutNotifyingOrClamping) {
  create_vertical();
  EXPECT_EQ(bar.scroll_bar_position(500), 500);
  EXPECT_EQ(bar.scroll_bar_minimum(-3), -3);
  EXPECT_EQ(bar.scroll_bar_maximum(9), 9);
  EXPECT_EQ(bar.scroll_bar_line_step(4), 4);
  EXPECT_EQ(bar.scroll_bar_aux_step(8), 8);
  EXPECT_EQ(bar.scroll_bar_live_notify(0), 0);
  EXPECT_EQ(bar.scroll_bar_position(), 500);
  EXPECT_TRUE(reports.empty());
  bar.scroll_bar_clamp();
  EXPECT_EQ(bar.scroll_bar_position(), 9);
  bar.scroll_bar_position(-10);
  bar.scroll_bar_clamp();
  EXPECT_EQ(bar.scroll_bar_position(), -3);
  EXPECT_TRUE(reports.empty());
  // Unbound, the handler gets no owner.
  EXPECT_EQ(bar.scroll_bar_notify_change(), -2);
  EXPECT_EQ(reports, (std::vector<Report>{{nullptr, -3}}));
  bar.scroll_bar_set_change_handler(nullptr);
  EXPECT_EQ(bar.scroll_bar_notify_change(), 0);
}

// ---- Arrows -----------------------------------------------------------------------------

struct RepeatCase {
  int orientation;
  bool second_arrow;
  int start, step;
  std::vector<int> reported;  // one per tick; the last tick finds the bound
};

TEST_F(ScrollBarTest, ArrowRepeatsByTicksUpToTheBound) {
  const RepeatCase cases[] = {
      {SCROLL_BAR_VERTICAL, true, 96, 2, {98, 100, 100}},
      {SCROLL_BAR_VERTICAL, false, 3, 1, {2, 1, 1}},
      {SCROLL_BAR_HORIZONTAL, false, 6, 4, {2, 1, 1}},
      {SCROLL_BAR_HORIZONTAL, true, 99, 5, {100, 100}},
      {SCROLL_BAR_VERTICAL, true, 100, 1, {100}},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << (c.second_arrow ? " up" : " down"));
    c.orientation == SCROLL_BAR_HORIZONTAL ? create_horizontal() : create_vertical();
    bar.scroll_bar_position(c.start);
    bar.scroll_bar_line_step(c.step);
    reports.clear();
    const RectF b = bar.element_bounds();
    const int along = bar.horizontal() ? static_cast<int>(c.second_arrow ? b.x + b.width - 6 : b.x + 6)
                                       : static_cast<int>(c.second_arrow ? b.y + b.height - 6 : b.y + 6);
    press(at(along));
    EXPECT_EQ(bar.pressed_part(),
              c.second_arrow ? ScrollBarPart::SecondArrow : ScrollBarPart::FirstArrow);
    EXPECT_EQ(bar.scroll_bar_position(), c.start) << "the press itself does not step";
    ASSERT_TRUE(timer());
    for (size_t i = 0; i < c.reported.size(); ++i) {
      tick();
      EXPECT_EQ(timer().has_value(), i + 1 < c.reported.size()) << "tick " << i;
    }
    EXPECT_EQ(reported_positions(), c.reported);
    // The bound stops the timer; the arrow stays pressed until the release.
    EXPECT_NE(bar.pressed_part(), ScrollBarPart::None);
    release(at(along));
    EXPECT_EQ(bar.pressed_part(), ScrollBarPart::None);
    EXPECT_EQ(reports.size(), c.reported.size()) << "live notify: the release reports nothing";
  }
}

TEST_F(ScrollBarTest, ReleaseBeforeTheFirstTickLeavesThePosition) {
  create_vertical();
  bar.scroll_bar_position(50);
  press(at(213));
  ASSERT_TRUE(timer());
  release(at(213));
  EXPECT_FALSE(timer());
  EXPECT_EQ(bar.scroll_bar_position(), 50);
  EXPECT_TRUE(reports.empty());
}

// The release never comes: the capture went elsewhere, or a modal loop took it.
TEST_F(ScrollBarTest, ArrowRepeatStopsWhenTheReleaseIsLost) {
  enum class Loss { CaptureToOtherWindow, CaptureDroppedQuietly, ButtonUp, BarHidden };
  for (const Loss loss :
       {Loss::CaptureToOtherWindow, Loss::CaptureDroppedQuietly, Loss::ButtonUp, Loss::BarHidden}) {
    SCOPED_TRACE(static_cast<int>(loss));
    create_vertical();
    bar.scroll_bar_position(50);
    button_down = true;
    reports.clear();
    press(at(213));
    tick();
    ASSERT_EQ(reported_positions(), std::vector<int>{51});

    if (loss == Loss::CaptureToOtherWindow) {
      window_on_capture_lost(window.skin, window.hwnd(), GetDesktopWindow());
      EXPECT_FALSE(timer()) << "stopped as the bar learns of the loss";
    } else if (loss == Loss::CaptureDroppedQuietly) {
      window.skin.set_captured_position(0);
      window.skin.set_capture_flag(0);
      tick();
    } else if (loss == Loss::ButtonUp) {
      button_down = false;
      tick();
    } else {
      bar.element_visible(0);
      EXPECT_FALSE(timer());
      bar.element_visible(1);
    }
    EXPECT_FALSE(timer());
    EXPECT_EQ(bar.pressed_part(), ScrollBarPart::None);
    EXPECT_EQ(bar.scroll_bar_position(), 51);
    EXPECT_EQ(reports.size(), 1u) << "nothing moved, nothing reported";
    // The bar takes a new press normally.
    button_down = true;
    press(at(27));
    EXPECT_EQ(bar.pressed_part(), ScrollBarPart::FirstArrow);
    tick();
    EXPECT_EQ(bar.scroll_bar_position(), 50);
    release(at(27));
  }
}

// A removal below the bar moves it to the position of the element beneath
// it, whose timer keeps that position's id. With the repeat stopped at the
// bound the bar has nothing armed, and its release leaves that timer alone.
TEST_F(ScrollBarTest, ReleaseLeavesTheTimerOfTheElementThatHadItsPosition) {
  ProbeElement removed(1, 0xFF00FF00), neighbour(2, 0xFFFF0000);
  removed.create(window.hwnd(), 150, 20, 20, 20);
  neighbour.create(window.hwnd(), 150, 60, 20, 20);
  create_vertical();
  const UINT_PTR neighbour_timer = element_timer_start(window.index(), position_of(neighbour));
  bar.scroll_bar_position(100);
  press(at(213));
  tick();
  ASSERT_FALSE(timer()) << "the first tick finds the bound";
  ASSERT_EQ(bar.pressed_part(), ScrollBarPart::SecondArrow);
  removed.element_destroy();
  ASSERT_EQ(element_timer_id(window.index(), position_of(bar)), neighbour_timer);

  release(at(213));
  EXPECT_EQ(bar.pressed_part(), ScrollBarPart::None);
  EXPECT_EQ(element_timer_owner(window.index(), neighbour_timer), neighbour.element_id());
  probe_log().clear();
  element_timer_route(window.index(), neighbour_timer, 0);
  const std::vector<ProbeEntry> ticks = logged(WM_TIMER);
  ASSERT_EQ(ticks.size(), 1u) << "the neighbour's timer still ticks";
  EXPECT_EQ(ticks[0].probe, 2);
  EXPECT_TRUE(KillTimer(window.hwnd(), neighbour_timer)) << "its window timer still runs";
  element_timer_stop(window.hwnd(), neighbour_timer);
}

// ---- The thumb ---------------------------------------------------------------------------

TEST_F(ScrollBarTest, ThumbDragReportsEveryMoveWhenLive) {
  for (const int orientation : {SCROLL_BAR_VERTICAL, SCROLL_BAR_HORIZONTAL}) {
    SCOPED_TRACE(orientation);
    orientation == SCROLL_BAR_VERTICAL ? create_vertical() : create_horizontal();
    reports.clear();
    const int start = bar.scroll_bar_position_to_pixel(1);
    press(at(start + 6));  // 6 px into the thumb
    ASSERT_EQ(bar.pressed_part(), ScrollBarPart::Thumb);
    EXPECT_EQ(bar.scroll_bar_position(), 1);

    std::vector<int> expected;
    for (const int along : {start + 40, start + 41, start + 90, start + 2000, start - 500}) {
      const int target = bar.scroll_bar_pixel_to_position(static_cast<float>(along - 6));
      if (expected.empty() ? target != 1 : target != expected.back()) expected.push_back(target);
      move(at(along));
      EXPECT_EQ(bar.scroll_bar_position(), target) << along;
    }
    EXPECT_EQ(expected[expected.size() - 2], 100) << "past the end: the maximum";
    EXPECT_EQ(expected.back(), 1) << "before the start: the minimum";
    EXPECT_EQ(reported_positions(), expected);
    for (const Report& r : reports) EXPECT_EQ(r.owner, nullptr);
    release(at(start - 500));
    EXPECT_EQ(reported_positions(), expected) << "the release adds nothing";
    EXPECT_EQ(bar.pressed_part(), ScrollBarPart::None);
  }
}

TEST_F(ScrollBarTest, ThumbDragReportsOnceOnReleaseWhenNotLive) {
  create_vertical();
  bar.scroll_bar_live_notify(0);
  press(at(40));
  ASSERT_EQ(bar.pressed_part(), ScrollBarPart::Thumb);
  move(at(100));
  move(at(150));
  EXPECT_TRUE(reports.empty());
  const int dragged = bar.scroll_bar_position();
  EXPECT_GT(dragged, 1);
  release(at(150));
  EXPECT_EQ(reported_positions(), std::vector<int>{dragged});
  // Every release reports, even one that moved nothing.
  press(at(27));
  release(at(27));
  EXPECT_EQ(reported_positions(), (std::vector<int>{dragged, dragged}));
}

TEST_F(ScrollBarTest, NonLiveDragWhoseReleaseIsLostStillReportsOnce) {
  create_vertical();
  bar.scroll_bar_live_notify(0);
  press(at(40));
  move(at(120));
  const int dragged = bar.scroll_bar_position();
  window_on_capture_lost(window.skin, window.hwnd(), GetDesktopWindow());
  EXPECT_EQ(bar.pressed_part(), ScrollBarPart::None);
  EXPECT_EQ(reported_positions(), std::vector<int>{dragged});
  // Moves over the bar no longer drag it.
  move(at(180));
  EXPECT_EQ(bar.scroll_bar_position(), dragged);
}

// A press handled late acts where it was made: the part comes from the
// message's own position (the real pointer cannot lie over all of these).
TEST_F(ScrollBarTest, PressHitsThePartAtTheMessagePosition) {
  create_vertical();
  const std::pair<int, ScrollBarPart> cases[] = {{27, ScrollBarPart::FirstArrow},
                                                 {213, ScrollBarPart::SecondArrow},
                                                 {40, ScrollBarPart::Thumb},
                                                 {150, ScrollBarPart::None}};
  for (const auto& [along, part] : cases) {
    press(at(along));
    EXPECT_EQ(bar.pressed_part(), part) << along;
    release(at(along));
  }
}

// The track outside the thumb has no page step; a press between the arrows
// of a bar too short for its thumb presses nothing.
TEST_F(ScrollBarTest, TrackPressDoesNotStep) {
  create_vertical();
  press(at(150));
  EXPECT_EQ(bar.pressed_part(), ScrollBarPart::None);
  EXPECT_FALSE(timer());
  release(at(150));
  EXPECT_EQ(bar.scroll_bar_position(), 1);

  ScrollBar short_bar;
  create(short_bar, RECT{100, 20, 14, 55}, SCROLL_BAR_VERTICAL);
  press({106, 40}, &short_bar);  // where the thumb would start
  EXPECT_EQ(short_bar.pressed_part(), ScrollBarPart::None);
}

// ---- Wheel, owner, disabled --------------------------------------------------------------

TEST_F(ScrollBarTest, WheelStepsOneLinePerNotchAndAlwaysReports) {
  struct Case {
    int start, delta;
    int expected;
  };
  const Case cases[] = {
      {50, WHEEL_DELTA, 47},      // forward: towards the minimum
      {50, -WHEEL_DELTA, 53},
      {50, 3 * WHEEL_DELTA, 47},  // one step whatever the notch
      {2, WHEEL_DELTA, 1},        // clamped
      {1, WHEEL_DELTA, 1},        // already at the minimum: unchanged, still reported
      {100, -WHEEL_DELTA, 100},
      {250, -WHEEL_DELTA, 100},   // outside the range: back to the bound
      {-9, WHEEL_DELTA, 1},
  };
  create_vertical();
  bar.scroll_bar_line_step(3);
  for (const Case& c : cases) {
    bar.scroll_bar_position(c.start);
    reports.clear();
    wheel(c.delta);
    EXPECT_EQ(reported_positions(), std::vector<int>{c.expected}) << c.start << " " << c.delta;
  }
  // A disabled bar ignores presses but follows the wheel.
  bar.element_disabled(1);
  bar.scroll_bar_position(50);
  press(at(213));
  EXPECT_EQ(bar.pressed_part(), ScrollBarPart::None);
  reports.clear();
  wheel(-WHEEL_DELTA);
  EXPECT_EQ(reported_positions(), std::vector<int>{53});
}

TEST_F(ScrollBarTest, BindContentTakesTheOwnerRangeAndThumb) {
  ProbeElement owner(1, 0xFF00FF00);
  owner.create(window.hwnd(), 150, 20, 100, 100);
  create_vertical();  // track 172 px
  const int owner_position = position_of(owner);

  EXPECT_FALSE(bar.scroll_bar_bind_content(window.index(), 99, 500));
  EXPECT_FALSE(bar.scroll_bar_bind_content(window.index() + 1, owner_position, 500));
  EXPECT_EQ(bar.owner(), nullptr);
  EXPECT_EQ(bar.scroll_bar_maximum(), 100);

  struct Case {
    int content;
    float thumb;  // after the binding
    bool visible;
  };
  const Case cases[] = {
      {500, 59, true},    // 172 / 500 * 172 = 59.1
      {172, 172, true},   // the content just fits: no hiding, the whole track
      {2000, 172, true},  // 14.8 < 30: the thumb stays
      {171, 172, false},  // shorter than the track: hidden
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_TRUE(bar.scroll_bar_bind_content(window.index(), owner_position, c.content, true));
    EXPECT_EQ(bar.owner(), &owner);
    EXPECT_EQ(bar.scroll_bar_minimum(), 0);
    EXPECT_EQ(bar.scroll_bar_maximum(), c.content);
    EXPECT_EQ(bar.thumb_length(), c.thumb);
    EXPECT_EQ(bar.element_visible(), c.visible ? 1 : 0);
  }
  // Bound, the handler gets the owner; position 0 is the track start.
  bar.element_visible(1);
  bar.scroll_bar_bind_content(window.index(), owner_position, 500);
  bar.scroll_bar_position(0);
  EXPECT_EQ(bar.scroll_bar_position_to_pixel(0), 34);
  wheel(-WHEEL_DELTA);
  EXPECT_EQ(reports.back(), (Report{&owner, 1}));
}

// ---- Empty ranges -------------------------------------------------------------------------

TEST_F(ScrollBarTest, EmptyRangeKeepsEverythingAtTheOneValue) {
  create_vertical();
  bar.scroll_bar_minimum(5);
  bar.scroll_bar_maximum(5);
  bar.scroll_bar_position(5);
  EXPECT_EQ(bar.scroll_bar_position_to_pixel(5), 34);
  EXPECT_EQ(bar.scroll_bar_pixel_to_position(120), 5);

  press(at(40));  // the thumb sits at the track start
  ASSERT_EQ(bar.pressed_part(), ScrollBarPart::Thumb);
  move(at(90));
  move(at(300));
  release(at(300));
  EXPECT_EQ(bar.scroll_bar_position(), 5);
  EXPECT_TRUE(reports.empty()) << "a drag that maps to the position reports nothing";

  press(at(213));
  tick();
  EXPECT_FALSE(timer()) << "the first tick finds the bound";
  release(at(213));
  wheel(WHEEL_DELTA);
  EXPECT_EQ(reported_positions(), (std::vector<int>{5, 5}));
}

TEST_F(ScrollBarTest, BindingNoContentKeepsTheThumb) {
  ProbeElement owner(1, 0xFF00FF00);
  owner.create(window.hwnd(), 150, 20, 100, 100);
  // Before the first paint the track is empty: 0 over 0.
  create(bar, VERTICAL, SCROLL_BAR_VERTICAL, false);
  EXPECT_TRUE(bar.scroll_bar_bind_content(window.index(), position_of(owner), 0));
  EXPECT_EQ(bar.thumb_length(), 30);
  EXPECT_EQ(bar.scroll_bar_maximum(), 0);
  EXPECT_EQ(bar.owner(), &owner);
  // Painted, a track of 172 px holds no content: hidden.
  bar.element_visible(1);
  EXPECT_EQ(bar.scroll_bar_position_to_pixel(0), 34);
  EXPECT_TRUE(bar.scroll_bar_bind_content(window.index(), position_of(owner), 0));
  EXPECT_EQ(bar.element_visible(), 0);
  EXPECT_EQ(bar.thumb_length(), 30);
}

TEST_F(ScrollBarTest, KeysActivationAndCtrlTabChangeNothing) {
  create_vertical();
  bar.scroll_bar_position(50);
  for (const UINT message : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_CHAR),
                             ACTIVATE_MESSAGE, CTRL_TAB_MESSAGE})
    send(message, VK_DOWN, 0);
  EXPECT_EQ(bar.scroll_bar_position(), 50);
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(timer());
}

class ScrollBarFadeTest : public ScrollBarFixture {
 protected:
  int element_fade() const override { return 1; }
};

// A plain repaint fades in from 153: 204, 255, and the third tick stops;
// a press on an arrow turns the same timer into the repeat.
TEST_F(ScrollBarFadeTest, PlainRepaintFadesInAndArrowPressTakesTheTimer) {
  create_vertical();
  ASSERT_TRUE(timer());
  EXPECT_EQ(bar.fade_alpha(), FADE_START_MID);
  for (const int alpha : {204, 255}) {
    tick();
    EXPECT_EQ(bar.fade_alpha(), alpha);
  }
  tick();
  EXPECT_FALSE(timer());
  EXPECT_EQ(bar.fade_alpha(), 0);

  bar.scroll_bar_position(50);
  ASSERT_TRUE(timer());
  press(at(213));
  tick();
  tick();
  EXPECT_EQ(bar.scroll_bar_position(), 52) << "the ticks step, they do not fade";
  EXPECT_EQ(bar.fade_alpha(), FADE_START_MID) << "no fade starts while an arrow is pressed";
  release(at(213));
  EXPECT_FALSE(timer());
}

}  // namespace
