// A timed task and the text form of its times.
#pragma once

#include <cstdint>
#include <string>

#include "host/datetime.h"
#include "host/text.h"

using TaskKind = std::int32_t;
inline constexpr TaskKind TASK_SHUT_DOWN = 1;
inline constexpr TaskKind TASK_LOG_OFF = 2;
inline constexpr TaskKind TASK_RESTART = 3;
inline constexpr TaskKind TASK_RUN_PROGRAM = 4;

// The date-time last read from a task time text, with the text it was read
// from; no part of a record's value.
struct ReadTaskTime {
  std::string text;
  bool read = false;
  DateTime value = 0;
  friend bool operator==(const ReadTaskTime&, const ReadTaskTime&) { return true; }
};

struct TaskRecord {
  Text target_time;        // a task time text: when the task is due
  Text registration_time;  // a task time text: when it was added
  TaskKind kind = 0;
  Text program_path;  // the program file of a run task, else empty
  Text remark;
  mutable ReadTaskTime read_target;

  // The date-time of the target time text (task_time_value), read again only
  // when the text has changed since the last reading.
  DateTime target_value() const;
  friend bool operator==(const TaskRecord&, const TaskRecord&) = default;
};

// year-month-day-hour:minute:second, each part in decimal without leading zeros.
Text task_time_text(int year, int month, int day, int hour, int minute, int second);

// The clock's form: 2013年02月18日   09:05:07.
Text clock_text(DateTime value);

// The date-time of a task time text; an unreadable text is never due.
DateTime task_time_value(const Text& text);
