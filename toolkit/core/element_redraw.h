// The two halves every element wraps round its own drawing, the present of
// one rectangle, and the element fade-in.
#pragma once

#include <windows.h>

#include "toolkit/core/draw.h"
#include "toolkit/core/element.h"

// Alpha added to an element's fade value at each tick of its fade-in.
inline constexpr int FADE_STEP = 51;
// Start values of the fade-in, by class and state.
inline constexpr int FADE_START_LOW = 102;  // caption button, normal or hover
inline constexpr int FADE_START_MID =
    153;  // option button, scroll bar, hot push button, pressed caption button
inline constexpr int FADE_START_HIGH = 204;  // push button in its other states
// A fade value of 1 handed to element_redraw_end presents at once.
inline constexpr int FADE_SUPPRESSED = 1;

// First half of a redraw; only in standalone mode and while the window is not
// busy: finish a running fade on screen, restore the rectangle from the
// background, clip to it and repaint the visible elements below that overlap it.
void element_redraw_begin(int window_index, int position, const RectF& rect, int fade_value,
                          RedrawMode mode);

// Second half. Chained: the frame repair only. Standalone: focus rectangle,
// the overlapping visible elements above, frame repair with border and
// shadow, then (unless no_present) a fade-in or a present at full alpha.
void element_redraw_end(int window_index, int position, const RectF& rect, int fade_value,
                        RedrawMode mode, bool no_fade = false, bool no_present = false);

// Shows the rectangle of the compose buffer at a constant alpha.
void element_present_rect(int window_index, const RectF& rect, int alpha);

// One tick of a fading element (the WM_TIMER of its fade timer): at 255 the
// timer stops and the value returns to 0; otherwise the value rises by
// FADE_STEP and the element's current bounds are blended at that alpha.
void element_fade_tick(int& fade_value, HWND hwnd, UINT_PTR timer_id, int window_index,
                       int position);
