// Caption buttons: the cell each draws for the messages it gets, its fade-in,
// and the window commands it posts when activated.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/core_window_support.h"
#include "toolkit/core/caption_button.h"
#include "toolkit/core/image.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/window_animation.h"

namespace {

constexpr ARGB DARK = 0xFF204060;
constexpr ARGB MARKER = 0xFFFF00FF;
// Each bit is also the kind number that button() looks up, so all seven kinds exist in the
// fixture's window.
constexpr int ALL_BUTTONS = 4 | 8 | 16 | 32 | 64 | 128 | 256;
constexpr int W = 300, H = 60;

// Left edges of the normal, hover and pressed cells in the caption strip.
struct Cells {
  int normal, hover, pressed;
};
// The close cells are 39 px wide and 40 apart, the others 28 wide and 29 apart, which leaves one
// px between neighbours: 0 to 38, then 40.
constexpr Cells CLOSE_CELLS{0, 40, 80};
constexpr Cells MAXIMISE_CELLS{120, 149, 178};
constexpr Cells RESTORE_CELLS{207, 236, 265};
constexpr Cells MINIMISE_CELLS{294, 323, 352};
// Kind 8 is listed with its maximise cells; RESTORE_CELLS belong to the same kind while the window
// is zoomed and have their own test.
constexpr std::pair<int, Cells> CELLS_BY_KIND[] = {
    {4, CLOSE_CELLS}, {8, MAXIMISE_CELLS},       {16, MINIMISE_CELLS},      {32, {381, 410, 439}},
    {64, {468, 497, 526}}, {128, {555, 584, 613}}, {256, {642, 671, 700}},
};

// The premultiplied result of a straight ARGB source over a premultiplied pixel.
std::uint32_t over(ARGB source, std::uint32_t dest) {
  // The source's colour channels are still to be weighted by its alpha, the destination's already
  // are. Half-transparent red 0x80FF0000 over opaque black 0xFF000000 has a = 128/255, so red
  // becomes 128, alpha 128 + 127 = 255, and the result is 0xFF800000.
  const double a = (source >> 24) / 255.0;
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Taking 255 for the alpha channel turns the same formula into the alpha of source-over: 255a
    // + d(1 - a).
    const double s = shift == 24 ? 255.0 : ((source >> shift) & 0xFF);
    const double d = (dest >> shift) & 0xFF;
    result |= static_cast<std::uint32_t>(std::lround(s * a + d * (1 - a))) << shift;
  }
  return result;
}

class CaptionButtonTest : public testing::Test {
 protected:
  // No element fade, so the tests can expect the finished cell as soon as a message returns.
  void SetUp() override { attach(0); }

  void attach(int element_fade) {
    WindowAttachOptions options;
    options.skin = png_bytes(W, H, [](int, int) { return DARK; });
    options.caption_flags = ALL_BUTTONS;
    options.frame_style = FRAME_PLAIN;
    options.element_fade = element_fade;
    window.attach(options);
  }

  CaptionButton& button(int kind) {
    for (auto& b : window.skin.caption_buttons())
      if (b->caption_button_kind() == kind) return *b;
    throw std::logic_error("no button of that kind");
  }
  int position(const CaptionButton& b) {
    // The position is looked up at each call, since messages and the capture go by position while
    // a button knows its id.
    return find_element_position(window.index(), b.element_id());
  }
  void send(CaptionButton& b, UINT message, WPARAM wparam = 0) {
    element_send_message(window.index(), position(b), window.hwnd(), message, wparam, 0,
                         RedrawMode::Standalone);
  }

  // How many pixels of the button's rectangle in the compose buffer differ
  // from the strip cell at x drawn over the background buffer.
  int cell_mismatches(const CaptionButton& b, int cell_x) {
    const Image* skin = caption_skin();
    const RectF bounds = b.element_bounds();
    int mismatches = 0;
    for (int dy = 0; dy < 19; ++dy)
      for (int dx = 0; dx < static_cast<int>(bounds.width); ++dx) {
        const int x = static_cast<int>(bounds.x) + dx, y = static_cast<int>(bounds.y) + dy;
        // The backdrop is the background buffer, not what the compose buffer held before: a cell
        // drawn on top of the previous state's cell, or of the marker, would be counted as wrong
        // wherever it is translucent.
        const std::uint32_t expected =
            over(skin->image_get_pixel(cell_x + dx, 2 + dy), window.background_pixel(x, y));
        if (!colour_near(window.compose_pixel(x, y), expected, 2)) ++mismatches;
      }
    return mismatches;
  }
  // The button's rectangle still holds the marker: nothing was drawn.
  bool untouched(const CaptionButton& b) {
    const RectF bounds = b.element_bounds();
    for (int dy = 0; dy < 19; ++dy)
      for (int dx = 0; dx < static_cast<int>(bounds.width); ++dx)
        if (window.compose_pixel(static_cast<int>(bounds.x) + dx,
                                 static_cast<int>(bounds.y) + dy) != MARKER)
          return false;
    return true;
  }

  TestWindow window{W, H};
};

// ---- Cells -------------------------------------------------------------------------------------

TEST_F(CaptionButtonTest, EveryKindDrawsItsCellForEachState) {
  ASSERT_NE(caption_skin(), nullptr);
  // The cell table holds for a strip of this width: its last cell covers 700 to 727.
  ASSERT_EQ(caption_skin()->image_width(), 729);
  for (const auto& [kind, cells] : CELLS_BY_KIND) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    CaptionButton& b = button(kind);
    EXPECT_EQ(b.element_width(), kind == 4 ? 39 : 28);
    // The states are drawn in turn into the same buffer, so each check also shows that the cell
    // before it was covered over.
    send(b, WM_PAINT, 0);
    EXPECT_EQ(cell_mismatches(b, cells.normal), 0);
    send(b, WM_MOUSEMOVE);
    EXPECT_EQ(cell_mismatches(b, cells.hover), 0);
    send(b, WM_LBUTTONDOWN);
    EXPECT_EQ(cell_mismatches(b, cells.pressed), 0);
  }
}

TEST_F(CaptionButtonTest, MaximiseButtonShowsRestoreCellsWhileZoomed) {
  // Maximising changes the window's size; the bounds are read afresh at each check, so it does not
  // matter if the button moves.
  ShowWindow(window.hwnd(), SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(window.hwnd()));
  CaptionButton& b = button(8);
  send(b, WM_PAINT);
  EXPECT_EQ(cell_mismatches(b, RESTORE_CELLS.normal), 0);
  send(b, WM_MOUSEMOVE);
  EXPECT_EQ(cell_mismatches(b, RESTORE_CELLS.hover), 0);

  // The same button object must go back to its maximise cells, so the choice has to be made when
  // it draws and not when it is created.
  ShowWindow(window.hwnd(), SW_RESTORE);
  ASSERT_FALSE(IsZoomed(window.hwnd()));
  send(b, WM_PAINT);
  EXPECT_EQ(cell_mismatches(b, MAXIMISE_CELLS.normal), 0);
}

// What each message of a stream draws: a state's cell, or nothing.
TEST_F(CaptionButtonTest, MessageStreams) {
  enum Draw { NOTHING, NORMAL, HOVER, PRESSED };
  struct Step {
    UINT message;
    Draw drawn;
  };
  struct Case {
    const char* what;
    bool disabled;
    bool captured;
    std::vector<Step> steps;
  };
  // A repeat is dropped when the same message came directly before: of two moves the second draws
  // nothing, yet with a WM_TIMER in between, which itself draws nothing, it draws the hover cell
  // again.
  const Case cases[] = {
      {"two moves draw once", false, false,
       {{WM_MOUSEMOVE, HOVER}, {WM_MOUSEMOVE, NOTHING}, {WM_MOUSEMOVE, NOTHING}}},
      {"a tick between moves lets the second draw", false, false,
       {{WM_MOUSEMOVE, HOVER}, {WM_TIMER, NOTHING}, {WM_MOUSEMOVE, HOVER}}},
      {"any other message between moves too", false, false,
       {{WM_MOUSEMOVE, HOVER}, {WM_KEYDOWN, NOTHING}, {WM_MOUSEMOVE, HOVER}}},
      {"two presses draw once", false, false,
       {{WM_LBUTTONDOWN, PRESSED}, {WM_LBUTTONDOWN, NOTHING}}},
      {"hover, press, release", false, false,
       {{WM_MOUSEMOVE, HOVER}, {WM_LBUTTONDOWN, PRESSED}, {WM_LBUTTONUP, HOVER}}},
      {"a paint after hover is the normal cell", false, false,
       {{WM_MOUSEMOVE, HOVER}, {WM_PAINT, NORMAL}, {WM_MOUSEMOVE, HOVER}}},
      {"while captured the pressed cell stays", false, true,
       {{WM_LBUTTONDOWN, PRESSED}, {WM_MOUSEMOVE, NOTHING}, {WM_LBUTTONUP, NOTHING}}},
      {"disabled: painted, no hover, no press", true, false,
       {{WM_PAINT, NORMAL}, {WM_MOUSEMOVE, NOTHING}, {WM_LBUTTONDOWN, NOTHING},
        {WM_LBUTTONUP, NOTHING}}},
  };
  for (int kind : {4, 8, 64}) {
    const Cells cells = kind == 4 ? CLOSE_CELLS : kind == 8 ? MAXIMISE_CELLS : Cells{468, 497, 526};
    CaptionButton& b = button(kind);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.what);
      b.element_disabled(c.disabled ? 1 : 0);
      // The cases share the button, so a paint resets what it last handled. The first case ends on
      // a WM_MOUSEMOVE and the second begins with one that must draw; without the paint it would
      // count as a repeat.
      send(b, WM_PAINT);
      window.skin.set_captured_position(c.captured ? position(b) : 0);
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        // Refilled for each step so that a step is judged by its own drawing and not by what an
        // earlier one left.
        window.fill_compose(MARKER);
        send(b, c.steps[i].message);
        switch (c.steps[i].drawn) {
          case NOTHING: EXPECT_TRUE(untouched(b)); break;
          case NORMAL: EXPECT_EQ(cell_mismatches(b, cells.normal), 0); break;
          case HOVER: EXPECT_EQ(cell_mismatches(b, cells.hover), 0); break;
          case PRESSED: EXPECT_EQ(cell_mismatches(b, cells.pressed), 0); break;
        }
      }
      window.skin.set_captured_position(0);
    }
    b.element_disabled(0);
  }
}

// ---- Fade --------------------------------------------------------------------------------------

TEST(CaptionButtonFade, TicksUntilTheTimerStops) {
  struct Case {
    UINT message;
    int ticks;  // the last one stops the timer
  };
  for (const Case& c : {Case{WM_PAINT, 4}, Case{WM_MOUSEMOVE, 4}, Case{WM_LBUTTONDOWN, 3}}) {
    SCOPED_TRACE(testing::Message() << "message " << c.message);
    TestWindow window(W, H);
    WindowAttachOptions options;
    options.caption_flags = CAPTION_CLOSE;
    options.frame_style = FRAME_PLAIN;
    // element_fade keeps its default here, unlike in the fixture, so that a message arms a timer.
    window.attach(options);
    CaptionButton& b = *window.skin.caption_buttons()[1];
    const int index = window.index();
    const int position = find_element_position(index, b.element_id());
    element_send_message(index, position, window.hwnd(), c.message, 0, 0, RedrawMode::Standalone);
    const UINT_PTR id = element_timer_id(index, position);
    ASSERT_EQ(element_timer_owner(index, id), b.element_id());
    int ticks = 0;
    // Ticks are delivered by hand, so the test need not wait for them; the limit of 10 keeps a
    // fade that never ends from hanging it.
    while (element_timer_owner(index, id) != 0 && ticks < 10) {
      window_on_timer(window.skin, window.hwnd(), id, 0);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
  }
}

// ---- Activation ----------------------------------------------------------------------------------

struct Posted {
  UINT message;
  WPARAM wparam;
  friend bool operator==(const Posted&, const Posted&) = default;
};

// The window commands waiting in the queue, taken out of it.
std::vector<Posted> take_posted(HWND hwnd) {
  // Takes the WM_CLOSE messages before any WM_SYSCOMMAND, so the result is not in posting order
  // when both are there. Removing them also keeps the commands from reaching the window, which has
  // to outlive the cases.
  std::vector<Posted> posted;
  MSG msg;
  for (UINT message : {WM_CLOSE, WM_SYSCOMMAND})
    while (PeekMessageA(&msg, hwnd, message, message, PM_REMOVE))
      posted.push_back({msg.message, msg.wParam});
  return posted;
}

TEST_F(CaptionButtonTest, ActivationPostsTheCommandOfItsKind) {
  struct Case {
    const char* what;
    int kind;
    int show;  // ShowWindow command before the activation, 0 for none
    bool disabled;
    std::optional<Posted> posted;
  };
  const Case cases[] = {
      {"close", 4, 0, false, Posted{WM_CLOSE, 0}},
      {"maximise", 8, 0, false, Posted{WM_SYSCOMMAND, SC_MAXIMIZE}},
      {"restore while zoomed", 8, SW_MAXIMIZE, false, Posted{WM_SYSCOMMAND, SC_RESTORE}},
      {"minimise", 16, 0, false, Posted{WM_SYSCOMMAND, SC_MINIMIZE}},
      {"minimise while minimised", 16, SW_MINIMIZE, false, std::nullopt},
      {"disabled close", 4, 0, true, std::nullopt},
      {"disabled maximise", 8, 0, true, std::nullopt},
      {"kind 32", 32, 0, false, std::nullopt},
      {"kind 64", 64, 0, false, std::nullopt},
      {"kind 128", 128, 0, false, std::nullopt},
      {"kind 256", 256, 0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowWindow(window.hwnd(), c.show != 0 ? c.show : SW_SHOWNOACTIVATE);
    CaptionButton& b = button(c.kind);
    b.element_disabled(c.disabled ? 1 : 0);
    // Whatever ShowWindow or the case before left in the queue is thrown away, so that what is
    // found later came from the activation.
    take_posted(window.hwnd());
    send(b, ACTIVATE_MESSAGE);
    const std::vector<Posted> posted = take_posted(window.hwnd());
    // Both message and wparam must match and no second command may be posted; maximise and restore
    // differ in wparam alone.
    if (c.posted)
      EXPECT_EQ(posted, std::vector<Posted>{*c.posted});
    else
      EXPECT_TRUE(posted.empty());
    b.element_disabled(0);
    // Undoes a zoom or minimise, which would otherwise carry over into the next case.
    ShowWindow(window.hwnd(), SW_RESTORE);
  }
}

}  // namespace
