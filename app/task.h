// A timed task and the text form of its times.
#pragma once

#include <cstdint>

#include "host/datetime.h"
#include "host/text.h"

using TaskKind = std::int32_t;
inline constexpr TaskKind TASK_SHUT_DOWN = 1;
inline constexpr TaskKind TASK_LOG_OFF = 2;
inline constexpr TaskKind TASK_RESTART = 3;
inline constexpr TaskKind TASK_RUN_PROGRAM = 4;

struct TaskRecord {
  Text target_time;        // a task time text: when the task is due
  Text registration_time;  // a task time text: when it was added
  TaskKind kind = 0;
  Text program_path;  // the program file of a run task, else empty
  Text remark;
  friend bool operator==(const TaskRecord&, const TaskRecord&) = default;
};

// year-month-day-hour:minute:second, each part in decimal without leading zeros.
Text task_time_text(int year, int month, int day, int hour, int minute, int second);

// The clock's form: 2013年02月18日   09:05:07.
Text clock_text(DateTime value);

// The date-time of a task time text; an unreadable text is never due.
DateTime task_time_value(const Text& text);
