// The long run on the real main window: a seeded mix of adds of every kind
// (valid and refused, several for one second, targets in the past), double
// clicks on rows, list scrolls and ticks of a clock driven faster than real
// time, checked throughout against a model of the schedule, with the
// process's objects and private bytes watched after a warm-up.
//   KESTRUNE_SOAK_TICKS (default 500) and KESTRUNE_SOAK_SEED (default 20261222);
//   tools/soak.sh runs the long form.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "host/message_loop.h"
#include "host/window_unit.h"
#include "tests/app_support.h"
#include "tests/test_support.h"
#include "toolkit/core/gdiplus.h"

namespace {

constexpr int kDefaultTicks = 500;
constexpr unsigned kDefaultSeed = 20261222;
constexpr int kSampleEvery = 50;
constexpr int kProgressEvery = 10000;
// Private bytes may settle a little after the warm-up (heap pages), no more.
constexpr double kPrivateGrowthLimit = 1024.0 * 1024.0;

// ---- The recording power seam: every request is logged, nothing ends ----------------------

std::vector<BoxRequest> g_boxes;

// Accepted requests end the program; here the end is only recorded, so the run goes on.
void soak_end_program() { system_requests().push_back("end"); }

int record_box(HWND owner, const Text& text, int buttons, const Text& title, int icon) {
  g_boxes.push_back({owner, text.str(), buttons, title.str(), icon});
  return 0;
}

// ---- The process's objects and memory -----------------------------------------------------

int count_gdi_handles() {
  // Wine's GetGuiResources answers 0; its handle table accepts an index
  // without the generation word, so the live objects can be counted.
  int count = 0;
  for (UINT_PTR index = 0; index < 0x10000; ++index)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++count;
  return count;
}

BOOL CALLBACK count_window(HWND hwnd, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  EnumChildWindows(hwnd, count_window, count);
  return TRUE;
}

struct ProcessObjects {
  int gdi = 0;
  int user = 0;
  int gdiplus = 0;
  double private_bytes = 0;
};

ProcessObjects process_objects() {
  ProcessObjects objects;
  objects.gdi = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
  if (objects.gdi == 0) objects.gdi = count_gdi_handles();
  objects.user = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
  if (objects.user == 0)  // Wine again: the thread's windows, the USER objects made here
    EnumThreadWindows(GetCurrentThreadId(), count_window, reinterpret_cast<LPARAM>(&objects.user));
  objects.gdiplus = gdiplus_owned_count();
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                       sizeof memory);
  // Wine leaves PrivateUsage 0; its PagefileUsage is the committed private memory.
  objects.private_bytes = static_cast<double>(memory.PrivateUsage ? memory.PrivateUsage
                                                                  : memory.PagefileUsage);
  return objects;
}

// ---- The model ------------------------------------------------------------------------------

struct ModelTask {
  DateTime target = 0;
  std::string target_text;
  TaskKind kind = 0;
  std::string path;
  std::string remark;
};

struct Kind {
  const char* task;
  const char* item;  // for the run kind, the file name follows
  const char* request;
};
const Kind kKinds[] = {{"关  机", "关 闭 计 算 机", "exit_windows 1"},
                       {"注  销", "注 销 计 算 机", "exit_windows 0"},
                       {"重  启", "重 启 计 算 机", "exit_windows 2"},
                       {"运  行", "运行程序:", "run "}};

std::string time_text(const DateParts& p) {
  char text[64];
  std::snprintf(text, sizeof text, "%d-%d-%d-%d:%d:%d", p.year, p.month, p.day, p.hour, p.minute,
                p.second);
  return text;
}

std::string expected_clock(DateTime t) {
  const DateParts p = split_datetime(t);
  char text[64];
  std::snprintf(text, sizeof text, "%d年%02d月%02d日   %02d:%02d:%02d", p.year, p.month, p.day,
                p.hour, p.minute, p.second);
  return text;
}

std::string file_name(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

int env_int(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    system_requests().clear();
    g_boxes.clear();
    construct_globals(recording_actions(soak_end_program));
    bind_application_events();
    set_app_message_box(record_box);
    ASSERT_TRUE(create_window_unit(WindowUnit::Start));
    // The run's own clock drives the ticks: the real one stops.
    set_component_property(WindowUnit::Start, "运行时钟", CLOCK_INTERVAL_PROPERTY, 0);
    programs_ = {executable_folder() + "launch_probe.exe", executable_folder() + "soak_tests.exe"};
  }
  void TearDown() override {
    set_app_message_box(nullptr);
    for (WindowUnit unit : ALL_WINDOW_UNITS)
      if (HWND hwnd = unit_window_handle(unit)) DestroyWindow(hwnd);
    run_message_loop();
    destroy_globals();
  }

  AppGlobals& g() { return app(); }
  HWND start() const { return unit_window_handle(WindowUnit::Start); }
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  void pump() {
    g().task_list.report_list_update();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  void choose_kind(TaskKind kind) {
    RadioButton* options[] = {&g().shut_down_option, &g().log_off_option, &g().restart_option,
                              &g().run_option};
    if (g().selected_task_kind != kind) click(start(), *options[kind - 1]);
    ASSERT_EQ(g().selected_task_kind, kind);
  }

  // One add through the add button: valid, or refused by one of its checks.
  void add() {
    const TaskKind kind = pick(TASK_SHUT_DOWN, TASK_RUN_PROGRAM);
    choose_kind(kind);
    // Targets from two minutes back to half an hour ahead, often on a second already
    // taken: enough waiting tasks that the list scrolls.
    DateTime target = clock_ + pick(-120, 1800) / 86400.0;
    if (!model_.empty() && chance(0.3)) target = model_[pick(0, int(model_.size()) - 1)].target;
    const DateParts p = split_datetime(target);
    target = *make_datetime(p);
    g().selected_date = *make_datetime({p.year, p.month, p.day, pick(0, 23), pick(0, 59), 0});
    std::string hour = std::to_string(p.hour), minute = std::to_string(p.minute),
                second = std::to_string(p.second);
    if (chance(0.2) && p.minute < 10) minute = "0" + minute;  // an edit holding 07 gives 7
    std::string path = programs_[pick(0, 1)];
    const std::string remark = (chance(0.5) ? "备注 " : "soak ") + std::to_string(++added_);

    // What goes wrong, if anything, and the message it must bring.
    const char* refusal = nullptr;
    switch (chance(0.25) ? pick(1, 4) : 0) {
      case 1:
        if (kind != TASK_RUN_PROGRAM) break;
        path = "C:\\no such folder\\gone " + std::to_string(added_) + ".exe";
        refusal = "文件不存在,请选择程序";
        break;
      case 2:
        hour = chance(0.5) ? "" : std::to_string(pick(24, 99));
        refusal = "时 不存在 24时请填0";
        break;
      case 3:
        minute = chance(0.5) ? "" : std::to_string(pick(60, 99));
        refusal = "分 不存在 60分请填0";
        break;
      case 4:
        second = chance(0.5) ? "" : std::to_string(pick(60, 99));
        refusal = "秒 不存在 60秒请填0";
        break;
      default:
        break;
    }
    g().program_path = path;
    g().hour_edit.edit_box_text(Text(hour));
    g().minute_edit.edit_box_text(Text(minute));
    g().second_edit.edit_box_text(Text(second));
    g().remark_edit.edit_box_text(Text(remark));
    g_boxes.clear();
    click(start(), g().add_task_button);

    if (refusal) {
      ASSERT_EQ(g_boxes.size(), 1u) << remark;
      EXPECT_EQ(g_boxes[0].text, refusal);
      EXPECT_EQ(g_boxes[0].icon, 2);
      ++refused_;
      return;
    }
    ASSERT_TRUE(g_boxes.empty()) << g_boxes[0].text;
    ModelTask task{target, time_text(p), kind, kind == TASK_RUN_PROGRAM ? path : "", remark};
    const auto place = std::find_if(model_.begin(), model_.end(),
                                    [&](const ModelTask& t) { return target <= t.target; });
    model_.insert(place, task);
    ++accepted_;
  }

  // A double click on a random row: that row's task goes.
  void double_click_row() {
    ReportList& list = g().task_list;
    if (model_.empty()) return;
    const int row = pick(1, static_cast<int>(model_.size()));
    list.report_list_ensure_visible(row);
    RectF rect{};
    if (!list.report_list_row_rect(row, &rect)) return;
    const int x = static_cast<int>(rect.x) + pick(5, 400);
    const int y = static_cast<int>(rect.y + rect.height / 2);
    if (list.report_list_row_at_point(x, y) != row) return;  // the row's visible part is elsewhere
    for (ScrollBar* bar : {&list.horizontal_bar(), &list.vertical_bar()}) {
      const RectF b = bar->element_bounds();
      if (bar->element_is_created() && bar->element_visible() &&
          rectf_contains_point(b, static_cast<float>(x), static_cast<float>(y))) {
        return;  // a bar lies over that part of the row
      }
    }
    double_click(start(), x, y);
    last_action_ = "double click row " + std::to_string(row) + " at " + std::to_string(x) + "," +
                   std::to_string(y);
    model_.erase(model_.begin() + (row - 1));
    ++deleted_;
  }

  void scroll() {
    ReportList& list = g().task_list;
    if (chance(0.5) && !model_.empty()) {
      list.report_list_ensure_visible(pick(1, static_cast<int>(model_.size())));
      return;
    }
    const RectF b = list.element_bounds();
    POINT at{static_cast<LONG>(b.x + b.width / 2), static_cast<LONG>(b.y + b.height / 2)};
    ClientToScreen(start(), &at);
    SendMessageA(start(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * pick(-3, 3)),
                 MAKELPARAM(at.x, at.y));
  }

  // One tick: every task due by now fires once, in list order, and leaves.
  void tick() {
    clock_ += (chance(0.05) ? pick(2, 90) : 1) / 86400.0;
    clock_ = *make_datetime(split_datetime(clock_));  // whole seconds
    std::vector<std::string> expected;
    std::vector<ModelTask> left;
    for (const ModelTask& task : model_) {
      if (task.target <= clock_) {
        expected.push_back(task.kind == TASK_RUN_PROGRAM ? "run " + task.path
                                                         : kKinds[task.kind - 1].request);
        if (task.kind != TASK_RUN_PROGRAM) expected.push_back("end");
        ++fired_;
      } else {
        left.push_back(task);
      }
    }
    model_ = left;
    system_requests().clear();
    g().schedule.on_clock_tick_at(clock_);
    ASSERT_EQ(system_requests(), expected) << "tick at " << time_text(split_datetime(clock_));
    ASSERT_EQ(g().clock_label.label_text().str(), expected_clock(clock_));
    ASSERT_EQ(g().task_list.report_list_row_count(), static_cast<int>(model_.size()));
  }

  // The tasks and the list, row by row, against the model.
  void check_list() {
    const Array<TaskRecord>& tasks = g().schedule.tasks();
    ReportList& list = g().task_list;
    std::vector<std::string> shown, wanted;
    for (const TaskRecord& task : tasks) shown.push_back(task.remark.str());
    for (const ModelTask& task : model_) wanted.push_back(task.remark);
    ASSERT_EQ(shown, wanted) << last_action_;
    ASSERT_EQ(list.report_list_row_count(), static_cast<int>(model_.size()));
    for (int row = 1; row <= tasks.size(); ++row) {
      const ModelTask& want = model_[row - 1];
      const Kind& kind = kKinds[want.kind - 1];
      const std::string item =
          want.kind == TASK_RUN_PROGRAM ? kind.item + file_name(want.path) : kind.item;
      const std::vector<std::string> cells{tasks[row].registration_time.str(), want.target_text,
                                           kind.task, item, want.remark};
      ASSERT_EQ(row_cells(list, row), cells) << "row " << row;
      EXPECT_EQ(tasks[row].program_path.str(), want.path);
    }
  }

  std::mt19937 random_;
  DateTime clock_ = 0;
  std::vector<ModelTask> model_;
  std::vector<std::string> programs_;
  std::string last_action_;
  int added_ = 0, accepted_ = 0, refused_ = 0, deleted_ = 0, fired_ = 0;
};

TEST_F(Soak, SeededRunLosesNothingAndLeaksNothing) {
  const int ticks = env_int("KESTRUNE_SOAK_TICKS", kDefaultTicks);
  const unsigned seed = static_cast<unsigned>(env_int("KESTRUNE_SOAK_SEED", kDefaultSeed));
  random_.seed(seed);
  clock_ = *make_datetime({2026, 12, 31, 23, 50, 0});  // the run crosses a year
  const int warm_up = std::max(ticks / 5, 2 * kSampleEvery);

  ProcessObjects high{}, settled{}, last{};
  ProcessObjects worst{};
  for (int step = 1; step <= ticks; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (chance(0.12)) {
      ASSERT_NO_FATAL_FAILURE(add());
    }
    if (chance(0.03)) {
      ASSERT_NO_FATAL_FAILURE(double_click_row());
    }
    if (chance(0.05)) scroll();
    ASSERT_NO_FATAL_FAILURE(tick());
    pump();
    if (step % 10 == 0 || step == ticks) {
      ASSERT_NO_FATAL_FAILURE(check_list());
    }
    if (step % kProgressEvery == 0) {
      std::printf("soak: %d ticks, %d tasks waiting\n", step, static_cast<int>(model_.size()));
      std::fflush(stdout);
    }
    if (step % kSampleEvery != 0) continue;
    last = process_objects();
    if (step <= warm_up) {
      high.gdi = std::max(high.gdi, last.gdi);
      high.user = std::max(high.user, last.user);
      high.gdiplus = std::max(high.gdiplus, last.gdiplus);
      settled = last;
    } else {
      worst.gdi = std::max(worst.gdi, last.gdi);
      worst.user = std::max(worst.user, last.user);
      worst.gdiplus = std::max(worst.gdiplus, last.gdiplus);
      worst.private_bytes = std::max(worst.private_bytes, last.private_bytes);
    }
  }
  // Everything left fires at the end, and the list is empty.
  clock_ += 2.0;
  ASSERT_NO_FATAL_FAILURE(tick());
  pump();
  ASSERT_NO_FATAL_FAILURE(check_list());
  EXPECT_TRUE(model_.empty());

  std::printf(
      "soak: %d ticks, seed %u: %d adds (%d accepted, %d refused), %d fired, %d deleted by "
      "double click\n"
      "soak: after warm-up (%d ticks): GDI objects %d..%d (warm-up high %d), USER objects "
      "%d..%d (high %d), GDI+ objects %d..%d (high %d), private bytes %.2f MB -> %.2f MB "
      "(highest %.2f MB)\n",
      ticks, seed, added_, accepted_, refused_, fired_, deleted_, warm_up, settled.gdi, worst.gdi,
      high.gdi, settled.user, worst.user, high.user, settled.gdiplus, worst.gdiplus, high.gdiplus,
      settled.private_bytes / 1048576.0, last.private_bytes / 1048576.0,
      worst.private_bytes / 1048576.0);
  EXPECT_GT(accepted_, 0);
  EXPECT_GT(refused_, 0);
  EXPECT_GT(fired_, 0);
  EXPECT_GT(deleted_, 0);
  EXPECT_LE(worst.gdi, high.gdi) << "GDI objects grew after the warm-up";
  EXPECT_LE(worst.user, high.user) << "USER objects grew after the warm-up";
  EXPECT_LE(worst.gdiplus, high.gdiplus) << "GDI+ objects grew after the warm-up";
  EXPECT_LE(worst.private_bytes - settled.private_bytes, kPrivateGrowthLimit)
      << "private bytes grew after the warm-up";
}

}  // namespace
