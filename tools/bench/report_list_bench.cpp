// The task list refilled the way the program refills it after every added
// task: clear, then per task one row and its five cell texts, then the list
// shown on the screen. Figure: the cost with 10,000 tasks over the cost
// with 10, measured in one run.
#include <cstdio>
#include <string>

#include "toolkit/elements/report_list.h"
#include "tools/bench/bench_support.h"

namespace {

constexpr int FEW_ROWS = 10;
constexpr int MANY_ROWS = 10000;
constexpr int FEW_RUNS = 41;
constexpr int MANY_RUNS = 7;
constexpr int IMMEDIATE_RUNS = 3;
constexpr double RATIO_GOAL = 10;

// The main window's task list: place, colours, columns, single selection.
void make_task_list(ReportList& list, HWND hwnd) {
  ReportListOptions options;
  options.background_colour = make_argb(RGB(255, 255, 255), 150);
  options.hot_colour = make_argb(RGB(128, 128, 128), 150);
  options.selected_colour = make_argb(RGB(0, 96, 192), 100);
  list.report_list_create(hwnd, 10, 170, 525, 150, options);
  const struct {
    const char* caption;
    int width;
  } columns[] = {{"登记时间", 150}, {"目标时间", 150}, {"任务", 100}, {"项目", 200}, {"备注", 200}};
  for (const auto& column : columns)
    list.report_list_insert_column(std::nullopt, column.caption, column.width, TEXT_ALIGN_CENTRE);
  list.report_list_single_select(1);
}

void refill_and_show(ReportList& list, int rows) {
  list.report_list_clear_rows();
  for (int i = 1; i <= rows; ++i) {
    const int row = list.report_list_insert_row();
    const std::string day = std::to_string(i % 28 + 1);
    list.report_list_cell_text(row, 1, Text("2026-12-" + day + "-8:30:" + std::to_string(i % 60)));
    list.report_list_cell_text(row, 2, Text("2026-12-" + day + "-23:59:" + std::to_string(i % 60)));
    list.report_list_cell_text(row, 3, "关  机");
    list.report_list_cell_text(row, 4, "关 闭 计 算 机");
    list.report_list_cell_text(row, 5, Text("备注 " + std::to_string(i)));
  }
  list.report_list_update();
  GdiFlush();
}

// The median refill time in milliseconds, starting from a list of `rows` rows.
double refill_ms(ReportList& list, int rows, int runs) {
  refill_and_show(list, rows);
  bench_pump_messages();
  return bench_median_ms(runs, [&] { refill_and_show(list, rows); });
}

}  // namespace

int main() {
  bench_start_toolkit();
  BenchWindow window(545, 353);
  ReportList list;
  make_task_list(list, window.hwnd());
  const double few = refill_ms(list, FEW_ROWS, FEW_RUNS);
  const double many = refill_ms(list, MANY_ROWS, MANY_RUNS);
  // For comparison: the same refill with every change drawn at once.
  list.report_list_deferred_rendering(0);
  const double immediate = refill_ms(list, FEW_ROWS, IMMEDIATE_RUNS);
  char detail[200];
  std::snprintf(detail, sizeof detail,
                "[%d rows: %.3f ms, %d rows: %.3f ms, medians of %d and %d runs; "
                "%d rows drawn at every change: %.1f ms]",
                FEW_ROWS, few, MANY_ROWS, many, FEW_RUNS, MANY_RUNS, FEW_ROWS, immediate);
  bench_print("report_refill_10000_over_10", many / few, "x",
              "<= " + std::to_string(static_cast<int>(RATIO_GOAL)), detail);
  return 0;
}
