// Whole-window animations and the routing of window timer ticks: the open
// fade-in, the animated show and the close effects (fade out, zoom, wipes).
// The show and the close effects run synchronously, frame after frame, with
// the window busy; the open fade-in steps on a window timer.
#pragma once

#include <windows.h>

#include "toolkit/core/skin_window.h"

// ---- CloseEffect ------------------------------------------------------------------

inline constexpr int CLOSE_EFFECT_NONE = 0;
inline constexpr int CLOSE_EFFECT_FADE = 1;
inline constexpr int CLOSE_EFFECT_ZOOM = 2;
inline constexpr int CLOSE_EFFECT_WIPE_LEFT = 3;
inline constexpr int CLOSE_EFFECT_WIPE_RIGHT = 4;
inline constexpr int CLOSE_EFFECT_WIPE_TOP = 5;
inline constexpr int CLOSE_EFFECT_WIPE_BOTTOM = 6;  // as is every other value

// ---- Platform calls -----------------------------------------------------------------

// The platform calls of the animations. The real ones are in force unless a
// test replaced them to record the frames.
struct AnimationCalls {
  BOOL (*alpha_blend)(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                      int source_y, int source_width, int source_height, BLENDFUNCTION blend);
  // UpdateLayeredWindow of the whole window from the memory DC, per-pixel alpha.
  void (*present)(HWND hwnd, HDC memory_dc, int width, int height);
  void (*sleep_ms)(DWORD milliseconds);
  BOOL (*kill_timer)(HWND hwnd, UINT_PTR timer_id);
};

// AlphaBlend, layered_window_present, Sleep and KillTimer.
const AnimationCalls& system_animation_calls();
// The calls in force.
AnimationCalls& animation_calls();

// ---- Timers ---------------------------------------------------------------------------

// Every WM_TIMER of an attached window. FADE_IN_TIMER_ID steps the open
// fade-in; any other id goes to the element that armed it (dropped while the
// window is busy; an element timer id that no element armed is killed, and
// ids below 65536 are left to their owner).
void window_on_timer(SkinWindow& window, HWND hwnd, WPARAM timer_id, LPARAM lparam);

// One tick of the open fade-in that window_compose started: the compose
// buffer blended over the screen (a layered window: over its layered buffer,
// which is presented first) at an alpha rising by FADE_STEP; the tick that
// finds it at 255 stops the timer and clears the busy flag.
void window_open_fade_in_step(SkinWindow& window, HWND hwnd);

// ---- Animated show ------------------------------------------------------------------

// Shows the window, fading it in when `fade` is true. An opaque window is
// layered for the show only: its extended style and its (empty) layered
// buffer are as before afterwards.
void window_show_animated(SkinWindow& window, bool fade);

// The body of the animated show: the first picture at alpha 1, ShowWindow,
// then with `fade` 25 pictures rising to the window's alpha (255 for an
// opaque window), 8 ms apart. Both roads end on the full picture (alpha 254).
void window_fade_in(int window_index, bool fade);

// ---- Close effects --------------------------------------------------------------------

// Stores the effect that the next WM_CLOSE runs.
void window_set_close_effect(SkinWindow& window, int effect);

// Runs one close effect to its end and leaves the window transparent on
// screen. An opaque window is made layered for it (alpha 255, its outer
// 5 px left transparent); true when that happened.
bool window_close_animation(int window_index, int effect);

// Draws and presents one wipe picture: of the strips from the far edge to
// `offset` strips short of the wiping edge, the last 100 fade out towards it.
void close_animation_wipe(int window_index, HDC buffer_dc, int width, int height, int alpha,
                          int offset, int effect);

// After a close effect whose WM_CLOSE did not destroy the window: an opaque
// window that the effect made layered becomes opaque again, and the window
// is composed and presented afresh. Nothing when hwnd has no SkinWindow.
void window_close_refused(HWND hwnd, bool made_layered);
