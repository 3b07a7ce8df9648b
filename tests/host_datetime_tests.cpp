/*
 * Checks the conversions between a DateTime, a count of days whose fraction is the time of day,
 * and its DateParts and text form. Known values are tried in both directions, and parts or text
 * that name no real time must give an empty result. Rounding to whole seconds is tested at its
 * edges, and then every second of one day goes through parts and text and back. The tests share no
 * state, so their order doesn't matter.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>

#include "host/datetime.h"

struct KnownDate {
  DateParts parts;
  DateTime value;
};

TEST(HostDateTime, KnownAutomationDates) {
  const KnownDate cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 0.0},
      {{1900, 1, 1, 0, 0, 0}, 2.0},
      {{2013, 2, 18, 12, 0, 0}, 41323.5},
      {{2000, 2, 29, 6, 0, 0}, 36585.25},
      {{1899, 12, 29, 6, 0, 0}, -1.25},  // before the epoch the fraction still counts forward
      {{100, 1, 1, 0, 0, 0}, DATETIME_MIN},
      {{9999, 12, 31, 0, 0, 0}, DATETIME_MAX},
  };
  for (const auto& c : cases) {
    // Asserted first, because the next line dereferences the optional.
    ASSERT_TRUE(make_datetime(c.parts).has_value()) << c.value;
    EXPECT_DOUBLE_EQ(*make_datetime(c.parts), c.value);
    EXPECT_EQ(split_datetime(c.value), c.parts) << c.value;
  }
}

// Each row breaks one limit: 29 February 2013 or 1900 (no leap years), month 13 or 0, hour 24,
// minute or second 60, and year 99, just below the earliest year, 100.
TEST(HostDateTime, InvalidPartsMakeNothing) {
  const DateParts cases[] = {
      {2013, 2, 29, 0, 0, 0}, {2013, 13, 1, 0, 0, 0}, {2013, 0, 1, 0, 0, 0},
      {2013, 1, 1, 24, 0, 0}, {2013, 1, 1, 0, 60, 0}, {2013, 1, 1, 0, 0, 60},
      {99, 12, 31, 0, 0, 0},  {1900, 2, 29, 0, 0, 0},
  };
  for (const auto& p : cases) EXPECT_FALSE(make_datetime(p).has_value()) << p.year << "-" << p.month;
}

TEST(HostDateTime, PartsRoundToTheNearestSecond) {
  const DateTime base = *make_datetime({2013, 2, 18, 9, 5, 7});
  // A value a hair below 9:05:07, as sums of fractions produce, still reads 9:05:07.
  EXPECT_EQ(second_of(base - 1e-9), 7);
  // One second is 1/86400 of a day, so this is 9:05:07.4.
  EXPECT_EQ(second_of(base + 0.4 / 86400), 7);
  EXPECT_EQ(second_of(base + 0.6 / 86400), 8);
  // Rounding up at the end of a day carries into the next day.
  const DateTime late = *make_datetime({2013, 12, 31, 23, 59, 59}) + 0.7 / 86400;
  EXPECT_EQ(split_datetime(late), (DateParts{2014, 1, 1, 0, 0, 0}));
  EXPECT_EQ(year_of(base), 2013);
  EXPECT_EQ(month_of(base), 2);
  EXPECT_EQ(day_of(base), 18);
  EXPECT_EQ(hour_of(base), 9);
  EXPECT_EQ(minute_of(base), 5);
}

TEST(HostDateTime, EverySecondOfADayRoundTrips) {
  for (int s = 0; s < 86400; ++s) {
    // For s = 3725 this gives 1:02:05: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5.
    const DateParts parts{2013, 2, 18, s / 3600, s / 60 % 60, s % 60};
    const DateTime value = *make_datetime(parts);
    ASSERT_EQ(split_datetime(value), parts) << s;
    const auto back = to_datetime(datetime_text(value));
    ASSERT_TRUE(back.has_value()) << s;
    // Exact equality is meant: the text must lead back to the identical double, not just a near
    // one.
    ASSERT_EQ(*back, value) << s;
  }
}

TEST(HostDateTime, TextForm) {
  const DateTime value = *make_datetime({2013, 2, 18, 9, 5, 7});
  EXPECT_EQ(datetime_text(value), Text("2013-2-18-9:5:7"));
  EXPECT_EQ(to_datetime("2013-02-18-09:05:07"), value);
  const char* bad[] = {"", "2013-2-18", "2013-2-18-9:5", "2013-2-18 9:5:7", "12013-2-18-9:5:7",
                       "2013-2-18-9:5:7x", "2013-2-30-9:5:7", "2013-2-18-9:5:123"};
  for (const char* text : bad) EXPECT_FALSE(to_datetime(text).has_value()) << text;
}

TEST(HostDateTime, NowIsWholeSecondsOfLocalTime) {
  SYSTEMTIME before;
  GetLocalTime(&before);
  const DateTime value = now();
  const double seconds = value * 86400.0;
  // The product is in the thousands of millions, where a double no longer holds every whole second
  // exactly after the division, hence the tolerance.
  EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
  EXPECT_EQ(year_of(value), before.wYear);
}
