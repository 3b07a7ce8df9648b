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

struct ArgbChannels {
  int alpha;
  int red;
  int green;
  int blue;
};

// The four 8-bit channels of a colour, each 0-255.
constexpr ArgbChannels argb_split(ARGB colour) {
  return {static_cast<int>(colour >> 24), static_cast<int>((colour >> 16) & 0xFF),
          static_cast<int>((colour >> 8) & 0xFF), static_cast<int>(colour & 0xFF)};
}

// The COLORREF of a colour (top byte 0); its alpha goes to `alpha` when given.
constexpr COLORREF argb_to_colorref(ARGB colour, BYTE* alpha = nullptr) {
  if (alpha) *alpha = static_cast<BYTE>(colour >> 24);
  return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// The colour with its alpha replaced by the low 8 bits of `alpha`.
constexpr ARGB colour_with_alpha(ARGB colour, int alpha) {
  return (colour & 0x00FFFFFF) | (static_cast<ARGB>(alpha & 0xFF) << 24);
}

// True when at most one of red, green and blue is 126 or more (alpha ignored).
constexpr bool colour_is_dark(ARGB colour) {
  const ArgbChannels c = argb_split(colour);
  return (c.red >= 126) + (c.green >= 126) + (c.blue >= 126) <= 1;
}
