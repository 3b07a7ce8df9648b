/*
 * Converts between calendar parts, their text form and a day count held in a double, with
 * 1899-12-30 as day 0. Dates pass through a day number counted from 1970-01-01, which kEpochDays
 * shifts to the other epoch. make_datetime is where ranges are checked: now and to_datetime build
 * their result through it. split_datetime is the way back; the part readers and datetime_text go
 * through it, so they agree on the same rounding.
 */
#include "host/datetime.h"

#include <windows.h>

#include <cmath>
#include <string>

#include "host/convert.h"

namespace {

constexpr int kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
long long days_from_civil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at its end.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is shifted first to round down: -1 gives
  // era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 here, so April is month 1 and (153 * 1 + 2) / 5 = 31 days lie before it.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civil_from_days(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing: the last day of an era, 146096, gives 145999 / 365 =
  // 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

const long long kEpochDays = days_from_civil(1899, 12, 30);

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads one to `max_digits` decimal digits at `at`.
bool read_number(const std::string& s, std::size_t& at, int max_digits, int& out) {
  int digits = 0;
  out = 0;
  while (at < s.size() && digits < max_digits && s[at] >= '0' && s[at] <= '9') {
    out = out * 10 + (s[at++] - '0');
    ++digits;
  }
  return digits > 0;
}

}  // namespace

std::optional<DateTime> make_datetime(const DateParts& p) {
  // The month is tested before days_in_month uses it as a table index.
  if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > days_in_month(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 ||
      p.minute > 59 || p.second < 0 || p.second > 59) {
    return std::nullopt;
  }
  const long long days = days_from_civil(p.year, static_cast<unsigned>(p.month),
                                         static_cast<unsigned>(p.day)) -
                         kEpochDays;
  const double fraction =
      static_cast<double>(p.hour * 3600 + p.minute * 60 + p.second) / kSecondsPerDay;
  // Before the epoch the time is subtracted: 1899-12-29 06:00 is day -1 and becomes -1.25, not
  // -0.75.
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

DateParts split_datetime(DateTime value) {
  // The negated test also catches NaN, which would otherwise reach the integer cast.
  if (!(value >= DATETIME_MIN)) value = DATETIME_MIN;
  if (value > DATETIME_MAX + 0.99999) value = DATETIME_MAX;
  double whole = std::trunc(value);
  long long days = static_cast<long long>(whole);
  long long seconds = std::llround(std::fabs(value - whole) * kSecondsPerDay);
  // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes midnight of day 2.
  if (seconds >= kSecondsPerDay) {
    seconds -= kSecondsPerDay;
    ++days;
  }
  DateParts p;
  civil_from_days(days + kEpochDays, p.year, p.month, p.day);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  return p;
}

int year_of(DateTime value) { return split_datetime(value).year; }
int month_of(DateTime value) { return split_datetime(value).month; }
int day_of(DateTime value) { return split_datetime(value).day; }
int hour_of(DateTime value) { return split_datetime(value).hour; }
int minute_of(DateTime value) { return split_datetime(value).minute; }
int second_of(DateTime value) { return split_datetime(value).second; }

DateTime now() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return make_datetime({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond})
      .value_or(0.0);
}

Text datetime_text(DateTime value) {
  const DateParts p = split_datetime(value);
  return to_text(p.year) + "-" + to_text(p.month) + "-" + to_text(p.day) + "-" + to_text(p.hour) +
         ":" + to_text(p.minute) + ":" + to_text(p.second);
}

std::optional<DateTime> to_datetime(const Text& text) {
  const std::string& s = text.str();
  std::size_t at = 0;
  DateParts p;
  int* fields[] = {&p.year, &p.month, &p.day, &p.hour, &p.minute, &p.second};
  static constexpr char kSeparators[] = {'-', '-', '-', ':', ':'};
  for (int i = 0; i < 6; ++i) {
    // A fifth year digit is left unread and then fails the separator test.
    if (!read_number(s, at, i == 0 ? 4 : 2, *fields[i])) return std::nullopt;
    if (i < 5) {
      if (at >= s.size() || s[at] != kSeparators[i]) return std::nullopt;
      ++at;
    }
  }
  if (at != s.size()) return std::nullopt;
  return make_datetime(p);
}
