// The mouse with real input: the pointer and the buttons are moved through
// the system (SetCursorPos, SendInput), so the system's own move and size
// loops run. A second thread plays the hand while the window's thread is
// inside those loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "tests/core_input_support.h"

namespace {

using Log = std::vector<std::string>;

constexpr DWORD WAIT_LIMIT_MS = 5000;

std::atomic<int> size_move_loops{0};
std::atomic<LPARAM> last_move{-1};

LRESULT watch_loops_and_moves(HWND, UINT message, WPARAM, LPARAM lparam) {
  if (message == WM_ENTERSIZEMOVE) ++size_move_loops;
  if (message == WM_MOUSEMOVE) last_move = lparam;
  return -1;
}

void press_button(DWORD flag) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flag;
  SendInput(1, &input, sizeof(INPUT));
}

// Polls until the condition holds or the limit passes.
template <typename Condition>
bool wait_for(Condition condition, DWORD limit_ms = WAIT_LIMIT_MS) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > limit_ms) return false;
    Sleep(5);
  }
  return true;
}

// Takes the window's messages until the condition holds or the limit passes.
template <typename Condition>
bool pump_until(const InputWindow& window, Condition condition, DWORD limit_ms = WAIT_LIMIT_MS) {
  const DWORD start = GetTickCount();
  for (;;) {
    window.pump();
    if (condition()) return true;
    if (GetTickCount() - start > limit_ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Presses the left button at `from`, waits for the system's move or size loop
// and moves the pointer to `to`; it releases once `arrived` holds (the loop
// has taken the last move; a release before it would end the loop one step
// short) or the limit passes.
class Hand {
 public:
  Hand(POINT from, POINT to, std::function<bool()> arrived) {
    size_move_loops = 0;
    thread_ = std::thread([this, from, to, arrived] {
      press_button(MOUSEEVENTF_LEFTDOWN);
      loop_entered_ = wait_for([] { return size_move_loops > 0; });
      const int steps = 4;
      for (int i = 1; i <= steps; ++i)
        SetCursorPos(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
      // Wine can drop a warp that follows another closely: nudge the pointer
      // off the target and back until the loop has taken it there.
      for (int tries = 0; loop_entered_ && tries < 20 && !wait_for(arrived, 150); ++tries) {
        SetCursorPos(to.x - 1, to.y);
        SetCursorPos(to.x, to.y);
      }
      press_button(MOUSEEVENTF_LEFTUP);
      done_ = true;
    });
  }
  Hand(const Hand&) = delete;
  Hand& operator=(const Hand&) = delete;
  ~Hand() { thread_.join(); }

  bool done() const { return done_; }
  bool loop_entered() const { return loop_entered_; }

 private:
  std::atomic<bool> done_{false};
  std::atomic<bool> loop_entered_{false};
  std::thread thread_;
};

class RealInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    set_window_input(nullptr);  // the system's loops and button state
    window = std::make_unique<InputWindow>(InputWindow::no_caption(), 300, 200,
                                           WS_POPUP | WS_VISIBLE);
    window->skin.window_set_message_hook(watch_loops_and_moves);
  }
  void TearDown() override {
    window.reset();
    SetCursorPos(1, 1);
    InputTest::TearDown();
  }

  // Puts the pointer on a screen point and waits until the window has seen it
  // there, so that a press that follows lands on it.
  void point_at(POINT screen) const {
    const RECT rect = window_rect();
    const LPARAM client = MAKELPARAM(screen.x - rect.left, screen.y - rect.top);
    last_move = -1;
    SetCursorPos(screen.x, screen.y);
    ASSERT_TRUE(pump_until(*window, [&] { return last_move == client; }));
  }

  RECT window_rect() const {
    RECT rect;
    GetWindowRect(window->hwnd(), &rect);
    return rect;
  }

  std::unique_ptr<InputWindow> window;
};

TEST_F(RealInputTest, DoubleClickOnAnElementClicksTwiceWithTheDoubleClickBetween) {
  InputProbe a("A");
  a.create(window->hwnd(), 20, 40, 60, 30);
  point_at({100 + 50, 100 + 55});
  INPUT clicks[4] = {};
  const DWORD flags[4] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                          MOUSEEVENTF_LEFTUP};
  for (int i = 0; i < 4; ++i) {
    clicks[i].type = INPUT_MOUSE;
    clicks[i].mi.dwFlags = flags[i];
  }
  input_log().clear();
  SendInput(4, clicks, sizeof(INPUT));
  const auto count = [](const char* line) {
    return std::count(input_log().begin(), input_log().end(), line);
  };
  ASSERT_TRUE(pump_until(*window, [&] { return count("activate A") == 2; }));

  Log clicks_seen;
  for (const std::string& line : input_log())
    if (line != "A move" && line.rfind("enter", 0) != 0 && line.rfind("leave", 0) != 0 &&
        line.rfind("A paint", 0) != 0 && line.rfind("focus_", 0) != 0)
      clicks_seen.push_back(line);
  EXPECT_EQ(clicks_seen, (Log{"A ldown", "left_down A", "A lup", "A activate", "activate A",
                              "left_up A", "A ldown mark", "A dblclk mark", "double_click A",
                              "A lup", "A activate", "activate A", "left_up A"}));
  EXPECT_EQ(window->skin.capture_flag(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(RealInputTest, DragByTheBodyMovesTheWindow) {
  const RECT before = window_rect();
  const POINT from{before.left + 150, before.top + 150};
  point_at(from);
  {
    const auto arrived = [&] {
      return window_rect().left == before.left + 40 && window_rect().top == before.top + 30;
    };
    Hand hand(from, {from.x + 40, from.y + 30}, arrived);
    const bool moved = pump_until(*window, [&] { return hand.done() && arrived(); });
    EXPECT_TRUE(hand.loop_entered()) << "the move loop did not start";
    EXPECT_TRUE(moved);
  }
  EXPECT_EQ(window->skin.record()->screen_rect.left, before.left + 40);
  EXPECT_EQ(window->skin.record()->screen_rect.top, before.top + 30);
}

TEST_F(RealInputTest, BottomRightCornerResizesTheWindow) {
  const RECT before = window_rect();
  // Inside the window's rounded region, which leaves out its 5-px margin.
  const POINT from{before.right - 7, before.bottom - 7};
  point_at(from);
  {
    const auto arrived = [&] {
      const RECT now = window_rect();
      return now.right - now.left == 330 && now.bottom - now.top == 220;
    };
    Hand hand(from, {from.x + 30, from.y + 20}, arrived);
    const bool resized = pump_until(*window, [&] { return hand.done() && arrived(); });
    EXPECT_TRUE(hand.loop_entered()) << "the size loop did not start";
    EXPECT_TRUE(resized);
  }
  EXPECT_EQ(window->skin.size().cx, 330);
  EXPECT_EQ(window->skin.size().cy, 220);
  const Log resizes = log_entries("resize");
  ASSERT_FALSE(resizes.empty());
  EXPECT_EQ(resizes.back(), "resize 330 220");
}

TEST_F(RealInputTest, ClickOnTheBodyWithoutDragLeavesTheWindowInPlace) {
  // A press and release delivered by SendMessage: the button is up, so no
  // move loop may start (it would hold the window until the next click).
  size_move_loops = 0;
  const RECT before = window_rect();
  window->click(150, 150);
  window->pump();
  EXPECT_EQ(size_move_loops.load(), 0);
  EXPECT_EQ(window_rect().left, before.left);
}

}  // namespace
