// The program's main window, built in-process as the program builds it:
// one clock tick against a bare redraw of the clock label, a tick with
// 10,000 waiting tasks against one with none, adding a task with 10,000
// present against 10, a full compose against the skin alone, and the timer
// messages of an idle window.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/main_window.h"
#include "host/datetime.h"
#include "host/window_unit.h"
#include "toolkit/core/image.h"
#include "tools/bench/bench_app_support.h"
#include "tools/bench/bench_support.h"

namespace {

constexpr int MANY_TASKS = 10000;
constexpr int FEW_TASKS = 10;
constexpr int TICK_RUNS = 301;
constexpr int ADD_RUNS = 21;
constexpr int COMPOSE_RUNS = 41;
constexpr double IDLE_SECONDS = 4.0;
constexpr const char* CLOCK_NAME = "运行时钟";

int g_unexpected_boxes = 0;
int count_box(HWND, const Text&, int, const Text&, int) {
  ++g_unexpected_boxes;
  return 0;
}

std::string format(const char* pattern, double a, double b) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

// Runs the thread's messages for `seconds`; the timer messages by id.
std::map<UINT_PTR, int> timer_messages(double seconds) {
  std::map<UINT_PTR, int> counts;
  const double end = bench_now() + seconds;
  for (double left = seconds; left > 0; left = end - bench_now()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left * 1000) + 1, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_TIMER) ++counts[msg.wParam];
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return counts;
}

void print_idle(const char* name, const std::map<UINT_PTR, int>& counts, double goal) {
  int total = 0;
  std::string detail = "[";
  for (const auto& [id, count] : counts) {
    total += count;
    char part[64];
    std::snprintf(part, sizeof part, "%stimer 0x%X: %d", detail.size() > 1 ? ", " : "",
                  static_cast<unsigned>(id), count);
    detail += part;
  }
  detail += format(" in %.1f s]", IDLE_SECONDS, 0);
  bench_print(name, total / IDLE_SECONDS, "timers/s", "<= " + std::to_string(int(goal)), detail);
}

TaskRecord waiting_task(int i) {
  // From 2027-1-1 0:00:00 on, one second apart: never due in this run.
  TaskRecord task;
  task.target_time = datetime_text(*make_datetime({2027, 1, 1, 0, 0, 0}) + i / 86400.0);
  task.registration_time = "2026-12-22-9:0:0";
  task.kind = i % 4 + 1;
  task.program_path = task.kind == 4 ? "C:\\Tools\\app.exe" : "";
  task.remark = "备注 " + std::to_string(i);
  return task;
}

void fill_tasks(AppGlobals& g, int count) {
  for (int i = g.schedule.tasks().size(); i < count; ++i) g.schedule.insert_task_sorted(waiting_task(i));
  rebuild_task_list();
  g.task_list.report_list_update();
}

}  // namespace

int main() {
  const HWND hwnd = bench_start_program();
  if (!hwnd) return 1;
  AppGlobals& g = app();
  set_app_message_box(count_box);
  // Fades and the first deferred drawing run out.
  timer_messages(1.0);

  // ---- Idle: the clock alone, then with the caret blinking --------------------------------
  print_idle("idle", timer_messages(IDLE_SECONDS), 1);
  const RectF hour = g.hour_edit.element_bounds();
  const LPARAM at = MAKELPARAM(hour.x + 5, hour.y + hour.height / 2);
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(hwnd, WM_LBUTTONUP, 0, at);
  print_idle("idle_caret", timer_messages(IDLE_SECONDS), 3);
  // From here the run drives the clock itself.
  set_component_property(WindowUnit::Start, CLOCK_NAME, CLOCK_INTERVAL_PROPERTY, 0);
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 10));  // the caret goes
  SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(300, 10));
  timer_messages(0.3);

  // ---- Compose: the whole window against its skin alone, in the compose buffer ------------
  const int window_index = g.main_window.window_index();
  GpImage* skin = g.main_window.background_image().image_get_handle();
  const Image& skin_image = g.main_window.background_image();
  const RectF skin_place{static_cast<float>(FRAME_MARGIN), static_cast<float>(FRAME_MARGIN),
                         static_cast<float>(skin_image.image_width()),
                         static_cast<float>(skin_image.image_height())};
  const BenchPair compose = bench_paired_median_ms(
      COMPOSE_RUNS,
      [&] {
        g.main_window.window_compose();
        GdiFlush();
      },
      [&] {
        // As the compose lays it: at its own size inside the frame margin.
        draw_image_in_rect(window_compose_graphics(window_index), skin, skin_place);
        GdiFlush();
      });
  // Where the compose goes: its elements and its caption text on their own.
  const double elements = bench_median_ms(COMPOSE_RUNS, [&] {
    g.main_window.window_redraw_elements(std::nullopt, false);
    GdiFlush();
  });
  const Text caption = window_text_get(hwnd);
  const double caption_text = bench_median_ms(COMPOSE_RUNS, [&] {
    g.main_window.window_caption_text_paint(caption, true, false);
    GdiFlush();
  });
  g.main_window.window_compose();
  bench_print("compose", compose.first_ms / compose.second_ms, "x", "<= 3",
              format("[full compose %.3f ms, skin alone %.3f ms", compose.first_ms,
                     compose.second_ms) +
                  format("; of the compose: elements %.3f ms, caption text %.3f ms]", elements,
                         caption_text));

  // ---- One tick with no task against a bare redraw of the clock label ----------------------
  DateTime clock = *make_datetime({2026, 12, 22, 9, 0, 0});
  const auto tick = [&] {
    clock += 1.0 / 86400.0;
    g.schedule.on_clock_tick_at(clock);
    GdiFlush();
  };
  const BenchPair tick_pair = bench_paired_median_ms(TICK_RUNS, tick, [&] {
    g.clock_label.element_redraw();
    GdiFlush();
  });
  bench_print("tick", tick_pair.first_ms / tick_pair.second_ms, "x", "<= 1.5",
              format("[tick %.3f ms, bare label redraw %.3f ms]", tick_pair.first_ms,
                     tick_pair.second_ms));

  // ---- Adding a task with 10 and with 10,000 present ---------------------------------------
  g.selected_task_kind = TASK_RUN_PROGRAM;
  g.selected_date = *make_datetime({2027, 6, 1, 0, 0, 0});  // after every waiting task
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);  // an existing file for the run kind
  g.program_path = Text(program);
  g.hour_edit.edit_box_text(Text("12"));
  g.minute_edit.edit_box_text(Text("30"));
  g.second_edit.edit_box_text(Text("15"));
  g.remark_edit.edit_box_text(Text("added"));
  const auto add_ms = [&](int present) {
    fill_tasks(g, present);
    std::vector<double> times;
    for (int run = 0; run < ADD_RUNS; ++run) {
      const double start = bench_now();
      add_task();
      g.task_list.report_list_update();
      GdiFlush();
      times.push_back((bench_now() - start) * 1000.0);
      // Untimed: the added task goes again, so that every run sees the same list.
      g.schedule.remove_task(g.schedule.tasks().size());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  const double add_few = add_ms(FEW_TASKS);
  const double add_many = add_ms(MANY_TASKS);

  // ---- One tick with 10,000 waiting tasks against the tick with none -----------------------
  const double tick_many = bench_median_ms(TICK_RUNS, tick);
  // What reading every target text on every tick would add: the scan reads each once.
  volatile DateTime sink = 0;
  const double read_all = bench_median_ms(ADD_RUNS, [&] {
    for (const TaskRecord& task : g.schedule.tasks()) sink = sink + task_time_value(task.target_time);
  });
  bench_print("tick_10000", tick_many / tick_pair.first_ms, "x", "<= 2",
              format("[tick with 10000 tasks %.3f ms, with none %.3f ms", tick_many,
                     tick_pair.first_ms) +
                  format("; reading the 10000 target texts takes %.3f ms]", read_all, 0));
  bench_print("add_10000", add_many / add_few, "x", "<= 10",
              format("[add with 10000 tasks %.3f ms, with 10 %.3f ms]",
                     add_many, add_few));
  if (g_unexpected_boxes != 0 || g.schedule.tasks().size() != MANY_TASKS) {
    std::printf("bench_app: %d message boxes, %d tasks: the adds did not run as meant\n",
                g_unexpected_boxes, g.schedule.tasks().size());
    return 1;
  }
  return 0;
}
