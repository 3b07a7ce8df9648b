// Date-time: an OLE automation date, days since 1899-12-30 with the time of
// day as the fraction (for days before the epoch the fraction still counts
// forward from midnight). Kept within DATETIME_MIN to DATETIME_MAX.
#pragma once

#include <optional>

#include "host/text.h"

using DateTime = double;

inline constexpr DateTime DATETIME_MIN = -657434.0;  // 100-01-01
inline constexpr DateTime DATETIME_MAX = 2958465.0;  // 9999-12-31

struct DateParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const DateParts&, const DateParts&) = default;
};

// The date-time of valid parts, or nothing when a part is out of range.
std::optional<DateTime> make_datetime(const DateParts& parts);

// The parts of a date-time, rounded to the nearest second first.
DateParts split_datetime(DateTime value);

int year_of(DateTime value);
int month_of(DateTime value);
int day_of(DateTime value);
int hour_of(DateTime value);
int minute_of(DateTime value);
int second_of(DateTime value);

// The current local time in whole seconds.
DateTime now();

// year-month-day-hour:minute:second, each part in decimal without leading zeros.
Text datetime_text(DateTime value);

// Reads a year of one to four digits, then month, day, hour, minute and second
// of one or two digits each, across the separators "-" and ":". Nothing when
// the text has another form or names no valid date-time.
std::optional<DateTime> to_datetime(const Text& text);
