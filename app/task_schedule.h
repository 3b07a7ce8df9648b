// The schedule: the tasks in target-time order, the once-a-second scan that
// carries out the due ones, and the actions themselves.
#pragma once

#include "app/system_actions.h"
#include "app/task.h"
#include "host/array.h"

// What the schedule shows: the clock text and the task list's rows.
class TaskListView {
 public:
  virtual ~TaskListView() = default;
  virtual void show_clock_text(const Text& text) = 0;
  virtual void delete_row(int row) = 0;
  virtual void rebuild(const Array<TaskRecord>& tasks) = 0;
};

// The values that adding a task reads from the main window once its checks have passed.
struct TaskInputs {
  TaskKind kind = 0;
  DateTime selected_date = 0;  // its time of day is ignored
  Text hour;
  Text minute;
  Text second;
  Text program_path;
  Text remark;
  DateTime now = 0;
};

inline constexpr int CLOCK_INTERVAL = 1000;
inline constexpr UINT EXIT_FLAGS_SHUT_DOWN = EWX_SHUTDOWN;
inline constexpr UINT EXIT_FLAGS_LOG_OFF = EWX_LOGOFF;
inline constexpr UINT EXIT_FLAGS_RESTART = EWX_REBOOT;

class TaskSchedule {
 public:
  TaskSchedule(TaskListView& view, SystemActions actions) : view_(view), actions_(actions) {}

  const Array<TaskRecord>& tasks() const { return tasks_; }
  // The current time, through the seam.
  DateTime current_time() const { return actions_.now(); }

  // The record stage of adding a task: builds the record, inserts it and rebuilds the list.
  void record_task(const TaskInputs& inputs);
  // A copy of `record` goes in front of the first task due at or after it.
  void insert_task_sorted(const TaskRecord& record);
  // Deletes row i and task i; an i beyond the tasks removes nothing.
  void remove_task(int i);
  // Shows the clock text for the current time and carries out every due task.
  void on_clock_tick();
  void on_clock_tick_at(DateTime current);
  void fire_task(const TaskRecord& record);
  // Requests the shut-down, log-off or restart; the program ends only when
  // Windows accepts the request.
  void exit_windows(UINT flags);
  void enable_shutdown_privilege();

 private:
  friend class ScheduleTestAccess;  // builds orders the sorted insert cannot

  TaskListView& view_;
  SystemActions actions_;
  Array<TaskRecord> tasks_;
};
