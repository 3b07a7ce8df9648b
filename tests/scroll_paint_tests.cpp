// What the scroll bar draws: body, arrows, chevrons and thumb in each state,
// read back from the window's compose buffer.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/scroll_support.h"

namespace {

using namespace scroll_test;

constexpr std::uint32_t TINT = 0xFF0000A0;  // BASE, opaque
constexpr std::uint32_t INK = 0xFFECECEC;
constexpr ARGB BACK = 0xFF00FF00;

// Sample points of the vertical bar: track y 34 to 206, the thumb 30 px long.
constexpr POINT TRACK{27, 150};
constexpr POINT FIRST_ARROW{27, 27};
constexpr POINT FIRST_ARROW_CORNER{22, 31};  // inside the arrow, off its chevron
constexpr POINT SECOND_ARROW_CORNER{22, 209};
constexpr POINT FIRST_CHEVRON{26, 25};
constexpr POINT THUMB_AT_MINIMUM{27, 49};
constexpr POINT THUMB_AT_MAXIMUM{27, 191};

class ScrollPaintTest : public ScrollBarFixture {
 protected:
  std::uint32_t pixel(POINT at) const { return window.compose_pixel(at.x, at.y); }
  static int brightness(std::uint32_t p) {
    return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
  }
  void expect_pixel(POINT at, std::uint32_t expected, const char* what) const {
    EXPECT_TRUE(colour_near(pixel(at), expected, 2))
        << what << " at (" << at.x << ", " << at.y << "): " << Hex{pixel(at)} << " expected "
        << Hex{expected};
  }

  const std::uint32_t background = premultiplied(SKIN);
  const std::uint32_t body = blended(TINT, background, 90);
  const std::uint32_t hot_body = blended(TINT, body, 120);
};

TEST_F(ScrollPaintTest, PlainHotAndPressedLooks) {
  create_vertical();
  // Plain: the arrow backgrounds are invisible, the thumb at alpha 70.
  expect_pixel(TRACK, body, "body");
  expect_pixel(FIRST_ARROW_CORNER, body, "plain arrow");
  expect_pixel(THUMB_AT_MINIMUM, blended(INK, body, 70), "plain thumb");
  EXPECT_GT(brightness(pixel(FIRST_CHEVRON)), brightness(body) + 100) << Hex{pixel(FIRST_CHEVRON)};

  // A move over the track: the hot body and both arrows at 60.
  move(TRACK, 0);
  expect_pixel(TRACK, hot_body, "hot body");
  expect_pixel(FIRST_ARROW_CORNER, blended(INK, hot_body, 60), "hot arrow");
  expect_pixel(SECOND_ARROW_CORNER, blended(INK, hot_body, 60), "hot arrow");
  expect_pixel(THUMB_AT_MINIMUM, blended(INK, hot_body, 70), "thumb away from the pointer");

  // A press on the first arrow: that arrow at 120, the other stays at 60.
  press(FIRST_ARROW);
  expect_pixel(FIRST_ARROW_CORNER, blended(INK, hot_body, 120), "pressed arrow");
  expect_pixel(SECOND_ARROW_CORNER, blended(INK, hot_body, 60), "other arrow");
  release(FIRST_ARROW);

  // A press on the thumb: 90.
  press(THUMB_AT_MINIMUM);
  expect_pixel(THUMB_AT_MINIMUM, blended(INK, hot_body, 90), "pressed thumb");
  release(THUMB_AT_MINIMUM);

  // A plain repaint with the pointer last seen over the thumb draws it hot;
  // once the pointer has left the bar, plain.
  bar.scroll_bar_position(1);
  expect_pixel(TRACK, body, "body after a plain repaint");
  expect_pixel(THUMB_AT_MINIMUM, blended(INK, body, 90), "thumb under the pointer");
  send(WM_PAINT, 0, PAINT_MOUSE_LEFT);
  expect_pixel(THUMB_AT_MINIMUM, blended(INK, body, 70), "thumb after the pointer left");
}

TEST_F(ScrollPaintTest, ThumbStandsWhereTheMappingPutsIt) {
  create_vertical();
  bar.scroll_bar_position(100);
  EXPECT_EQ(bar.scroll_bar_position_to_pixel(100), 176);
  expect_pixel(THUMB_AT_MAXIMUM, blended(INK, body, 70), "thumb at the maximum");
  expect_pixel(THUMB_AT_MINIMUM, body, "track where the thumb was");
  // The rows of the thumb along its middle column: 176 to 205.
  for (int y = 34; y < 206; ++y) {
    const bool in_thumb = y >= 178 && y <= 203;  // clear of the rounded ends
    const bool near_thumb = y >= 175 && y <= 206;
    if (in_thumb) {
      EXPECT_GT(brightness(pixel({27, y})), brightness(body) + 100) << y;
    } else if (!near_thumb) {
      EXPECT_TRUE(colour_near(pixel({27, y}), body, 2)) << y;
    }
  }

  // Across a horizontal bar: track x 54 to 286, position 50 at 54 + 49 * 202 / 99.
  ScrollBar across;
  create(across, HORIZONTAL, SCROLL_BAR_HORIZONTAL);
  across.scroll_bar_position(50);
  EXPECT_EQ(across.scroll_bar_position_to_pixel(50), 153);
  expect_pixel({168, 237}, blended(INK, body, 70), "horizontal thumb");
  expect_pixel({100, 237}, body, "horizontal track");
  expect_pixel({200, 237}, body, "horizontal track");
}

TEST_F(ScrollPaintTest, ShortBarDrawsNoThumbAndBackColourFrames) {
  // 55 px long: 29 px between the arrows, less than the thumb.
  create(bar, RECT{20, 20, 14, 55}, SCROLL_BAR_VERTICAL, true, BACK);
  expect_pixel({20, 40}, BACK, "back colour");
  const std::uint32_t framed_body = blended(TINT, BACK, 90);
  for (int y = 34; y < 61; ++y) expect_pixel({27, y}, framed_body, "track without a thumb");
}

}  // namespace
