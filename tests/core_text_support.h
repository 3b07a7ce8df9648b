// What the text and image tests share: the canvas and a colour comparison.
#pragma once

#include <windows.h>

#include <vector>

#include "tests/gdiplus_canvas.h"
#include "toolkit/core/colour.h"

// Channels equal within `tolerance`.
inline bool colour_near(ARGB a, ARGB b, int tolerance = 1) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}
