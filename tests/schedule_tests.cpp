// The task schedule: order, the once-a-second scan and the actions, through a
// recording list view and a recording system seam.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/task_schedule.h"
#include "host/launch.h"
#include "tests/test_support.h"

// Hands out the schedule's own array for writing, so a test can build an order that the sorted
// insert would not produce. Changes made this way bypass the view, so the test must rebuild it
// before the next tick.
class ScheduleTestAccess {
 public:
  static Array<TaskRecord>& tasks(TaskSchedule& schedule) { return schedule.tasks_; }
};

namespace {

// The fakes are free functions with no object to write to, so they reach the running test's log
// through this pointer. It is null outside a ScheduleTest, so neither the fakes nor RecordingView
// can be used there.
std::vector<std::string>* g_log = nullptr;
// SetUp puts this back to TRUE, so a test that refuses the request does not affect the next one.
BOOL g_exit_windows_result = TRUE;
// Only compared, not used as a real handle. The log shows 1 where the token from the open call was
// passed on correctly.
HANDLE const kFakeToken = reinterpret_cast<HANDLE>(0x4A4A);

void log(const std::string& line) { g_log->push_back(line); }

BOOL WINAPI fake_open_process_token(HANDLE process, DWORD access, PHANDLE token) {
  log("open_token " + std::to_string(process == GetCurrentProcess()) + " " + std::to_string(access));
  *token = kFakeToken;
  return TRUE;
}
// The value written here, 0x13, comes back as luid=19 in the adjust line, which proves that the
// looked-up privilege is the one being enabled.
BOOL WINAPI fake_lookup_privilege_value(LPCSTR system, LPCSTR name, PLUID luid) {
  log(std::string("lookup ") + (system ? system : "(local)") + " " + name);
  luid->LowPart = 0x13;
  luid->HighPart = 0;
  return TRUE;
}
// Records whether the two output pointers were given, but writes nothing through them.
BOOL WINAPI fake_adjust_token_privileges(HANDLE token, BOOL disable_all, PTOKEN_PRIVILEGES state,
                                         DWORD length, PTOKEN_PRIVILEGES previous, PDWORD out) {
  log("adjust " + std::to_string(token == kFakeToken) + " " + std::to_string(disable_all) +
      " count=" + std::to_string(state->PrivilegeCount) +
      " luid=" + std::to_string(state->Privileges[0].Luid.LowPart) +
      " attr=" + std::to_string(state->Privileges[0].Attributes) + " length=" +
      std::to_string(length) + " previous=" + std::to_string(previous != nullptr) +
      " out=" + std::to_string(out != nullptr));
  return TRUE;
}
BOOL WINAPI fake_close_handle(HANDLE handle) {
  log("close " + std::to_string(handle == kFakeToken));
  return TRUE;
}
// Logs before returning, so a refused request shows up in the events too.
BOOL WINAPI fake_exit_windows_ex(UINT flags, DWORD reason) {
  log("exit_windows " + std::to_string(flags) + " " + std::to_string(reason));
  return g_exit_windows_result;
}
bool fake_run_program(const Text& path) {
  log("run " + path.str());
  return true;
}
// Returns to its caller, so the test process lives on and the rest of the scan can be observed.
void fake_end_program() { log("end_program"); }

SystemActions recording_actions() {
  return SystemActions{fake_open_process_token, fake_lookup_privilege_value,
                       fake_adjust_token_privileges, fake_close_handle, fake_exit_windows_ex,
                       fake_run_program, fake_end_program};
}

// Holds the rows the way the report list would, so that row i can be checked against task i.
class RecordingView : public TaskListView {
 public:
  void show_clock_text(const Text& text) override {
    clock = text;
    log("clock " + text.str());
  }
  // Rows count from 1 and the vector from 0. The row must exist, since erasing past the end is
  // undefined.
  void delete_row(int row) override {
    log("delete_row " + std::to_string(row));
    rows.erase(rows.begin() + (row - 1));
  }
  // Keeps the target texts, so that rows can be compared directly with targets() after any mix of
  // inserts and deletions.
  void rebuild(const Array<TaskRecord>& tasks) override {
    log("rebuild " + std::to_string(tasks.size()));
    rows.clear();
    for (const TaskRecord& task : tasks) rows.push_back(task.target_time.str());
  }
  Text clock;
  std::vector<std::string> rows;
};

// Dereferences the result unchecked, so the parts must form a valid date and time.
DateTime at(int year, int month, int day, int hour, int minute, int second) {
  return *make_datetime({year, month, day, hour, minute, second});
}

class ScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &events;
    g_exit_windows_result = TRUE;
  }
  void TearDown() override { g_log = nullptr; }

  // Adds a task through the record stage, as the add button does once its checks have passed.
  void add(TaskKind kind, DateTime date, const char* hour, const char* minute, const char* second,
           const char* remark = "", const char* program = "") {
    TaskInputs in;
    in.kind = kind;
    in.selected_date = date;
    in.hour = hour;
    in.minute = minute;
    in.second = second;
    in.remark = remark;
    in.program_path = program;
    in.now = at(2013, 1, 1, 8, 0, 0);
    schedule.record_task(in);
  }
  std::vector<std::string> remarks() const {
    std::vector<std::string> out;
    for (const TaskRecord& t : schedule.tasks()) out.push_back(t.remark.str());
    return out;
  }
  std::vector<std::string> targets() const {
    std::vector<std::string> out;
    for (const TaskRecord& t : schedule.tasks()) out.push_back(t.target_time.str());
    return out;
  }
  // The events logged since the last call, less the clock line.
  std::vector<std::string> take_events() {
    std::vector<std::string> out;
    for (const std::string& e : events) {
      if (e.rfind("clock ", 0) != 0) out.push_back(e);
    }
    events.clear();
    return out;
  }

  std::vector<std::string> events;
  RecordingView view;
  // Must stay below view: members are initialized in declaration order, and this one takes the
  // view.
  TaskSchedule schedule{view, recording_actions()};
};

// The calls expected before an exit request, in order. Access 40 is TOKEN_ADJUST_PRIVILEGES (32)
// plus TOKEN_QUERY (8), and attr=2 is SE_PRIVILEGE_ENABLED. The leading 1s say that the current
// process was opened and that its token was then adjusted and closed.
const std::vector<std::string> kPrivilegeCalls = {
    "open_token 1 40", "lookup (local) SeShutdownPrivilege",
    "adjust 1 0 count=1 luid=19 attr=2 length=28 previous=1 out=1", "close 1"};

// Takes the left list by value, so the shared kPrivilegeCalls stays unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST_F(ScheduleTest, RecordStageBuildsTheTexts) {
  TaskInputs in;
  in.kind = TASK_RUN_PROGRAM;
  in.selected_date = at(2013, 2, 18, 23, 59, 59);  // its time of day is ignored
  in.hour = "07";
  in.minute = "５";  // full-width
  in.second = "0";
  in.program_path = "C:\\a b\\c.exe";
  in.remark = "备注";
  in.now = at(2013, 2, 1, 9, 5, 7);
  schedule.record_task(in);
  ASSERT_EQ(schedule.tasks().size(), 1);
  // The texts carry numbers without padding: "07" becomes 7 and the full-width digit becomes a
  // plain 5. Tasks are indexed from 1.
  EXPECT_EQ(schedule.tasks()[1], (TaskRecord{"2013-2-18-7:5:0", "2013-2-1-9:5:7", TASK_RUN_PROGRAM,
                                             "C:\\a b\\c.exe", "备注"}));
  EXPECT_EQ(take_events(), (std::vector<std::string>{"rebuild 1"}));
  EXPECT_EQ(view.rows, (std::vector<std::string>{"2013-2-18-7:5:0"}));

  in.kind = TASK_LOG_OFF;  // only a run task keeps the program path
  // The target equals that of the first task, so the new one is put in front of it and is the one
  // found at index 1.
  schedule.record_task(in);
  EXPECT_EQ(schedule.tasks()[1].program_path, Text());
}

TEST_F(ScheduleTest, OrderFollowsTimeNotText) {
  // Each pair: added first, added second; the second must stand first.
  struct Pair {
    DateTime date_a;
    const char* hms_a[3];
    DateTime date_b;
    const char* hms_b[3];
  };
  // As text, "10:0:0" sorts before "9:59:59", "2013-10" before "2013-9" and "8:0:10" before
  // "8:0:9", so a text comparison would fail those three. The year-end pair fails if month or day
  // is weighed before the year.
  const Pair cases[] = {
      {at(2013, 5, 5, 0, 0, 0), {"10", "0", "0"}, at(2013, 5, 5, 0, 0, 0), {"9", "59", "59"}},
      {at(2013, 10, 1, 0, 0, 0), {"0", "0", "0"}, at(2013, 9, 30, 0, 0, 0), {"23", "0", "0"}},
      {at(2014, 1, 1, 0, 0, 0), {"0", "0", "0"}, at(2013, 12, 31, 0, 0, 0), {"23", "59", "59"}},
      {at(2013, 5, 5, 0, 0, 0), {"8", "0", "10"}, at(2013, 5, 5, 0, 0, 0), {"8", "0", "9"}},
  };
  for (const Pair& c : cases) {
    // Both insertion orders are tried, so that always inserting at the front, or always at the
    // end, cannot pass.
    for (int order = 0; order < 2; ++order) {
      // The earlier target, added first or second, always stands in row 1.
      TaskInputs a{TASK_SHUT_DOWN, c.date_a, c.hms_a[0], c.hms_a[1], c.hms_a[2], "", "late", 0};
      TaskInputs b{TASK_SHUT_DOWN, c.date_b, c.hms_b[0], c.hms_b[1], c.hms_b[2], "", "early", 0};
      // A fresh schedule holds just this pair. The view is shared with the fixture, but each
      // insert rebuilds its rows.
      TaskSchedule s{view, recording_actions()};
      s.record_task(order == 0 ? a : b);
      s.record_task(order == 0 ? b : a);
      ASSERT_EQ(s.tasks().size(), 2);
      EXPECT_EQ(s.tasks()[1].remark, Text("early")) << s.tasks()[1].target_time.str();
      EXPECT_EQ(view.rows[0], s.tasks()[1].target_time.str());
    }
  }
}

TEST_F(ScheduleTest, EqualTargetsPutTheLaterAddedFirst) {
  const DateTime day = at(2013, 2, 18, 0, 0, 0);
  add(TASK_SHUT_DOWN, day, "9", "0", "0", "first");
  add(TASK_RESTART, day, "10", "0", "0", "later");
  add(TASK_LOG_OFF, day, "9", "0", "0", "second");
  // "09" equals "9" by value, so this is a third task at 9:00:00 and goes in front of the two
  // before it. The 10:00:00 task stays last although it was added second.
  add(TASK_LOG_OFF, day, "09", "00", "00", "third");
  EXPECT_EQ(remarks(), (std::vector<std::string>{"third", "second", "first", "later"}));
}

TEST_F(ScheduleTest, TickWithNoTaskOnlyShowsTheClock) {
  schedule.on_clock_tick_at(at(2013, 2, 18, 9, 5, 7));
  EXPECT_EQ(view.clock, Text("2013年02月18日   09:05:07"));
  // Reads events directly, because take_events() would drop the very line being checked.
  EXPECT_EQ(events, (std::vector<std::string>{"clock 2013年02月18日   09:05:07"}));
}

TEST_F(ScheduleTest, ClockTextPadsAllButTheYear) {
  EXPECT_EQ(clock_text(at(2013, 2, 18, 9, 5, 7)), Text("2013年02月18日   09:05:07"));
  EXPECT_EQ(clock_text(at(2013, 12, 31, 23, 59, 59)), Text("2013年12月31日   23:59:59"));
  // A year below 1000 is left at three digits, while month, day and time still get two.
  EXPECT_EQ(clock_text(at(999, 1, 1, 0, 0, 0)), Text("999年01月01日   00:00:00"));
  EXPECT_EQ(task_time_text(2013, 2, 18, 9, 5, 7), Text("2013-2-18-9:5:7"));
}

TEST_F(ScheduleTest, DueTasksFireInListOrderInOneTick) {
  const DateTime day = at(2013, 2, 18, 0, 0, 0);
  add(TASK_RUN_PROGRAM, day, "9", "5", "6", "A", "C:\\a.exe");
  add(TASK_RUN_PROGRAM, day, "9", "5", "7", "B", "C:\\b.exe");  // equal to now: due
  add(TASK_RUN_PROGRAM, day, "9", "5", "8", "C", "C:\\c.exe");
  take_events();
  schedule.on_clock_tick_at(at(2013, 2, 18, 9, 5, 7));
  // The action comes before its row is deleted. Removing A moves B up to row 1, so both deletions
  // name row 1.
  EXPECT_EQ(take_events(), (std::vector<std::string>{"run C:\\a.exe", "delete_row 1",
                                                     "run C:\\b.exe", "delete_row 1"}));
  EXPECT_EQ(remarks(), (std::vector<std::string>{"C"}));
  EXPECT_EQ(view.rows, targets());

  schedule.on_clock_tick_at(at(2013, 2, 18, 9, 5, 8));  // one second later: C's turn
  EXPECT_EQ(take_events(), (std::vector<std::string>{"run C:\\c.exe", "delete_row 1"}));
  EXPECT_TRUE(schedule.tasks().empty());
}

TEST_F(ScheduleTest, ScanLooksPastTasksThatAreNotDue) {
  // Not reachable through the sorted insert, but the scan must not stop at the
  // first task that waits: due tasks behind it fire, in their order.
  const DateTime day = at(2013, 2, 18, 0, 0, 0);
  add(TASK_RUN_PROGRAM, day, "12", "0", "0", "waits", "C:\\w.exe");
  // Appending puts the tasks behind the waiting one without sorting and without telling the view,
  // hence the rebuild by hand below.
  Array<TaskRecord>& tasks = ScheduleTestAccess::tasks(schedule);
  tasks.append(TaskRecord{"2013-2-18-8:0:0", "", TASK_RUN_PROGRAM, "C:\\a.exe", "A"});
  tasks.append(TaskRecord{"2013-2-18-13:0:0", "", TASK_RUN_PROGRAM, "C:\\l.exe", "later"});
  tasks.append(TaskRecord{"2013-2-18-9:0:0", "", TASK_RUN_PROGRAM, "C:\\b.exe", "B"});
  view.rebuild(tasks);
  take_events();
  schedule.on_clock_tick_at(at(2013, 2, 18, 9, 0, 0));
  // The rows start as waits, A, later, B. A fires at row 2 and is removed, which moves "later" to
  // row 2 and B to row 3. The scan must look at row 2 again instead of stepping on, and then finds
  // B at row 3.
  EXPECT_EQ(take_events(), (std::vector<std::string>{"run C:\\a.exe", "delete_row 2",
                                                     "run C:\\b.exe", "delete_row 3"}));
  EXPECT_EQ(remarks(), (std::vector<std::string>{"waits", "later"}));
  EXPECT_EQ(view.rows, targets());
}

TEST_F(ScheduleTest, ForwardJumpFiresEverythingInBetweenInOrder) {
  add(TASK_RUN_PROGRAM, at(2013, 12, 31, 0, 0, 0), "23", "59", "59", "old year", "C:\\1.exe");
  add(TASK_RUN_PROGRAM, at(2014, 1, 1, 0, 0, 0), "0", "0", "0", "new year", "C:\\2.exe");
  add(TASK_RUN_PROGRAM, at(2014, 1, 2, 0, 0, 0), "0", "0", "0", "later", "C:\\3.exe");
  // Added last but earliest of all, so it sorts to row 1 and fires first.
  add(TASK_RUN_PROGRAM, at(2013, 2, 1, 0, 0, 0), "0", "0", "0", "past", "C:\\0.exe");
  take_events();
  // This single tick lies more than ten months after the first target. Being due means at or
  // before now, so no target is lost when the ticks between are missed.
  schedule.on_clock_tick_at(at(2014, 1, 1, 12, 0, 0));
  EXPECT_EQ(take_events(),
            (std::vector<std::string>{"run C:\\0.exe", "delete_row 1", "run C:\\1.exe",
                                      "delete_row 1", "run C:\\2.exe", "delete_row 1"}));
  EXPECT_EQ(remarks(), (std::vector<std::string>{"later"}));
}

TEST_F(ScheduleTest, EachKindThroughTheSeam) {
  struct Case {
    TaskKind kind;
    std::vector<std::string> expected;
  };
  // The flags 1, 0 and 2 are EWX_SHUTDOWN, EWX_LOGOFF and EWX_REBOOT. All three kinds ask for the
  // privilege first and end the program afterwards. Running a program does neither, and the kinds
  // 0 and 5 cause no calls at all.
  const Case cases[] = {
      {TASK_SHUT_DOWN, kPrivilegeCalls + std::vector<std::string>{"exit_windows 1 0", "end_program"}},
      {TASK_LOG_OFF, kPrivilegeCalls + std::vector<std::string>{"exit_windows 0 0", "end_program"}},
      {TASK_RESTART, kPrivilegeCalls + std::vector<std::string>{"exit_windows 2 0", "end_program"}},
      {TASK_RUN_PROGRAM, {"run C:\\p q\\r.exe"}},
      {0, {}},
      {5, {}},
  };
  for (const Case& c : cases) {
    take_events();
    // Fired directly, without being in the list, so no delete_row is expected in the events.
    schedule.fire_task(TaskRecord{"2013-1-1-0:0:0", "2013-1-1-0:0:0", c.kind, "C:\\p q\\r.exe", ""});
    EXPECT_EQ(take_events(), c.expected) << "kind " << c.kind;
  }
}

TEST_F(ScheduleTest, RefusedRequestKeepsTheProgramAndItsTasks) {
  g_exit_windows_result = FALSE;
  const DateTime day = at(2013, 2, 18, 0, 0, 0);
  add(TASK_SHUT_DOWN, day, "9", "0", "0", "off");
  add(TASK_RUN_PROGRAM, day, "9", "0", "1", "run", "C:\\x.exe");
  add(TASK_RUN_PROGRAM, day, "10", "0", "0", "waits", "C:\\y.exe");
  take_events();
  schedule.on_clock_tick_at(at(2013, 2, 18, 9, 0, 1));
  // After the refusal end_program is missing, yet the task's row is still deleted, so the request
  // is not repeated on the next tick. The scan then goes on to the run task.
  EXPECT_EQ(take_events(), kPrivilegeCalls + std::vector<std::string>({"exit_windows 1 0",
                                                                      "delete_row 1",
                                                                      "run C:\\x.exe",
                                                                      "delete_row 1"}));
  EXPECT_EQ(remarks(), (std::vector<std::string>{"waits"}));
}

TEST_F(ScheduleTest, AcceptedShutDownStillFinishesTheScan) {
  const DateTime day = at(2013, 2, 18, 0, 0, 0);
  add(TASK_SHUT_DOWN, day, "9", "0", "0", "off");
  add(TASK_RUN_PROGRAM, day, "9", "0", "0", "run", "C:\\x.exe");  // later added: fires first
  take_events();
  schedule.on_clock_tick_at(at(2013, 2, 18, 9, 0, 0));
  // The shut-down row is deleted after end_program, so the scan relies on that call returning.
  EXPECT_EQ(take_events(),
            std::vector<std::string>({"run C:\\x.exe", "delete_row 1"}) + kPrivilegeCalls +
                std::vector<std::string>({"exit_windows 1 0", "end_program", "delete_row 1"}));
  EXPECT_TRUE(schedule.tasks().empty());
}

TEST_F(ScheduleTest, RemoveTaskOutOfRangeRemovesNothing) {
  add(TASK_LOG_OFF, at(2013, 2, 18, 0, 0, 0), "9", "0", "0", "only");
  take_events();
  schedule.remove_task(2);
  schedule.remove_task(0);
  // Valid rows run from 1 to the number of tasks. Here 2 is one past the end and 0 lies before the
  // first, and neither reaches the view.
  EXPECT_EQ(take_events(), std::vector<std::string>{});
  schedule.remove_task(1);
  EXPECT_EQ(take_events(), (std::vector<std::string>{"delete_row 1"}));
  EXPECT_TRUE(schedule.tasks().empty());
}

TEST(ScheduleLaunch, RunTaskStartsTheRealProgramAtItsPath) {
  // The real seam: the stored path, with blanks, is started whole.
  const std::string root = make_scratch_folder("schedule run");
  const std::string folder = root + "\\my tools";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string target = folder + "\\probe app.exe";
  // If the path were passed unquoted, Windows would try the part before the blank first, so "probe
  // app.exe" could start "probe.exe". The decoy sits at that name to expose this.
  const std::string decoy = folder + "\\probe.exe";
  const std::string probe = executable_folder() + "launch_probe.exe";
  ASSERT_TRUE(CopyFileA(probe.c_str(), target.c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(probe.c_str(), decoy.c_str(), FALSE));

  // RecordingView cannot serve here, since its log exists only during a ScheduleTest. The
  // overrides may be private because they are called through TaskListView.
  class NullView : public TaskListView {
    void show_clock_text(const Text&) override {}
    void delete_row(int) override {}
    void rebuild(const Array<TaskRecord>&) override {}
  } view;
  SystemActions actions = real_system_actions();
  actions.exit_windows_ex = nullptr;  // never reached by a run task
  TaskSchedule schedule{view, actions};
  schedule.insert_task_sorted(TaskRecord{"2013-1-1-0:0:0", "", TASK_RUN_PROGRAM, target, ""});
  // Now equals the target exactly, which already counts as due.
  schedule.on_clock_tick_at(*make_datetime({2013, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(schedule.tasks().empty());
  // The started program runs on its own, so its marker file is waited for, up to ten seconds. The
  // decoy's marker is looked for after that.
  ASSERT_TRUE(wait_for_file(target + ".ran", 10000));
  EXPECT_FALSE(path_exists(decoy + ".ran"));
}

TEST(ScheduleLaunch, DeletedProgramIsRemovedQuietly) {
  class CountingView : public TaskListView {
   public:
    void show_clock_text(const Text&) override {}
    void delete_row(int) override { ++deleted; }
    void rebuild(const Array<TaskRecord>&) override {}
    int deleted = 0;
  } view;
  TaskSchedule schedule{view, real_system_actions()};
  // The folder is made but no program is put in it, so the start has to fail.
  const std::string gone = make_scratch_folder("gone") + "\\deleted.exe";
  schedule.insert_task_sorted(TaskRecord{"2013-1-1-0:0:0", "", TASK_RUN_PROGRAM, gone, ""});
  schedule.on_clock_tick_at(*make_datetime({2013, 1, 1, 0, 0, 5}));
  // A failed start still uses up the task: it leaves the list, and its row is deleted exactly
  // once, instead of being tried again each second.
  EXPECT_TRUE(schedule.tasks().empty());
  EXPECT_EQ(view.deleted, 1);
}
