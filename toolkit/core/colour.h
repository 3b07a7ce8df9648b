// ARGB colours: alpha in the top byte, then red, green and blue.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

using ARGB = std::uint32_t;

inline constexpr int DEFAULT_ALPHA = 254;

// A colour from a COLORREF (red in the low byte) and an alpha. An omitted
// alpha means 254, exactly 255 is stored as 254, and only the low 8 bits of
// any other alpha count.
constexpr ARGB make_argb(COLORREF colour, std::optional<int> alpha = std::nullopt) {
  int a = alpha.value_or(DEFAULT_ALPHA);
  if (a == 255) a = DEFAULT_ALPHA;
  const ARGB red = colour & 0xFF;
  const ARGB green = (colour >> 8) & 0xFF;
  const ARGB blue = (colour >> 16) & 0xFF;
  return (static_cast<ARGB>(a & 0xFF) << 24) | (red << 16) | (green << 8) | blue;
}
