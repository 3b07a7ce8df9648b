// What the push-button and option-button tests share: a hidden, plain,
// layered window whose compose buffer starts transparent, the activation
// callback counting, and pixel helpers.
#pragma once

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/core_window_support.h"
#include "toolkit/core/skin_window.h"

// One activation callback call.
struct Activation {
  HWND hwnd;
  int element_id;
  Element* element;
  ElementType type;
  int checked_then;  // an option button's checked state when the callback ran (-1 for others)
};
std::vector<Activation>& activations();

// A hidden WS_POPUP window with no caption and no element fades, layered at
// alpha 255 so that its compose buffer starts transparent.
inline WindowAttachOptions button_window_options(int frame_style = FRAME_PLAIN) {
  WindowAttachOptions options;
  options.caption_flags = 0;
  options.frame_style = frame_style;
  options.alpha = 255;
  options.element_fade = 0;
  return options;
}

// Source-over of two non-premultiplied colours.
inline ARGB over(ARGB src, ARGB dst) {
  const double sa = (src >> 24) / 255.0;
  const double da = (dst >> 24) / 255.0;
  const double a = sa + da * (1 - sa);
  if (a <= 0) return 0;
  ARGB result = static_cast<ARGB>(std::lround(a * 255)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const double s = (src >> shift) & 0xFF;
    const double d = (dst >> shift) & 0xFF;
    result |= static_cast<ARGB>(std::lround((s * sa + d * da * (1 - sa)) / a)) << shift;
  }
  return result;
}

// The colour a fraction t of the way from a to b, as a gradient brush
// blends them: premultiplied (so under Wine; rows near either end differ
// little from a straight blend).
inline ARGB mix(ARGB a, ARGB b, double t) {
  const double aa = (a >> 24) / 255.0, ba = (b >> 24) / 255.0;
  const double alpha = aa + (ba - aa) * t;
  ARGB result = static_cast<ARGB>(std::lround(alpha * 255)) << 24;
  if (alpha <= 0) return result;
  for (int shift = 0; shift < 24; shift += 8) {
    const double x = ((a >> shift) & 0xFF) * aa;
    const double y = ((b >> shift) & 0xFF) * ba;
    result |= static_cast<ARGB>(std::lround((x + (y - x) * t) / alpha)) << shift;
  }
  return result;
}

// The smallest rectangle of the compose buffer, within `area`, whose pixels
// have any alpha; empty when none has.
inline RECT inked_bounds(const TestWindow& window, const RECT& area) {
  RECT bounds{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (window.compose_pixel(x, y) >> 24) {
        bounds.left = std::min<LONG>(bounds.left, x);
        bounds.top = std::min<LONG>(bounds.top, y);
        bounds.right = std::max<LONG>(bounds.right, x + 1);
        bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
      }
  if (bounds.right <= bounds.left) return RECT{};
  return bounds;
}
