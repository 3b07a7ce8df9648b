/*
 * Turns times into two text forms: the plain one stored in a task record and compared through
 * task_time_value, and the padded one shown on the clock.
 */
#include "app/task.h"

#include "host/convert.h"

namespace {

// 7 becomes "07", 12 stays "12".
Text two_digits(int value) {
  Text text = to_text(value);
  return text.length() < 2 ? Text("0") + text : text;
}

}  // namespace

Text task_time_text(int year, int month, int day, int hour, int minute, int second) {
  return to_text(year) + "-" + to_text(month) + "-" + to_text(day) + "-" + to_text(hour) + ":" +
         to_text(minute) + ":" + to_text(second);
}

Text clock_text(DateTime value) {
  const DateParts p = split_datetime(value);
  return to_text(p.year) + "年" + two_digits(p.month) + "月" + two_digits(p.day) + "日   " +
         two_digits(p.hour) + ":" + two_digits(p.minute) + ":" + two_digits(p.second);
}

// An unreadable text becomes the largest date, so insert_task_sorted puts it behind readable ones.
DateTime task_time_value(const Text& text) { return to_datetime(text).value_or(DATETIME_MAX); }
