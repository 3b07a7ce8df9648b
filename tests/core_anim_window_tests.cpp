// Window timers and window animations: the routing of ticks, the open
// fade-in, the close effects and the animated show, recorded frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/core_anim_support.h"
#include "tests/core_window_support.h"

namespace {

constexpr ARGB SKIN_COLOUR = 0xFF336699;
constexpr ARGB RED = 0xFFFF0000;

// A plain window covered by an opaque skin of one colour; `alpha` -1 is opaque.
void attach_solid(TestWindow& window, int width, int height, int alpha = -1) {
  // With alpha -1 the window lacks the layered style and buffer; with 255 it looks just as solid
  // but is layered, which the wipe tests rely on.
  WindowAttachOptions options;
  options.skin = png_bytes(width, height, [](int, int) { return SKIN_COLOUR; });
  options.caption_flags = 0;
  options.frame_style = FRAME_PLAIN;
  options.alpha = alpha;
  window.attach(options);
}

// The RECT carries a width and a height in right and bottom, as BlendCall does: rect(5, 5, 50, 30)
// is not the area up to x 50.
RECT rect(int x, int y, int width, int height) { return {x, y, width, height}; }

bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// start, start + step, start + 2 step ... (`count` values).
std::vector<int> series(int start, int step, int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(start + step * i);
  return values;
}

std::vector<int> tail(const std::vector<int>& values, std::size_t from) {
  return {values.begin() + static_cast<std::ptrdiff_t>(from), values.end()};
}

int alpha_of(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }

// ---- Timer routing ---------------------------------------------------------------------------

TEST(WindowTimers, RoutingTable) {
  TestWindow window(80, 60);
  attach_solid(window, 80, 60);
  ProbeElement first(1, RED), second(2, RED);
  first.create(window.hwnd(), 0, 0, 10, 10);
  second.create(window.hwnd(), 20, 0, 10, 10);
  const HWND hwnd = window.hwnd();
  const int index = window.index();
  // 100 seconds, so no real tick is due during the test; those counted are the ones it delivers
  // itself.
  constexpr UINT LONG_INTERVAL = 100000;

  // An ARMED timer is started through element_timer_start, which records an owner; a FOREIGN one
  // is set with SetTimer alone, so no element is known for it even if its id has the right form.
  enum Kind { ARMED, FOREIGN };
  struct Case {
    const char* what;
    UINT_PTR id;
    Kind kind;
    bool busy;
    bool delivered;
    bool alive_after;
  };
  const UINT_PTR armed = element_timer_id(index, 2);
  // Order matters in the first three rows, which share one timer: the busy row must lose its tick
  // yet leave the timer running, and the third row shows that it still delivers. Ids of the
  // element form with no owner behind them are stopped, while the host's own 7 is left running.
  const Case cases[] = {
      {"armed by the element", armed, ARMED, false, true, true},
      {"armed, window busy", armed, ARMED, true, false, true},
      {"armed, after the busy tick", armed, ARMED, false, true, true},
      {"low word names no window", element_timer_id(99, 2), FOREIGN, false, false, false},
      {"high word names no element", element_timer_id(index, 40), FOREIGN, false, false, false},
      {"valid position nobody armed", element_timer_id(index, 1), FOREIGN, false, false, false},
      {"the host's own timer", 7, FOREIGN, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.kind == ARMED && element_timer_owner(index, armed) == 0) {
      ASSERT_EQ(element_timer_start(index, 2, LONG_INTERVAL), armed);
    }
    if (c.kind == FOREIGN) SetTimer(hwnd, c.id, LONG_INTERVAL, nullptr);
    probe_log().clear();
    window.skin.set_busy(c.busy);
    window_on_timer(window.skin, hwnd, c.id, 0);
    window.skin.set_busy(false);

    const std::vector<ProbeEntry> ticks = logged(WM_TIMER);
    if (c.delivered) {
      ASSERT_EQ(ticks.size(), 1u);
      EXPECT_EQ(ticks[0], (ProbeEntry{2, WM_TIMER, c.id, 0, RedrawMode::Standalone, 2}));
    } else {
      EXPECT_TRUE(ticks.empty());
    }
    if (c.kind == ARMED) {
      EXPECT_EQ(element_timer_owner(index, c.id) != 0, c.alive_after);
    } else {
      // KillTimer succeeds if the timer still exists, so this call both answers the question and
      // removes the timer before the next row.
      EXPECT_EQ(KillTimer(hwnd, c.id) != FALSE, c.alive_after);
    }
  }
}

TEST(WindowTimers, OpenFadeInTickDoesNotReachElements) {
  TestWindow window(80, 60);
  attach_solid(window, 80, 60);
  ProbeElement probe(1, RED);
  probe.create(window.hwnd(), 0, 0, 10, 10);
  // Installed after attaching, so that anything drawn by then stays out of the log.
  AnimationRecorder recorder;
  ASSERT_TRUE(window.skin.window_compose(std::nullopt, std::nullopt, true));
  probe_log().clear();
  window_on_timer(window.skin, window.hwnd(), FADE_IN_TIMER_ID, 0);
  EXPECT_TRUE(logged(WM_TIMER).empty());
  EXPECT_EQ(recorder.blend_alphas(), std::vector<int>{51});
  // The fade has five more ticks to go, so its timer is still set and has to be stopped by hand.
  KillTimer(window.hwnd(), FADE_IN_TIMER_ID);
}

// ---- Open fade-in ------------------------------------------------------------------------------

TEST(OpenFadeIn, OpaqueWindowBlendsOntoTheWindowAndEndsOnTheSixthTick) {
  TestWindow window(80, 60);
  attach_solid(window, 80, 60);
  AnimationRecorder recorder;
  ASSERT_TRUE(window.skin.window_compose(std::nullopt, std::nullopt, true));
  EXPECT_TRUE(window.skin.busy());

  // Five ticks blend in steps of 51 up to 255; the window stays busy even after the fifth, since
  // the sixth does the finishing.
  for (int tick = 1; tick <= 5; ++tick) {
    window_on_timer(window.skin, window.hwnd(), FADE_IN_TIMER_ID, 0);
    EXPECT_TRUE(window.skin.busy()) << "tick " << tick;
  }
  EXPECT_EQ(recorder.blend_alphas(), (std::vector<int>{51, 102, 153, 204, 255}));
  for (const BlendCall& call : recorder.blends) {
    EXPECT_EQ(call.dest, window.record().window_dc);
    EXPECT_EQ(call.source, window.record().compose.dc);
    EXPECT_TRUE(same_rect(call.to, rect(0, 0, 80, 60)));
  }
  EXPECT_TRUE(recorder.kills.empty());

  // The sixth tick blends nothing: it kills the timer, resets the fade alpha to 0 and clears the
  // busy flag.
  window_on_timer(window.skin, window.hwnd(), FADE_IN_TIMER_ID, 0);
  EXPECT_EQ(recorder.blends.size(), 5u);
  EXPECT_EQ(recorder.kills, std::vector<UINT_PTR>{FADE_IN_TIMER_ID});
  EXPECT_FALSE(window.skin.busy());
  EXPECT_EQ(window.skin.open_fade_alpha(), 0);
  EXPECT_TRUE(recorder.frames.empty());
  // The recorder passes the kill on to the system, so a second KillTimer finds no timer and fails.
  EXPECT_FALSE(KillTimer(window.hwnd(), FADE_IN_TIMER_ID));  // really stopped
}

TEST(OpenFadeIn, LayeredWindowPresentsItsBufferBeforeEachStep) {
  TestWindow window(80, 60);
  attach_solid(window, 80, 60, 200);
  AnimationRecorder recorder;
  ASSERT_TRUE(window.skin.window_compose(std::nullopt, std::nullopt, true));
  for (int tick = 1; tick <= 6; ++tick) window_on_timer(window.skin, window.hwnd(), FADE_IN_TIMER_ID, 0);

  // Six presents against five blends: a tick presents the layered buffer first and then blends the
  // next step onto it, so a step shows at the following tick, and the sixth presents the one at
  // 255.
  ASSERT_EQ(recorder.frames.size(), 6u);
  for (const PresentedFrame& frame : recorder.frames) {
    EXPECT_EQ(frame.dc, window.record().layered.dc);
    EXPECT_EQ(frame.width, 80);
    EXPECT_EQ(frame.height, 60);
  }
  ASSERT_EQ(recorder.blend_alphas(), (std::vector<int>{51, 102, 153, 204, 255}));
  for (std::size_t i = 0; i < recorder.blends.size(); ++i) {
    EXPECT_EQ(recorder.blends[i].dest, window.record().layered.dc);
    EXPECT_EQ(recorder.blends[i].frame, i + 1) << "the tick's present comes first";
  }
  EXPECT_EQ(recorder.kills, std::vector<UINT_PTR>{FADE_IN_TIMER_ID});
  EXPECT_FALSE(window.skin.busy());
}

TEST(OpenFadeIn, TheWindowProcedureStepsIt) {
  TestWindow window(80, 60);
  attach_solid(window, 80, 60);
  AnimationRecorder recorder;
  ASSERT_TRUE(window.skin.window_compose(std::nullopt, std::nullopt, true));
  for (int tick = 1; tick <= 6; ++tick) SendMessageA(window.hwnd(), WM_TIMER, FADE_IN_TIMER_ID, 0);
  EXPECT_EQ(recorder.blend_alphas(), (std::vector<int>{51, 102, 153, 204, 255}));
  EXPECT_FALSE(window.skin.busy());
}

// ---- Close effects -----------------------------------------------------------------------------

TEST(CloseEffect, FadeOfAnOpaqueWindowLayersItAndFadesToNothing) {
  constexpr int W = 60, H = 40;
  TestWindow window(W, H);
  attach_solid(window, W, H);
  const std::uint32_t inside = window.compose_pixel(30, 20);
  AnimationRecorder recorder;
  // True tells the caller that the effect made the window layered, which has to be undone if the
  // close is then refused.
  EXPECT_TRUE(window_close_animation(window.index(), CLOSE_EFFECT_FADE));

  // Made layered: the compose buffer less its outer 5 px, at full alpha.
  ASSERT_EQ(recorder.blends.size(), 26u);
  const BlendCall& layering = recorder.blends[0];
  EXPECT_EQ(layering.dest, window.record().layered.dc);
  EXPECT_EQ(layering.source, window.record().compose.dc);
  EXPECT_TRUE(same_rect(layering.to, rect(5, 5, W - 10, H - 10)));
  EXPECT_EQ(layering.alpha, 255);

  // 255 / 25 is cut to 10, so the 25 steps run 255, 245 ... 15 and do not reach 0. A 26th frame,
  // which is empty, follows them.
  EXPECT_EQ(tail(recorder.blend_alphas(), 1), series(255, -10, 25));
  ASSERT_EQ(recorder.frames.size(), 26u);
  for (std::size_t i = 0; i < 25; ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    const PresentedFrame& frame = recorder.frames[i];
    EXPECT_EQ(recorder.blends[i + 1].source, window.record().layered.dc);
    EXPECT_TRUE(frame.layered_style);
    // Points in the 5 px border and its corners: the layered picture covers x 5 to 54 and y 5 to
    // 34, so x = 4 and W - 5 = 55 are the nearest columns that must be clear.
    for (auto [x, y] : {std::pair{0, 0}, {4, 20}, {30, 4}, {W - 5, 20}, {30, H - 5}, {W - 1, H - 1}})
      EXPECT_EQ(alpha_of(frame.at(x, y)), 0) << x << "," << y;
    EXPECT_TRUE(colour_near(frame.at(30, 20), blended(inside, 0, 255 - 10 * static_cast<int>(i)), 2))
        << Hex{frame.at(30, 20)};
  }
  const std::vector<std::uint32_t>& last = recorder.frames.back().pixels;
  EXPECT_TRUE(std::all_of(last.begin(), last.end(), [](std::uint32_t p) { return p == 0; }));
  EXPECT_EQ(recorder.sleeps, std::vector<DWORD>(25, 8));

  // The effect leaves the window layered at alpha 255; going back is left to window_close_refused.
  EXPECT_EQ(window.record().alpha, 255);
  EXPECT_NE(GetWindowLongA(window.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_FALSE(window.skin.busy());
}

TEST(CloseEffect, FadeOfALayeredWindowStepsFromItsAlpha) {
  TestWindow window(60, 40);
  attach_solid(window, 60, 40, 170);
  AnimationRecorder recorder;
  // False: the window was layered already, so there is no layering blend and the 25 steps begin at
  // once, at its own alpha. 170 / 25 is cut to 6, which gives 170 down to 26.
  EXPECT_FALSE(window_close_animation(window.index(), CLOSE_EFFECT_FADE));
  EXPECT_EQ(recorder.blend_alphas(), series(170, -6, 25));
  EXPECT_EQ(recorder.blends.front().source, window.record().layered.dc);
  EXPECT_EQ(recorder.frames.size(), 26u);
}

TEST(CloseEffect, ZoomGrowsThenShrinksAboutTheCentre) {
  constexpr int W = 60, H = 40;
  TestWindow window(W, H);
  attach_solid(window, W, H);
  AnimationRecorder recorder;
  window_close_animation(window.index(), CLOSE_EFFECT_ZOOM);

  ASSERT_EQ(recorder.blends.size(), 21u);  // the layering blend and 20 pictures
  const std::vector<BlendCall> zoom(recorder.blends.begin() + 1, recorder.blends.end());
  // The picture grows through step 4, to 4 px beyond each side, then shrinks, which fits a loss of
  // 1 px per side and step: step 5 starts at -3, so step 20 starts at -3 + 15 = 12 and is 60 - 24
  // = 36 px wide.
  const std::pair<int, RECT> expected[] = {
      {1, rect(0, 0, W + 1, H + 1)},   {2, rect(-1, -1, W + 3, H + 3)},
      {3, rect(-2, -2, W + 4, H + 4)}, {4, rect(-4, -4, W + 8, H + 8)},
      {5, rect(-3, -3, W + 6, H + 6)}, {20, rect(12, 12, W - 24, H - 24)},
  };
  for (const auto& [step, to] : expected) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    const BlendCall& call = zoom[step - 1];
    EXPECT_TRUE(same_rect(call.to, to)) << call.to.left << "," << call.to.top << ","
                                        << call.to.right << "," << call.to.bottom;
    EXPECT_TRUE(same_rect(call.from, rect(0, 0, W, H)));
    EXPECT_EQ(call.source, window.record().layered.dc);
  }
  EXPECT_EQ(tail(recorder.blend_alphas(), 1), series(255, -12, 20));
  std::vector<DWORD> sleeps;
  // The waits shorten by 1 ms a step from 14 down to 1 and stay there: 14 values and 6 more make
  // 20.
  for (int ms = 14; ms >= 1; --ms) sleeps.push_back(ms);
  sleeps.insert(sleeps.end(), 6, 1);
  EXPECT_EQ(recorder.sleeps, sleeps);

  // The last picture is the shrunken window: transparent round it.
  ASSERT_EQ(recorder.frames.size(), 21u);
  // Index 19 is step 20; the frame after it is the closing one. The picture covers x 12 to 47, so
  // 10 lies outside it and 30 within.
  const PresentedFrame& smallest = recorder.frames[19];
  EXPECT_EQ(alpha_of(smallest.at(10, 20)), 0);
  EXPECT_GT(alpha_of(smallest.at(30, 20)), 0);
}

// Wipes: the frame-th picture (0-based) keeps span - strip * frame strips.
TEST(CloseEffect, WipeTable) {
  constexpr int W = 150, H = 130;  // both spans above the 100 strips of the soft edge
  struct Case {
    int effect;
    bool across;
    // Where the second picture's first blend goes. It lies at the edge opposite the wiping one,
    // where the laying of the strips begins.
    RECT first_strip;
    // The point `distance` px from the wiping edge, halfway along the other axis.
    POINT (*at)(int distance);
  };
  // The last three rows expect the same: 99 and -1 wipe from the bottom just as 6 does.
  const Case cases[] = {
      {CLOSE_EFFECT_WIPE_LEFT, true, rect(W - 1, 0, 1, H), [](int d) { return POINT{d, H / 2}; }},
      {CLOSE_EFFECT_WIPE_RIGHT, true, rect(0, 0, 1, H),
       [](int d) { return POINT{W - 1 - d, H / 2}; }},
      {CLOSE_EFFECT_WIPE_TOP, false, rect(0, H - 1, W, 1), [](int d) { return POINT{W / 2, d}; }},
      {6, false, rect(0, 0, W, 1), [](int d) { return POINT{W / 2, H - 1 - d}; }},
      {99, false, rect(0, 0, W, 1), [](int d) { return POINT{W / 2, H - 1 - d}; }},
      {-1, false, rect(0, 0, W, 1), [](int d) { return POINT{W / 2, H - 1 - d}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect);
    TestWindow window(W, H);
    // Alpha 255 makes the window layered from the start, so no layering blend is mixed in with the
    // strips counted below.
    attach_solid(window, W, H, 255);
    AnimationRecorder recorder;
    window_close_animation(window.index(), c.effect);

    const int span = c.across ? W : H;
    // One blend draws a strip 1 px thick and each picture drops `strip` more of them. Across, 150
    // / 25 = 6, so frame 24 keeps 150 - 144 = 6; down, 130 / 25 is cut to 5 and frame 24 keeps 10.
    const int strip = span / 25;
    ASSERT_EQ(recorder.frames.size(), 26u);
    for (int frame = 0; frame < 25; ++frame)
      EXPECT_EQ(recorder.blends_of_frame(frame).size(),
                static_cast<std::size_t>(span - strip * frame))
          << "frame " << frame;
    EXPECT_TRUE(same_rect(recorder.blends_of_frame(1).front().to, c.first_strip));
    EXPECT_EQ(recorder.sleeps, std::vector<DWORD>(25, 8));

    // Second picture, alpha 245: the first strip is gone, the far edge is whole
    // and halfway into the soft edge the alpha is half.
    const PresentedFrame& second = recorder.frames[1];
    // Distances from the wiping edge. With a strip of 6, pixel 5 is the last one gone, and 56 lies
    // 50 px into the soft edge of 100, so its alpha is about half of 245. The far pixel, 149, is
    // 143 px in and past the soft edge.
    const POINT gone = c.at(strip - 1), whole = c.at(span - 1), soft = c.at(strip + 50);
    EXPECT_EQ(alpha_of(second.at(gone.x, gone.y)), 0);
    EXPECT_NEAR(alpha_of(second.at(whole.x, whole.y)), 245, 1);
    EXPECT_NEAR(alpha_of(second.at(soft.x, soft.y)), 122, 1);
  }
}

TEST(CloseEffect, WipeOfAWindowNarrowerThan25PxKeepsEveryStrip) {
  struct Case {
    int width, height, effect;
  };
  // A span of 20 divided by 25 is 0, so no strip drops out and all 20 are drawn in each picture;
  // the effect shows through falling alpha alone.
  for (const Case& c : {Case{20, 60, CLOSE_EFFECT_WIPE_LEFT}, Case{20, 60, CLOSE_EFFECT_WIPE_RIGHT},
                        Case{60, 20, CLOSE_EFFECT_WIPE_TOP}, Case{60, 20, CLOSE_EFFECT_WIPE_BOTTOM}}) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect);
    TestWindow window(c.width, c.height);
    attach_solid(window, c.width, c.height, 255);
    AnimationRecorder recorder;
    window_close_animation(window.index(), c.effect);
    // One above the largest alpha, so the first picture passes whatever its alpha. From then on
    // each must be strictly lower than the one before.
    int previous = 256;
    for (int frame = 0; frame < 25; ++frame) {
      const std::vector<BlendCall> blends = recorder.blends_of_frame(frame);
      ASSERT_EQ(blends.size(), 20u) << "frame " << frame;
      EXPECT_LT(blends.front().alpha, previous) << "frame " << frame;
      previous = blends.front().alpha;
    }
  }
}

// ---- Animated show -----------------------------------------------------------------------------

std::vector<int> show_alphas(int step) {
  // The first picture at alpha 1, 25 steps from 0, and a closing one at 254. A step of 10 gives 1,
  // 0, 10 ... 240, 254: 27 values.
  std::vector<int> alphas{1};
  const std::vector<int> steps = series(0, step, 25);
  alphas.insert(alphas.end(), steps.begin(), steps.end());
  alphas.push_back(254);
  return alphas;
}

TEST(AnimatedShow, OpaqueWindowFadesInAndGetsItsStyleBack) {
  constexpr int W = 60, H = 40;
  TestWindow window(W, H);
  attach_solid(window, W, H);
  const LONG ex_style = GetWindowLongA(window.hwnd(), GWL_EXSTYLE);
  ASSERT_EQ(ex_style & WS_EX_LAYERED, 0);
  ASSERT_FALSE(IsWindowVisible(window.hwnd()));
  const std::uint32_t inside = window.compose_pixel(30, 20);

  AnimationRecorder recorder;
  window_show_animated(window.skin, true);

  EXPECT_EQ(recorder.blend_alphas(), show_alphas(10));
  for (const BlendCall& call : recorder.blends) EXPECT_EQ(call.source, window.record().compose.dc);
  ASSERT_EQ(recorder.frames.size(), 27u);
  for (const PresentedFrame& frame : recorder.frames) EXPECT_TRUE(frame.layered_style);
  EXPECT_TRUE(colour_near(recorder.frames.back().at(30, 20), blended(inside, 0, 254), 2));
  EXPECT_EQ(recorder.sleeps, std::vector<DWORD>(25, 8));

  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  // The temporary layering is undone: the old style is back and the layered DC, bitmap and
  // graphics are gone.
  EXPECT_EQ(GetWindowLongA(window.hwnd(), GWL_EXSTYLE), ex_style);
  EXPECT_EQ(window.record().alpha, -1);
  EXPECT_EQ(window.record().layered.dc, nullptr);
  EXPECT_EQ(window.record().layered.dib, nullptr);
  EXPECT_EQ(window.record().layered.graphics, nullptr);
  EXPECT_FALSE(window.skin.busy());
}

TEST(AnimatedShow, LayeredWindowFadesToItsOwnAlpha) {
  TestWindow window(60, 40);
  attach_solid(window, 60, 40, 170);
  AnimationRecorder recorder;
  window_show_animated(window.skin, true);

  // First the layered buffer at alpha 1, then the show's own pictures.
  ASSERT_FALSE(recorder.blends.empty());
  EXPECT_EQ(recorder.blends[0].dest, window.record().layered.dc);
  EXPECT_EQ(recorder.blends[0].alpha, 1);
  // 170 / 25 is cut to 6, so the steps run from 0 to 144; the extra blend in front is why there
  // are 28 frames, not 27.
  EXPECT_EQ(tail(recorder.blend_alphas(), 1), show_alphas(6));
  ASSERT_EQ(recorder.frames.size(), 28u);
  EXPECT_EQ(recorder.frames[0].dc, window.record().layered.dc);
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  EXPECT_NE(GetWindowLongA(window.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_NE(window.record().layered.dc, nullptr);
}

TEST(AnimatedShow, WithoutFadeShowsTheFirstAndTheFullPicture) {
  TestWindow window(60, 40);
  attach_solid(window, 60, 40);
  AnimationRecorder recorder;
  window_show_animated(window.skin, false);
  // Without the fade the 25 steps and their waits fall away; the pictures before and after them
  // remain.
  EXPECT_EQ(recorder.blend_alphas(), (std::vector<int>{1, 254}));
  EXPECT_EQ(recorder.frames.size(), 2u);
  EXPECT_TRUE(recorder.sleeps.empty());
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  EXPECT_EQ(GetWindowLongA(window.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

// ---- A close that is refused ---------------------------------------------------------------------

struct RefusingProcedure {
  // One slot for the replaced procedure, so it serves one window at a time; a second install would
  // overwrite it.
  static inline WNDPROC class_procedure = nullptr;
  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Swallowed here, WM_CLOSE does not get to the default handling, which would destroy the
    // window.
    if (message == WM_CLOSE) return 0;
    return CallWindowProcA(class_procedure, hwnd, message, wparam, lparam);
  }
  static void install(HWND hwnd) {
    class_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)));
  }
};

TEST(CloseEffect, WmCloseRunsTheEffectBeforeTheWindowCloses) {
  auto window = std::make_unique<TestWindow>(60, 40);
  attach_solid(*window, 60, 40);
  window_set_close_effect(window->skin, CLOSE_EFFECT_FADE);
  const HWND hwnd = window->hwnd();
  AnimationRecorder recorder;
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(recorder.frames.size(), 26u);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(window->skin.attached());
}

TEST(CloseEffect, WmCloseWithoutAnEffectAnimatesNothing) {
  TestWindow window(60, 40);
  // Installed before attaching, here and in the next test, so that the toolkit's handling of
  // WM_CLOSE comes first and this refusal after it.
  RefusingProcedure::install(window.hwnd());
  attach_solid(window, 60, 40);
  AnimationRecorder recorder;
  SendMessageA(window.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(recorder.blends.empty());
  EXPECT_TRUE(recorder.frames.empty());
  EXPECT_EQ(window.record().alpha, -1);
}

TEST(CloseEffect, WmCloseThatIsRefusedShowsTheWindowAgain) {
  constexpr int W = 60, H = 40;
  TestWindow window(W, H);
  RefusingProcedure::install(window.hwnd());
  attach_solid(window, W, H);
  window_set_close_effect(window.skin, CLOSE_EFFECT_ZOOM);
  const std::uint32_t inside = window.compose_pixel(30, 20);
  // The zoom leaves the compose buffer alone: only a new composition brings
  // the window's picture back.
  window.fill_compose(RED);
  AnimationRecorder recorder;
  SendMessageA(window.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(recorder.frames.size(), 21u);
  ASSERT_TRUE(IsWindow(window.hwnd()));
  EXPECT_EQ(window.record().alpha, -1);
  EXPECT_EQ(GetWindowLongA(window.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(window.compose_pixel(30, 20), inside);
  EXPECT_EQ(window.skin.close_effect(), CLOSE_EFFECT_ZOOM);  // kept for the next WM_CLOSE
}

TEST(CloseEffect, RefusedCloseMakesTheWindowOpaqueAndRecomposesIt) {
  constexpr int W = 60, H = 40;
  TestWindow window(W, H);
  attach_solid(window, W, H);
  const std::uint32_t inside = window.compose_pixel(30, 20);
  const LONG ex_style = GetWindowLongA(window.hwnd(), GWL_EXSTYLE);
  // The result is handed on to window_close_refused, which learns from it whether to undo the
  // layering.
  const bool made_layered = window_close_animation(window.index(), CLOSE_EFFECT_WIPE_TOP);
  ASSERT_TRUE(made_layered);
  window.fill_compose(RED);

  window_close_refused(window.hwnd(), made_layered);
  EXPECT_EQ(window.record().alpha, -1);
  EXPECT_EQ(GetWindowLongA(window.hwnd(), GWL_EXSTYLE), ex_style);
  EXPECT_EQ(window.record().layered.dc, nullptr);
  EXPECT_EQ(window.compose_pixel(30, 20), inside);
  EXPECT_FALSE(window.skin.busy());
}

TEST(CloseEffect, RefusedCloseOfALayeredWindowRecomposesIt) {
  TestWindow window(60, 40);
  attach_solid(window, 60, 40, 200);
  const std::uint32_t shown = window.layered_pixel(30, 20);
  const std::uint32_t composed = window.compose_pixel(30, 20);
  EXPECT_FALSE(window_close_animation(window.index(), CLOSE_EFFECT_FADE));
  // The fade leaves both buffers as they were: only a new composition
  // brings the window's picture back into them.
  window.fill_compose(RED);
  GdipGraphicsClear(window.record().layered.graphics, RED);
  // GDI+ may put off drawing; the flush makes sure the red is in the buffer before the
  // recomposition draws over it.
  GdipFlush(window.record().layered.graphics, Gdiplus::FlushIntentionSync);
  // False: the effect did not make this window layered, so it must keep its alpha of 200 and its
  // layered buffer.
  window_close_refused(window.hwnd(), false);
  EXPECT_EQ(window.record().alpha, 200);
  EXPECT_NE(window.record().layered.dc, nullptr);
  EXPECT_EQ(window.compose_pixel(30, 20), composed);
  EXPECT_EQ(window.layered_pixel(30, 20), shown);
}

}  // namespace
