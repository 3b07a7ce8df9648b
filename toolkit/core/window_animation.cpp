/*
 * Plays whole-window animations by blending a window's compose or layered picture, at changing
 * alpha, place or size, and presenting the result frame by frame. The show runs through
 * window_fade_in and the close through window_close_animation; both hold the thread until their
 * last frame, while the open fade-in does one step per timer tick. An alpha of -1 in the record
 * marks an opaque window, which wears the layered style only while it is shown or closed. The show
 * and the close look the record up again by handle after ShowWindow or a style change, because
 * window procedures run inside those calls and may have removed it.
 */
#include "toolkit/core/window_animation.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/element_redraw.h"

namespace {

constexpr int FULL_ALPHA = 255;
constexpr int FINAL_SHOW_ALPHA = 254;  // the last picture of the show
constexpr int FIRST_SHOW_ALPHA = 1;    // the picture shown before ShowWindow
// At FRAME_SLEEP_MS each, 25 frames come to about 200 ms of sleep, plus the drawing time.
constexpr int FADE_FRAMES = 25;        // show, close fade and wipes
constexpr DWORD FRAME_SLEEP_MS = 8;
constexpr int ZOOM_FRAMES = 20;
constexpr int ZOOM_GROWING_FRAMES = 3;
constexpr double ZOOM_GROWTH = 1.5;
constexpr int ZOOM_SHRINK_PER_FRAME = 2;
constexpr int ZOOM_START_SLEEP_MS = 15;
constexpr int WIPE_SOFT_EDGE = 100;  // strips that fade out next to the wiping edge
constexpr int LAYERED_MARGIN = 5;    // left transparent when an opaque window is layered
constexpr double TOLERANCE = 1e-7;

const ARGB TRANSPARENT_WHITE = make_argb(RGB(255, 255, 255), 0);

struct IntRect {
  int x, y, width, height;
};

// AlphaBlend, Sleep and KillTimer have the Windows calling convention, the pointers in
// AnimationCalls the default one, so plain functions wrap them.
BOOL system_alpha_blend(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                        int source_y, int source_width, int source_height, BLENDFUNCTION blend) {
  return AlphaBlend(dest, x, y, width, height, source, source_x, source_y, source_width,
                    source_height, blend);
}

void system_sleep(DWORD milliseconds) { Sleep(milliseconds); }

BOOL system_kill_timer(HWND hwnd, UINT_PTR timer_id) { return KillTimer(hwnd, timer_id); }

const AnimationCalls SYSTEM_CALLS{system_alpha_blend, layered_window_present, system_sleep,
                                  system_kill_timer};

// A constant-alpha blend, no per-pixel alpha.
void blend(HDC dest, const IntRect& to, HDC source, const IntRect& from, int alpha) {
  // Without the clamp the BYTE cast would wrap: 256 would become 0 and the picture would vanish.
  // With the alpha format left at 0, only this constant weighs the source.
  const BLENDFUNCTION function{AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(alpha, 0, FULL_ALPHA)),
                               0};
  animation_calls().alpha_blend(dest, to.x, to.y, to.width, to.height, source, from.x, from.y,
                                from.width, from.height, function);
}

void blend(HDC dest, HDC source, const IntRect& rect, int alpha) {
  blend(dest, rect, source, rect, alpha);
}

// Null once the handle has no record. Pointers fetched before a call that can dispatch messages
// are stale afterwards and have to be fetched again through this.
WindowRecord* record_of(HWND hwnd) { return window_record(find_window_index(hwnd)); }

SIZE screen_size(const WindowRecord& own) {
  return {own.screen_rect.right - own.screen_rect.left,
          own.screen_rect.bottom - own.screen_rect.top};
}

// The window's alpha as a blend can use it; 255 for an opaque window.
int window_target_alpha(const WindowRecord& own) {
  return own.alpha == -1 ? FULL_ALPHA : std::clamp(own.alpha, 0, FULL_ALPHA);
}

void set_layered_style(HWND hwnd, bool layered) {
  const LONG style = GetWindowLongA(hwnd, GWL_EXSTYLE);
  SetWindowLongA(hwnd, GWL_EXSTYLE, layered ? style | WS_EX_LAYERED : style & ~WS_EX_LAYERED);
}

// A fresh layered buffer of width x height in the record's layered fields.
void make_layered_buffer(WindowRecord& own, SIZE size) {
  // The next line overwrites the DC field, so the old buffer has to go first.
  own.layered.release();
  own.layered.dc = CreateCompatibleDC(nullptr);
  back_buffer_create(size.cx, size.cy, own.layered);
}

// The buffer every picture of one animation is drawn into; released with it.
class AnimationBuffer {
 public:
  explicit AnimationBuffer(SIZE size) { make(size); }

  // Also called in mid-animation when the window's size has changed; the old picture is lost, so
  // the caller has to draw again.
  void make(SIZE size) {
    buffer_.release();
    size_ = size;
    buffer_.dc = CreateCompatibleDC(nullptr);
    back_buffer_create(size.cx, size.cy, buffer_);
  }
  HDC dc() const { return buffer_.dc; }
  SIZE size() const { return size_; }
  IntRect whole() const { return {0, 0, size_.cx, size_.cy}; }
  void clear() const {
    if (!buffer_.graphics) return;
    GdipGraphicsClear(buffer_.graphics, TRANSPARENT_WHITE);
    // GDI+ may still be batching the clear. The blends that follow write to the same bitmap
    // through GDI, so the clear has to be finished before them.
    GdipFlush(buffer_.graphics, Gdiplus::FlushIntentionSync);
  }
  void present(HWND hwnd) const {
    animation_calls().present(hwnd, buffer_.dc, size_.cx, size_.cy);
  }

 private:
  WindowBuffer buffer_;
  SIZE size_{};
};

// ---- Close effects --------------------------------------------------------------------

// An opaque window becomes layered for its close effect: the compose buffer
// without its outer margin goes into a new layered buffer, alpha 255.
bool make_layered_for_close(HWND hwnd, SIZE size) {
  WindowRecord* own = record_of(hwnd);
  make_layered_buffer(*own, size);
  set_layered_style(hwnd, true);
  // The style change sends messages to the window, so the record is fetched anew before its
  // buffers are used.
  if (!(own = record_of(hwnd))) return false;
  blend(own->layered.dc, own->compose.dc,
        {LAYERED_MARGIN, LAYERED_MARGIN, size.cx - 2 * LAYERED_MARGIN,
         size.cy - 2 * LAYERED_MARGIN},
        FULL_ALPHA);
  // From here on the record counts as layered. window_close_refused relies on this value when it
  // turns the window back.
  own->alpha = FULL_ALPHA;
  return true;
}

void close_fade(const WindowRecord& own, const AnimationBuffer& buffer, int alpha) {
  // Integer steps: alpha 255 gives 10, so the frames run 255, 245 and so on down to 15. The fully
  // transparent picture comes from window_close_animation afterwards.
  const int step = alpha / FADE_FRAMES;
  for (int i = 1; i <= FADE_FRAMES; ++i) {
    buffer.clear();
    blend(buffer.dc(), own.layered.dc, buffer.whole(), alpha - step * (i - 1));
    buffer.present(own.hwnd);
    animation_calls().sleep_ms(FRAME_SLEEP_MS);
  }
}

// Grows by 1.5 px a frame for three frames, then shrinks by 2 px a frame
// about the same centre, fading as it goes.
void close_zoom(const WindowRecord& own, const AnimationBuffer& buffer, int alpha) {
  const SIZE size = buffer.size();
  const int step = alpha / ZOOM_FRAMES;
  int shrink = 0;
  for (int i = 1; i <= ZOOM_FRAMES; ++i) {
    buffer.clear();
    const int k = alpha - step * (i - 1);
    IntRect to{};
    if (i <= ZOOM_GROWING_FRAMES) {
      // Truncation makes the growth whole pixels: frame 1 stays at 0 and is 1 px larger, frame 3
      // starts at -2 and is 4 px larger.
      const double z = i * ZOOM_GROWTH;
      to = {static_cast<int>(std::trunc(-z / 2)), static_cast<int>(std::trunc(-z / 2)),
            static_cast<int>(std::trunc(size.cx + z)), static_cast<int>(std::trunc(size.cy + z))};
    } else {
      shrink += ZOOM_SHRINK_PER_FRAME;
      // The shrinking counts from a picture 5 px larger on every side. Frame 4 has shrink 2, so it
      // starts at -4 and is 8 px larger; frame 8 is back at the window's size; frame 20 has shrink
      // 34, starts at 12 and is 24 px smaller.
      const int at = shrink / 2 - LAYERED_MARGIN;
      to = {at, at, size.cx + 2 * LAYERED_MARGIN - shrink, size.cy + 2 * LAYERED_MARGIN - shrink};
    }
    blend(buffer.dc(), to, own.layered.dc, buffer.whole(), k);
    buffer.present(own.hwnd);
    // The pauses fall from 14 ms to 1 ms, so the zoom speeds up. From frame 15 on the difference
    // is 0 or less, which as a DWORD could become a huge wait, hence the floor of 1.
    const int pause = ZOOM_START_SLEEP_MS - i;
    animation_calls().sleep_ms(pause > TOLERANCE ? static_cast<DWORD>(pause) : 1);
  }
}

bool wipes_across(int effect) {
  return effect == CLOSE_EFFECT_WIPE_LEFT || effect == CLOSE_EFFECT_WIPE_RIGHT;
}

void close_wipe(int window_index, const AnimationBuffer& buffer, int alpha, int effect) {
  const SIZE size = buffer.size();
  const int span = wipes_across(effect) ? size.cx : size.cy;
  const int step = alpha / FADE_FRAMES;
  // A span of 410 px gives 16 px a frame; the last offset is 384, so 26 strips are still drawn in
  // the last frame. Below 25 px the edge stands still and only the alpha falls.
  const int strip = span / FADE_FRAMES;
  for (int i = 1; i <= FADE_FRAMES; ++i) {
    buffer.clear();
    close_animation_wipe(window_index, buffer.dc(), size.cx, size.cy, alpha - step * (i - 1),
                         strip * (i - 1), effect);
    animation_calls().sleep_ms(FRAME_SLEEP_MS);
  }
}

}  // namespace

const AnimationCalls& system_animation_calls() { return SYSTEM_CALLS; }

AnimationCalls& animation_calls() {
  // One mutable copy for the whole program. A replaced call stays in force until
  // system_animation_calls() is assigned back.
  static AnimationCalls calls = SYSTEM_CALLS;
  return calls;
}

// ---- Timers -----------------------------------------------------------------------------

void window_on_timer(SkinWindow& window, HWND hwnd, WPARAM timer_id, LPARAM lparam) {
  if (timer_id == FADE_IN_TIMER_ID) {
    window_open_fade_in_step(window, hwnd);
    return;
  }
  element_timer_route(window.window_index(), timer_id, lparam);
}

void window_open_fade_in_step(SkinWindow& window, HWND hwnd) {
  WindowRecord* own = window.record();
  if (!own) return;
  const SIZE size = window.size();
  HDC dest = own->window_dc;
  if (own->alpha != -1) {
    // The layered buffer goes up unchanged first, so each step shows a tick late.
    dest = own->layered.dc;
    animation_calls().present(hwnd, own->layered.dc, size.cx, size.cy);
  }
  // This test comes after the present above: for a layered window the tick that ends the fade is
  // also the one that puts up the last blend, made at alpha 255.
  if (window.open_fade_alpha() >= FULL_ALPHA) {
    window.set_busy(false);
    animation_calls().kill_timer(hwnd, FADE_IN_TIMER_ID);
    window.set_open_fade_alpha(0);
    return;
  }
  const int alpha = std::min(window.open_fade_alpha() + FADE_STEP, FULL_ALPHA);
  // The cap at 255 makes the last blend replace the destination entirely, so no trace of the
  // earlier, partly blended steps remains.
  window.set_open_fade_alpha(alpha);
  blend(dest, own->compose.dc, {0, 0, size.cx, size.cy}, alpha);
}

// ---- Animated show -----------------------------------------------------------------------

void window_show_animated(SkinWindow& window, bool fade) {
  WindowRecord* own = window.record();
  if (!own) return;
  const HWND hwnd = own->hwnd;
  const SIZE size = screen_size(*own);
  if (own->alpha == -1) {
    // The record's alpha stays -1 throughout, so window_fade_in still aims at 255 for this window.
    make_layered_buffer(*own, size);
    set_layered_style(hwnd, true);
    window_fade_in(find_window_index(hwnd), fade);
    set_layered_style(hwnd, false);
    // An opaque window shows its compose buffer again once it is no longer layered.
    InvalidateRect(hwnd, nullptr, FALSE);
    // The show may have removed the window or given it an alpha; in the latter case the layered
    // buffer is in use and stays.
    if ((own = record_of(hwnd)) && own->alpha == -1) own->layered.release();
    return;
  }
  const SIZE current = window.size();
  blend(own->layered.dc, own->compose.dc, {0, 0, current.cx, current.cy}, FIRST_SHOW_ALPHA);
  animation_calls().present(hwnd, own->layered.dc, size.cx, size.cy);
  window_fade_in(find_window_index(hwnd), fade);
}

void window_fade_in(int window_index, bool fade) {
  WindowRecord* own = window_record(window_index);
  if (!own) return;
  const HWND hwnd = own->hwnd;
  own->owner->set_busy(true);
  AnimationBuffer buffer(screen_size(*own));
  // A nearly invisible picture goes up before ShowWindow, so the window does not flash up with its
  // full or an outdated picture.
  blend(buffer.dc(), own->compose.dc, buffer.whole(), FIRST_SHOW_ALPHA);
  buffer.present(hwnd);
  ShowWindow(hwnd, SW_SHOWNORMAL);

  // Showing may resize (a maximised window is restored) or tear the window down.
  if (!(own = record_of(hwnd))) return;
  // Handlers run by ShowWindow may have cleared the flag, so it is set again for the frames to
  // come.
  own->owner->set_busy(true);
  const SIZE size = screen_size(*own);
  if (size.cx != buffer.size().cx || size.cy != buffer.size().cy) buffer.make(size);

  if (fade) {
    // For a target of 255 the step is 10 and the frames run from 0 to 240; the picture after the
    // loop closes the gap.
    const int step = window_target_alpha(*own) / FADE_FRAMES;
    for (int i = 1; i <= FADE_FRAMES; ++i) {
      buffer.clear();
      blend(buffer.dc(), own->compose.dc, buffer.whole(), step * (i - 1));
      buffer.present(hwnd);
      animation_calls().sleep_ms(FRAME_SLEEP_MS);
    }
  }
  buffer.clear();
  blend(buffer.dc(), own->compose.dc, buffer.whole(), FINAL_SHOW_ALPHA);
  buffer.present(hwnd);
  own->owner->set_busy(false);
}

// ---- Close effects ------------------------------------------------------------------------

void window_set_close_effect(SkinWindow& window, int effect) { window.set_close_effect(effect); }

bool window_close_animation(int window_index, int effect) {
  WindowRecord* own = window_record(window_index);
  if (!own) return false;
  const HWND hwnd = own->hwnd;
  own->owner->set_busy(true);
  const SIZE size = screen_size(*own);
  bool made_layered = false;
  if (own->alpha == -1) {
    made_layered = make_layered_for_close(hwnd, size);
    // The window went away during the style change: there is nothing left to animate and no busy
    // flag to clear.
    if (!(own = record_of(hwnd))) return made_layered;
  }

  const AnimationBuffer buffer(size);
  // Read after the layering, so a formerly opaque window starts its effect at 255.
  const int alpha = window_target_alpha(*own);
  switch (effect) {
    case CLOSE_EFFECT_FADE:
      close_fade(*own, buffer, alpha);
      break;
    case CLOSE_EFFECT_ZOOM:
      close_zoom(*own, buffer, alpha);
      break;
    default:
      close_wipe(find_window_index(hwnd), buffer, alpha, effect);
      break;
  }
  // The effects stop at a small remaining alpha, so an empty picture ends them. The window still
  // exists, unseen, until it is destroyed or window_close_refused composes it again.
  buffer.clear();
  buffer.present(hwnd);
  own->owner->set_busy(false);
  return made_layered;
}

// Expects a cleared buffer, as it draws only the strips that remain. Each strip is 1 px wide and
// is copied to the place it came from, so the picture stands still while the edge moves over it.
void close_animation_wipe(int window_index, HDC buffer_dc, int width, int height, int alpha,
                          int offset, int effect) {
  const WindowRecord* own = window_record(window_index);
  if (!own) return;
  const int span = wipes_across(effect) ? width : height;
  const int strips = span - offset;
  const int soft_from = strips - WIPE_SOFT_EDGE;
  for (int j = 1; j <= strips; ++j) {
    // With alpha 255 and 400 strips, strips below 300 get 255, strip 350 gets 127 and strip 400
    // gets 0. With 100 strips or fewer every strip lies in the soft part, so the whole remainder
    // grows paler: of 16 strips, the first gets 38.
    const int a = j < soft_from ? alpha
                                : static_cast<int>(std::trunc(alpha / static_cast<double>(WIPE_SOFT_EDGE) * (strips - j)));
    IntRect strip{};
    switch (effect) {
      case CLOSE_EFFECT_WIPE_LEFT:
        // Strips count from the edge that disappears last. Here that is the right edge, so the
        // window vanishes from the left.
        strip = {width - j, 0, 1, height};
        break;
      case CLOSE_EFFECT_WIPE_RIGHT:
        strip = {j - 1, 0, 1, height};
        break;
      case CLOSE_EFFECT_WIPE_TOP:
        strip = {0, height - j, width, 1};
        break;
      default:
        strip = {0, j - 1, width, 1};
        break;
    }
    blend(buffer_dc, own->layered.dc, strip, a);
  }
  animation_calls().present(own->hwnd, buffer_dc, width, height);
}

void window_close_refused(HWND hwnd, bool made_layered) {
  SkinWindow* window = window_from_handle(hwnd);
  WindowRecord* own = window ? window->record() : nullptr;
  // The handle has to match the record too, so that a window object now bound to another handle is
  // left alone.
  if (!own || own->hwnd != hwnd) return;
  if (made_layered && own->alpha != -1) {
    // Alpha and buffer are put right before the style change, so messages sent during it already
    // find an opaque record.
    own->alpha = -1;
    own->layered.release();
    set_layered_style(hwnd, false);
  }
  // Needed for windows that were layered all along too, since the effect left an empty picture on
  // screen.
  window->window_compose(std::nullopt, window->theme_colour(), false);
}
