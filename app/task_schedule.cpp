/*
 * Keeps the tasks sorted by target time and carries out the due ones at a clock tick. record_task
 * turns the inputs into a record with its times as text, inserts it and has the view rebuilt; a
 * tick walks the array, fires due tasks and removes them. System calls for these actions go
 * through actions_, and a removal takes the view's row along with the task.
 */
#include "app/task_schedule.h"

#include "host/convert.h"

namespace {

constexpr const char kShutdownPrivilege[] = "SeShutdownPrivilege";

// A privilege record with room for two entries: 28 bytes.
struct PrivilegeRecord {
  DWORD count = 0;
  LUID_AND_ATTRIBUTES entries[2] = {};
};
// Four bytes of count plus two entries of 12 bytes: 4 + 2 * 12 = 28. The casts to
// PTOKEN_PRIVILEGES below rely on this layout without padding.
static_assert(sizeof(PrivilegeRecord) == 28);

}  // namespace

void TaskSchedule::record_task(const TaskInputs& in) {
  TaskRecord record;
  if (in.kind == TASK_RUN_PROGRAM) record.program_path = in.program_path;
  const DateParts now = split_datetime(in.now);
  record.registration_time =
      task_time_text(now.year, now.month, now.day, now.hour, now.minute, now.second);
  const DateParts date = split_datetime(in.selected_date);
  record.target_time = task_time_text(date.year, date.month, date.day, to_int(in.hour),
                                      to_int(in.minute), to_int(in.second));
  record.kind = in.kind;
  record.remark = in.remark;
  insert_task_sorted(record);
  view_.rebuild(tasks_);
}

void TaskSchedule::insert_task_sorted(const TaskRecord& record) {
  const DateTime target = task_time_value(record.target_time);
  for (int i = 1; i <= tasks_.size(); ++i) {
    // A new task goes before one with the same target: added to targets 10:00 and 11:00, another
    // 11:00 takes index 2 and the old one moves to 3.
    if (target <= task_time_value(tasks_[i].target_time)) {
      tasks_.insert(i, record);
      return;
    }
  }
  tasks_.append(record);
}

void TaskSchedule::remove_task(int i) {
  // An index outside the tasks must stop here, as Array::remove would end the program on it.
  if (i < 1 || i > tasks_.size()) return;
  view_.delete_row(i);
  tasks_.remove(i);
}

void TaskSchedule::on_clock_tick() { on_clock_tick_at(current_time()); }

void TaskSchedule::on_clock_tick_at(DateTime current) {
  const DateParts p = split_datetime(current);
  // The current time takes the same way through text as the targets, so a task set for this very
  // second compares equal and is due.
  const DateTime due_by =
      task_time_value(task_time_text(p.year, p.month, p.day, p.hour, p.minute, p.second));
  view_.show_clock_text(clock_text(current));
  int i = 1;
  while (i <= tasks_.size()) {
    if (task_time_value(tasks_[i].target_time) <= due_by) {
      const TaskRecord due = tasks_[i];  // firing may call out; keep our own copy
      fire_task(due);
      // The next task slides into index i, so i stays. With tasks 1 and 2 due and 3 not, index 1
      // is tested three times, then i becomes 2 and passes the remaining size of 1.
      remove_task(i);
    } else {
      ++i;
    }
  }
}

void TaskSchedule::fire_task(const TaskRecord& record) {
  switch (record.kind) {
    case TASK_SHUT_DOWN:
      exit_windows(EXIT_FLAGS_SHUT_DOWN);
      break;
    case TASK_LOG_OFF:
      exit_windows(EXIT_FLAGS_LOG_OFF);
      break;
    case TASK_RESTART:
      exit_windows(EXIT_FLAGS_RESTART);
      break;
    case TASK_RUN_PROGRAM:
      actions_.run_program(record.program_path);
      break;
    default:
      break;
  }
}

void TaskSchedule::exit_windows(UINT flags) {
  // Windows demands this privilege for a shut-down or restart, so it is requested before the call.
  enable_shutdown_privilege();
  // A refused request keeps the program, and with it every other pending task, alive.
  if (actions_.exit_windows_ex(flags, 0)) actions_.end_program();
}

void TaskSchedule::enable_shutdown_privilege() {
  HANDLE token = nullptr;
  if (!actions_.open_process_token(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                                   &token)) {
    // Not fatal: exit_windows still makes its request and goes by that answer.
    return;
  }
  PrivilegeRecord state;
  state.count = 1;
  actions_.lookup_privilege_value(nullptr, kShutdownPrivilege, &state.entries[0].Luid);
  state.entries[0].Attributes = SE_PRIVILEGE_ENABLED;
  PrivilegeRecord previous;
  DWORD return_length = 0;
  actions_.adjust_token_privileges(token, FALSE, reinterpret_cast<PTOKEN_PRIVILEGES>(&state),
                                   sizeof previous, reinterpret_cast<PTOKEN_PRIVILEGES>(&previous),
                                   &return_length);
  actions_.close_handle(token);
}
