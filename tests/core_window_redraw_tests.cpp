// The element redraw protocol: standalone and chained redraws, their order,
// the focus rectangle, the fade-in and the cases that present at once.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/core_window_support.h"
#include "toolkit/core/element_redraw.h"

namespace {

// Checks how a redraw travels from an element to the screen. A standalone paint draws into the
// compose buffer, has the overlapping elements paint themselves in chained mode, and then shows
// the result at once or through a fade driven by timer ticks; a chained paint only draws. Reading
// the compose buffer and the window's shown pixels separately tells these stages apart. Probes are
// created before their fade settings are changed, because creation already paints, and the log is
// cleared before the step whose entries count.
constexpr ARGB RED = 0xFFFF0000;
constexpr ARGB GREEN = 0xFF00FF00;
constexpr ARGB BLUE = 0xFF0000FF;
constexpr ARGB GREY = 0xFF808080;

// A plain window (no frame, no caption): layered to read what is shown.
WindowAttachOptions plain_window(int alpha) {
  WindowAttachOptions options;
  options.caption_flags = 0;
  options.frame_style = FRAME_PLAIN;
  // With -1 the window is opaque and is read with GetPixel, which needs it shown; with 255 it is
  // layered and layered_pixel returns what was presented.
  options.alpha = alpha;
  return options;
}

TEST(ElementRedraw, OverlappingElementsKeepTheirOrder) {
  TestWindow window(100, 80);
  window.attach(plain_window(-1));
  ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
  ProbeElement a(1, RED), b(2, GREEN), apart(3, BLUE);
  a.create(window.hwnd(), 10, 10, 30, 30);
  b.create(window.hwnd(), 30, 30, 30, 30);
  apart.create(window.hwnd(), 70, 0, 20, 20);

  struct Step {
    ProbeElement* redrawn;
    bool to_top_first;
    std::vector<ProbeEntry> log;
    ARGB overlap;
  };
  // The steps build on each other: a starts below b, and the last step lifts it from position 1 to
  // 3, which lowers b to 1. In the first step b is painted after a although only a was redrawn, or
  // a would cover it.
  const std::vector<Step> steps = {
      {&a,
       false,
       {{1, WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Standalone, 1},
        {2, WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Chained, 2}},
       GREEN},
      // The log is in the order of arrival: the redrawn element, then (from
      // inside its redraw) the one below it.
      {&b,
       false,
       {{2, WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Standalone, 2},
        {1, WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Chained, 1}},
       GREEN},
      // a on top: redrawn as the topmost, with b below it.
      {&a,
       true,
       {{1, WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Standalone, 3},
        {2, WM_PAINT, 0, PAINT_PLAIN, RedrawMode::Chained, 1}},
       RED},
  };
  for (const Step& step : steps) {
    probe_log().clear();
    if (step.to_top_first)
      step.redrawn->element_set_z_order(1, true);
    else
      step.redrawn->element_redraw();
    EXPECT_EQ(probe_log(), step.log);
    // COLORREF keeps red in the low byte while these pixels keep it in bits 16 to 23, so the
    // channels are reordered for GetPixel: 0xFFFF0000 becomes 0x0000FF.
    const std::uint32_t overlap = premultiplied(step.overlap);
    EXPECT_TRUE(colour_near(window.compose_pixel(35, 35), overlap))
        << Hex{window.compose_pixel(35, 35)};
    // Presented at once (no fade flag): the window shows the same.
    EXPECT_EQ(
        GetPixel(window.record().window_dc, 35, 35) & 0xFFFFFF,
        static_cast<COLORREF>(RGB((overlap >> 16) & 0xFF, (overlap >> 8) & 0xFF, overlap & 0xFF)));
  }
}

// A probe whose first paint removes another element.
class RemovingProbe : public ProbeElement {
 public:
  using ProbeElement::ProbeElement;
  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override {
    const LRESULT result =
        ProbeElement::on_message(hwnd, message, wparam, lparam, window_index, position, mode);
    // The base class has painted and logged by now. victim is cleared before the removal starts,
    // so a further paint, even one raised by the removal, cannot destroy the element twice.
    if (message == WM_PAINT && victim) std::exchange(victim, nullptr)->element_destroy();
    return result;
  }
  Element* victim = nullptr;
};

std::vector<int> painted_tags() {
  std::vector<int> tags;
  for (const ProbeEntry& entry : logged(WM_PAINT)) tags.push_back(entry.probe);
  return tags;
}

TEST(ElementRedraw, APaintThatRemovesAnElementBelowSkipsNoElementAbove) {
  TestWindow window(100, 80);
  window.attach(plain_window(-1));
  ProbeElement below(1, RED), third(3, BLUE), fourth(4, GREY);
  RemovingProbe remover(2, GREEN);
  below.create(window.hwnd(), 0, 0, 10, 10);
  remover.create(window.hwnd(), 20, 20, 20, 20);
  third.create(window.hwnd(), 25, 25, 20, 20);
  fourth.create(window.hwnd(), 30, 30, 20, 20);
  // Set after creation, as creation paints too and would trigger the removal early. below overlaps
  // no other probe, so its removal causes no extra paint entries.
  remover.victim = &below;
  probe_log().clear();
  // While the remover at position 2 paints, below goes away and the rest move down: third from 3
  // to 2, fourth from 4 to 3. Going on with position 3 would skip third, so the expected list is
  // still 1, 2, 3, 4.
  window_redraw_rect(window.index(), {0, 0, 100, 80}, true);
  EXPECT_EQ(painted_tags(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(below.element_is_created());
  EXPECT_TRUE(colour_near(window.compose_pixel(47, 47), premultiplied(GREY)));
}

TEST(ElementRedraw, AFadeIsArmedOnThePositionTheElementHasAfterTheElementsAbovePainted) {
  TestWindow window(100, 80);
  window.attach(plain_window(-1));
  ProbeElement below(1, RED), faded(2, GREEN);
  RemovingProbe above(3, BLUE);
  below.create(window.hwnd(), 0, 0, 10, 10);
  faded.create(window.hwnd(), 20, 20, 30, 30);
  above.create(window.hwnd(), 40, 40, 30, 30);
  faded.fade_start = FADE_START_MID;
  above.victim = &below;
  probe_log().clear();
  // Redrawing faded at position 2 makes the overlapping probe above it paint, which removes below
  // and moves faded to 1. The timer id is built from a position, so it must be worked out after
  // that; one for position 2 would name the wrong place.
  faded.element_redraw();
  EXPECT_EQ(painted_tags(), (std::vector<int>{2, 3}));
  ASSERT_EQ(find_element_position(window.index(), faded.element_id()), 1);
  EXPECT_EQ(element_timer_owner(window.index(), element_timer_id(window.index(), 1)),
            faded.element_id());
  EXPECT_EQ(element_timer_owner(window.index(), element_timer_id(window.index(), 2)), 0);
}

TEST(ElementRedraw, ChainedModeOnlyDraws) {
  TestWindow window(100, 80);
  window.attach(plain_window(255));
  ProbeElement a(1, RED), above(2, GREEN);
  a.create(window.hwnd(), 10, 10, 30, 30);
  above.create(window.hwnd(), 20, 20, 30, 30);
  a.fade_start = FADE_START_MID;
  probe_log().clear();
  const std::uint32_t shown = window.layered_pixel(25, 25);
  a.colour = BLUE;
  // The point (25, 25) lies in both probes, so blue there shows that the upper one was not painted
  // again over it. The fade setting is ignored too: no timer is armed.
  element_send_message(window.index(), 1, window.hwnd(), WM_PAINT, 0, PAINT_PLAIN,
                       RedrawMode::Chained);
  EXPECT_EQ(probe_log().size(), 1u);  // nothing above is repainted
  EXPECT_TRUE(colour_near(window.compose_pixel(25, 25), premultiplied(BLUE)));
  EXPECT_EQ(window.layered_pixel(25, 25), shown);  // nothing presented
  EXPECT_EQ(element_timer_owner(window.index(), element_timer_id(window.index(), 1)), 0);
}

// ---- Fades
// ------------------------------------------------------------------------------------------

TEST(ElementRedraw, FadeTicksPerStartValue) {
  struct Case {
    int start;
    std::vector<int> steps;
  };
  // Steps are 51 apart and the last is 255. The start value is only stored by the redraw; the
  // first tick already shows the first number listed, so the middle start takes two ticks.
  const Case cases[] = {
      {FADE_START_LOW, {153, 204, 255}}, {FADE_START_MID, {204, 255}}, {FADE_START_HIGH, {255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    TestWindow window(60, 40);
    window.attach(plain_window(255));
    ProbeElement p(1, RED);
    p.create(window.hwnd(), 10, 10, 20, 20);
    p.fade_start = c.start;
    const std::uint32_t red = premultiplied(RED);
    const std::uint32_t blue = premultiplied(BLUE);
    ASSERT_TRUE(colour_near(window.layered_pixel(15, 15), red));

    // Redrawn standalone: the compose buffer is ahead, the screen waits for the ticks.
    p.colour = BLUE;
    p.element_redraw();
    EXPECT_TRUE(colour_near(window.compose_pixel(15, 15), blue));
    EXPECT_TRUE(colour_near(window.layered_pixel(15, 15), red));
    const UINT_PTR timer = element_timer_id(window.index(), 1);
    EXPECT_EQ(element_timer_owner(window.index(), timer), p.element_id());
    EXPECT_EQ(p.fade_value, c.start);

    std::uint32_t expected = red;
    for (int alpha : c.steps) {
      SendMessageA(window.hwnd(), WM_TIMER, timer, 0);
      EXPECT_EQ(p.fade_value, alpha);
      // Each tick blends onto what the previous one left on screen, not onto the original red.
      // With steps 204 and 255 the pixel goes from red to about (51, 0, 204) and then to blue; the
      // tolerance of 2 absorbs rounding.
      expected = blended(blue, expected, alpha);
      EXPECT_TRUE(colour_near(window.layered_pixel(15, 15), expected, 2))
          << "at " << alpha << ": " << Hex{window.layered_pixel(15, 15)} << " expected "
          << Hex{expected};
    }
    EXPECT_TRUE(colour_near(window.layered_pixel(15, 15), blue));
    EXPECT_EQ(element_timer_owner(window.index(), timer), p.element_id());
    // The tick after 255 ends the fade.
    SendMessageA(window.hwnd(), WM_TIMER, timer, 0);
    EXPECT_EQ(p.fade_value, 0);
    EXPECT_EQ(element_timer_owner(window.index(), timer), 0);
    EXPECT_FALSE(KillTimer(window.hwnd(), timer));
  }
}

TEST(ElementRedraw, NewRedrawFinishesARunningFadeFirst) {
  TestWindow window(60, 40);
  window.attach(plain_window(255));
  ProbeElement p(1, RED);
  p.create(window.hwnd(), 10, 10, 20, 20);
  p.fade_start = FADE_START_LOW;
  p.colour = BLUE;
  p.element_redraw();
  ASSERT_TRUE(colour_near(window.layered_pixel(15, 15), premultiplied(RED)));
  // The running fade is shown whole before the new pixels go in.
  p.colour = GREEN;
  p.element_redraw();
  // The compose buffer holds only one picture, so blue would be lost unshown if green overwrote it
  // mid-fade. The screen therefore jumps from red to blue, and green waits for a new fade from the
  // start value.
  EXPECT_TRUE(colour_near(window.layered_pixel(15, 15), premultiplied(BLUE)));
  EXPECT_TRUE(colour_near(window.compose_pixel(15, 15), premultiplied(GREEN)));
  EXPECT_EQ(p.fade_value, FADE_START_LOW);
}

TEST(ElementRedraw, SuppressionCases) {
  struct Case {
    const char* name;
    int window_fade;
    int fade_start;  // 0: the no-fade flag
    bool no_present;
    bool shown_at_once;
  };
  // Each of the first three settings alone turns the fade into an immediate present. No present is
  // stronger: the compose buffer changes, but the screen keeps red and no timer is left to show it
  // later.
  const Case cases[] = {
      {"window fades no elements", 0, FADE_START_MID, false, true},
      {"no-fade flag", 1, 0, false, true},
      {"fade value 1", 1, FADE_SUPPRESSED, false, true},
      {"no present", 1, FADE_START_MID, true, false},
      {"no present, no fade", 1, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow window(60, 40);
    window.attach(plain_window(255));
    window.skin.window_element_fade(c.window_fade);
    ProbeElement p(1, RED);
    p.create(window.hwnd(), 10, 10, 20, 20);
    p.fade_start = c.fade_start;
    p.no_present = c.no_present;
    p.colour = BLUE;
    p.element_redraw();
    EXPECT_TRUE(colour_near(window.compose_pixel(15, 15), premultiplied(BLUE)));
    EXPECT_TRUE(
        colour_near(window.layered_pixel(15, 15), premultiplied(c.shown_at_once ? BLUE : RED)));
    EXPECT_EQ(element_timer_owner(window.index(), element_timer_id(window.index(), 1)), 0);
  }
}

TEST(ElementRedraw, OpaqueFadeBlendsOntoTheWindow) {
  TestWindow window(60, 40);
  window.attach(plain_window(-1));
  ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
  ProbeElement p(1, 0xFF000000);
  p.create(window.hwnd(), 10, 10, 20, 20);
  p.fade_start = FADE_START_HIGH;
  p.colour = 0xFFFFFFFF;
  p.element_redraw();
  const HDC dc = window.record().window_dc;
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 0, 0));
  SendMessageA(window.hwnd(), WM_TIMER, element_timer_id(window.index(), 1), 0);
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 255, 255));
}

// ---- Focus rectangle --------------------------------------------------------------------------

TEST(ElementRedraw, FocusRectangleOnlyOnTheFocusedElementAfterTab) {
  struct Case {
    int focused;
    int flag;
    RedrawMode mode;
    bool drawn;
  };
  // The rectangle needs three things together: the element is the focused one, the flag is set and
  // the paint is standalone. Each later row drops one of them.
  const Case cases[] = {{1, 1, RedrawMode::Standalone, true},
                        {1, 0, RedrawMode::Standalone, false},
                        {2, 1, RedrawMode::Standalone, false},
                        {1, 1, RedrawMode::Chained, false}};
  for (const Case& c : cases) {
    TestWindow window(100, 60);
    window.attach(plain_window(-1));
    ProbeElement p(1, GREY), other(2, GREY);
    p.create(window.hwnd(), 10, 10, 30, 30);
    other.create(window.hwnd(), 60, 10, 30, 30);
    window.skin.set_focused_position(c.focused);
    window.skin.set_focus_rect_flag(c.flag);
    element_send_message(window.index(), 1, window.hwnd(), WM_PAINT, 0, PAINT_PLAIN, c.mode);
    int marked = 0;
    // Counts pixels that are not grey along the probe's top edge, x 10 to 39. A threshold instead
    // of a full match leaves room for a pattern with gaps.
    for (int x = 10; x < 40; ++x) marked += window.compose_pixel(x, 10) != premultiplied(GREY);
    EXPECT_EQ(marked > 5, c.drawn)
        << "focused " << c.focused << " flag " << c.flag << " mode " << static_cast<int>(c.mode);
    EXPECT_EQ(window.compose_pixel(20, 20), premultiplied(GREY));
  }
}

// ---- Framed windows
// --------------------------------------------------------------------------------

TEST(ElementRedraw, StandaloneRedrawNearTheEdgeRepairsBorderAndShadow) {
  TestWindow window(80, 60);
  WindowAttachOptions options;
  options.caption_flags = 0;
  options.alpha = 255;
  options.theme_colour = RGB(200, 200, 200);
  window.attach(options);
  // Taken before the probe exists, as references for the margin at x = 4 and x = 2. The check on
  // alpha makes sure the shadow is visible there, since comparing empty pixels would prove
  // nothing.
  const std::uint32_t inner_ring = window.compose_pixel(4, 30);
  const std::uint32_t third_ring = window.compose_pixel(2, 30);
  ASSERT_GT(inner_ring >> 24, 40u);
  ProbeElement p(1, BLUE);
  p.create(window.hwnd(), 2, 20, 20, 20);  // over the margin and the border
  // Its part in the margin is wiped, the shadow drawn again, the border drawn over it.
  EXPECT_EQ(window.compose_pixel(4, 30), inner_ring);
  EXPECT_EQ(window.compose_pixel(2, 30), third_ring);
  EXPECT_NE(window.compose_pixel(5, 30), premultiplied(BLUE));
  EXPECT_TRUE(colour_near(window.compose_pixel(10, 30), premultiplied(BLUE)));
  EXPECT_EQ(window.layered_pixel(4, 30), inner_ring);

  // Hidden, its area is repainted without it: the band there is wiped and the
  // shadow not redrawn; outside the area the shadow stays.
  p.element_visible(0);
  EXPECT_EQ(window.compose_pixel(4, 30), 0u);
  EXPECT_EQ(window.compose_pixel(2, 30), 0u);
  // The probe covered y from 20 to 40, so y = 50 is outside the repainted area and keeps its
  // shadow.
  EXPECT_EQ(window.compose_pixel(4, 50), inner_ring);
  EXPECT_EQ(window.layered_pixel(4, 30), 0u);
}

}  // namespace
