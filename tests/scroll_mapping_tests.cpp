// The scroll bar's geometry and its position <-> pixel mapping, as plain functions.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "toolkit/elements/scroll_bar.h"

namespace {

// A vertical bar of 14 x 200 at (20, 20): track (21, 34, 12, 172).
constexpr ScrollMapping DEFAULT_BAR{1, 100, 34, 172, 30};

struct ToPixelCase {
  ScrollMapping mapping;
  int position;
  int pixel;
};

TEST(ScrollMapping, PositionToPixel) {
  const ToPixelCase cases[] = {
      {DEFAULT_BAR, 1, 34},     // the minimum at the track start
      {DEFAULT_BAR, 100, 176},  // the maximum at start + length - thumb
      {DEFAULT_BAR, 50, 104},   // 34 + 49 * 142 / 99 = 104.28
      {DEFAULT_BAR, 0, 32},     // outside the range: outside the track
      {DEFAULT_BAR, 101, 177},
      {{0, 1000, 34, 172, 30}, 1000, 176},
      {{0, 1000, 34, 172, 30}, 7, 34},  // 0.99 px: truncated
      {{-50, 50, 10.5f, 100, 20}, 0, 50},
      {{5, 5, 34, 172, 30}, 5, 34},      // empty range: the track start for every position
      {{5, 5, 34, 172, 30}, 9, 34},
      {{5, 5, 34, 172, 30}, INT_MIN, 34},
      {{1, 100, 34, 30, 30}, 60, 34},    // the thumb fills the track
      {{INT_MIN, INT_MAX, 0, 130, 30}, INT_MAX, 100},
  };
  for (const ToPixelCase& c : cases)
    EXPECT_EQ(scroll_position_to_pixel(c.mapping, c.position), c.pixel)
        << "range " << c.mapping.minimum << ".." << c.mapping.maximum << " position "
        << c.position;
}

struct ToPositionCase {
  ScrollMapping mapping;
  float pixel;
  int position;
};

TEST(ScrollMapping, PixelToPosition) {
  const ToPositionCase cases[] = {
      {DEFAULT_BAR, 33.9f, 1},    // before the track: the minimum
      {DEFAULT_BAR, -500, 1},
      {DEFAULT_BAR, 34, 1},
      {DEFAULT_BAR, 104, 49},     // 70 / 1.4343 + 1 = 49.8
      {DEFAULT_BAR, 176, 99},     // the end of the way: 98.99999 with a single-precision step
      {DEFAULT_BAR, 176.5f, 100}, // past it: the maximum
      {DEFAULT_BAR, 5000, 100},
      {{0, 1000, 34, 172, 30}, 35, 7},
      {{5, 5, 34, 172, 30}, 34, 5},   // empty range: the minimum for every pixel
      {{5, 5, 34, 172, 30}, 100, 5},
      {{5, 5, 34, 172, 30}, 10, 5},
      {{1, 100, 34, 30, 30}, 34, 1},  // the thumb fills the track
      {{1, 100, 34, 30, 30}, 20, 1},
      {{1, 100, 34, 30, 30}, 35, 100},
      {{INT_MIN, INT_MAX, 0, 130, 30}, 100, INT_MAX},
  };
  for (const ToPositionCase& c : cases)
    EXPECT_EQ(scroll_pixel_to_position(c.mapping, c.pixel), c.position)
        << "range " << c.mapping.minimum << ".." << c.mapping.maximum << " pixel " << c.pixel;
}

// Over whole ranges: both mappings only grow, and where a position takes at
// least a pixel, a position's own pixel maps back to it or a neighbour (both
// truncate toward zero, so below 0 the way back rounds up).
TEST(ScrollMapping, MappingsAreMonotonicAndRoundTrip) {
  const ScrollMapping mappings[] = {
      DEFAULT_BAR,           {0, 10, 24, 172, 30},  {0, 3000, 24, 172, 60},
      {-20, 20, 0.5f, 97, 31}, {0, 142, 34, 172, 30}, {7, 8, 34, 172, 30},
  };
  for (const ScrollMapping& m : mappings) {
    SCOPED_TRACE(testing::Message() << "range " << m.minimum << ".." << m.maximum);
    const float s = (m.track_length - m.thumb_length) / (m.maximum - m.minimum);
    int last_pixel = INT_MIN;
    for (int p = m.minimum; p <= m.maximum; ++p) {
      const int pixel = scroll_position_to_pixel(m, p);
      EXPECT_GE(pixel, last_pixel);
      last_pixel = pixel;
      if (s >= 1) {
        const int back = scroll_pixel_to_position(m, static_cast<float>(pixel));
        EXPECT_LE(std::abs(back - p), 1) << p << " -> " << pixel << " -> " << back;
      }
    }
    int last_position = INT_MIN;
    for (float pixel = m.track_start - 5; pixel < m.track_start + m.track_length + 5; pixel += 0.25f) {
      const int position = scroll_pixel_to_position(m, pixel);
      EXPECT_GE(position, last_position);
      EXPECT_GE(position, m.minimum);
      EXPECT_LE(position, m.maximum);
      last_position = position;
    }
  }
}

TEST(ScrollLayout, ArrowsTrackAndThumbRoom) {
  const ScrollBarLayout h = scroll_bar_layout({10, 20, 200, 14}, true);
  EXPECT_EQ(h.inner, (RectF{11, 21, 198, 12}));
  EXPECT_EQ(h.first_arrow, (RectF{11, 21, 12, 12}));
  EXPECT_EQ(h.second_arrow, (RectF{197, 21, 12, 12}));
  EXPECT_EQ(h.track, (RectF{24, 21, 172, 12}));

  const ScrollBarLayout v = scroll_bar_layout({20, 20, 14, 200}, false);
  EXPECT_EQ(v.inner, (RectF{21, 21, 12, 198}));
  EXPECT_EQ(v.first_arrow, (RectF{21, 21, 12, 12}));
  EXPECT_EQ(v.second_arrow, (RectF{21, 207, 12, 12}));
  EXPECT_EQ(v.track, (RectF{21, 34, 12, 172}));

  // The gap between the arrows is the length - 26.
  EXPECT_TRUE(scroll_bar_thumb_fits(scroll_bar_layout({0, 0, 14, 56}, false), false, 30));
  EXPECT_FALSE(scroll_bar_thumb_fits(scroll_bar_layout({0, 0, 14, 55}, false), false, 30));
  EXPECT_TRUE(scroll_bar_thumb_fits(scroll_bar_layout({0, 0, 56, 14}, true), true, 30));
  EXPECT_FALSE(scroll_bar_thumb_fits(scroll_bar_layout({0, 0, 56, 14}, false), false, 30));

  EXPECT_EQ(scroll_bar_thumb_rect(v.track, false, 50, 30), (RectF{21, 50, 12, 30}));
  EXPECT_EQ(scroll_bar_thumb_rect(h.track, true, 50, 40), (RectF{50, 21, 40, 12}));
}

}  // namespace
