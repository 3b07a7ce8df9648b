/*
 * Runs the main window: start_program sets up the globals and creates the window,
 * build_main_window fills it, and on_main_window_activate routes presses by element id. Choices
 * gather in app() until add_task checks them and hands a TaskInputs to the schedule, which sorts
 * the task in and calls back through the view to rebuild_task_list. Clock ticks and double clicks
 * on a row also go to the schedule. The globals must exist before a window is created, since the
 * handlers call app().
 */
#include "app/main_window.h"

#include "app/app_globals.h"
#include "app/choice_windows.h"
#include "host/convert.h"
#include "host/launch.h"
#include "host/message_loop.h"
#include "host/startup.h"
#include "host/window_unit.h"
#include "toolkit/core/colour.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/window_mouse.h"
#include "toolkit/elements/message_box.h"

namespace {

constexpr const char* kClockName = "运行时钟";
constexpr int kOptionFontSize = 15;
constexpr int kTimeFontSize = 15;
constexpr int kTimeMaxLength = 2;
constexpr int kMainCaptionFlags =
    CAPTION_ICON | CAPTION_TEXT | CAPTION_CLOSE | CAPTION_MINIMISE;  // 0x17
constexpr int kIconError = 2;

struct Column {
  const char* caption;
  int width;
};
// The order fixes the column numbers: rebuild_task_list writes the registration time to column 1
// and the remark to column 5, so a change here needs the same change there.
constexpr Column kColumns[] = {
    {"登记时间", 150}, {"目标时间", 150}, {"任务", 100}, {"项目", 200}, {"备注", 200}};

// The checks of add_task, each with its message and title.
struct TimeCheck {
  // A member pointer keeps the table constant while add_task finds the box itself in the live
  // globals.
  EditBox AppGlobals::*edit;
  // The highest value that passes: hour 23 is accepted, 24 brings the message.
  int maximum;
  const char* text;
  const char* title;
};
constexpr TimeCheck kTimeChecks[] = {
    {&AppGlobals::hour_edit, 23, "时 不存在 24时请填0", "时 不存在"},
    {&AppGlobals::minute_edit, 59, "分 不存在 60分请填0", "分 不存在"},
    {&AppGlobals::second_edit, 59, "秒 不存在 60秒请填0", "秒 不存在"},
};

AppMessageBox g_message_box = nullptr;

// The toolkit's box, beep on.
int toolkit_message_box(HWND owner, const Text& text, int buttons, const Text& title, int icon) {
  return show_message_box(owner, text, buttons, title, icon);
}

HWND start_window() { return unit_window_handle(WindowUnit::Start); }

void show_error(const char* text, const char* title) {
  app_message_box(start_window(), text, 0, title, kIconError);
}

// Keeps three things in step: the picture, the kind that add_task reads, and the program button,
// shown just for a run task.
void choose_kind(TaskKind kind, const ByteSet& image) {
  AppGlobals& g = app();
  g.task_kind_picture.picture_set_image(image);
  g.selected_task_kind = kind;
  g.choose_program_button.element_visible(kind == TASK_RUN_PROGRAM ? 1 : 0);
}

RadioButtonOptions option(int checked) {
  RadioButtonOptions options;
  options.font_size = kOptionFontSize;
  options.checked = checked;
  return options;
}

EditBoxOptions time_edit_options() {
  EditBoxOptions options;
  options.input_mode = INPUT_DIGITS;
  options.font_size = kTimeFontSize;
  return options;
}

LabelOptions sized_label(float size) {
  LabelOptions options;
  options.size = size;
  return options;
}

void create_time_edit(EditBox& edit, HWND hwnd, int x) {
  edit.edit_box_create(hwnd, Text(), x, 90, 25, 20, time_edit_options());
  // Two characters still admit 60 to 99, so add_task checks the upper limits itself.
  edit.edit_box_max_length(kTimeMaxLength);
}

}  // namespace

Text task_kind_text(int kind) {
  switch (kind) {
    case TASK_SHUT_DOWN:
      return "关  机";
    case TASK_LOG_OFF:
      return "注  销";
    case TASK_RESTART:
      return "重  启";
    case TASK_RUN_PROGRAM:
      return "运  行";
    default:
      return Text();
  }
}

Text task_item_text(int kind, const Text& program_path) {
  switch (kind) {
    case TASK_SHUT_DOWN:
      return "关 闭 计 算 机";
    case TASK_LOG_OFF:
      return "注 销 计 算 机";
    case TASK_RESTART:
      return "重 启 计 算 机";
    case TASK_RUN_PROGRAM:
      return Text("运行程序:") + path_file_name(program_path);
    default:
      return Text();
  }
}

Text accepted_program_path(const Text& path) {
  if (path.empty()) return Text();
  // Made absolute before the test, so the file tested and the file launched later stay the same if
  // the current folder changes.
  const Text full = full_path(path);
  return launchable_file(full) ? full : Text();
}

void set_app_message_box(AppMessageBox box) { g_message_box = box; }

int app_message_box(HWND owner, const Text& text, int buttons, const Text& title, int icon) {
  const AppMessageBox box = g_message_box ? g_message_box : toolkit_message_box;
  return box(owner, text, buttons, title, icon);
}

void build_main_window() {
  AppGlobals& g = app();
  // This start state must agree with the elements below: shut-down option checked, its picture
  // shown, program button hidden, just as choose_kind would leave them.
  g.selected_task_kind = TASK_SHUT_DOWN;
  g.selected_date.reset();
  const HWND hwnd = start_window();

  WindowAttachOptions look;
  look.skin = g.main_window_skin;
  look.caption_flags = kMainCaptionFlags;
  look.size_lock = 1;
  g.main_window.window_attach(hwnd, look);
  g.main_window.window_set_activate_callback(on_main_window_activate);

  LabelOptions clock = sized_label(14);
  clock.alignment = TEXT_ALIGN_CENTRE;
  g.clock_label.label_create(hwnd, Text(), 10, 325, 190, 30, clock);
  // Sets the ticks 1000 ms apart; on_clock_tick writes to the clock label, which has been created
  // by now.
  set_component_property(WindowUnit::Start, kClockName, CLOCK_INTERVAL_PROPERTY, CLOCK_INTERVAL);

  g.shut_down_option.radio_button_create(hwnd, "关机", 130, 40, 60, 31, option(1));
  g.log_off_option.radio_button_create(hwnd, "注销", 225, 40, 60, 31, option(0));
  g.restart_option.radio_button_create(hwnd, "重启", 315, 40, 60, 31, option(0));
  g.run_option.radio_button_create(hwnd, "运行", 405, 40, 60, 31, option(0));
  g.task_kind_picture.picture_create(hwnd, 30, 60, 60, 60, g.shut_down_image);
  g.choose_date_button.push_button_create(hwnd, "选择日期", 150, 90, 80, 20);
  create_time_edit(g.hour_edit, hwnd, 250);
  g.hour_label.label_create(hwnd, "时", 280, 90, 20, 20, sized_label(15));
  create_time_edit(g.minute_edit, hwnd, 300);
  g.minute_label.label_create(hwnd, "分", 330, 90, 20, 20, sized_label(15));
  create_time_edit(g.second_edit, hwnd, 355);
  g.second_label.label_create(hwnd, "秒", 385, 90, 20, 20, sized_label(15));
  PushButtonOptions hidden;
  hidden.visible = 0;
  g.choose_program_button.push_button_create(hwnd, "选择程序", 420, 90, 80, 20, hidden);

  ReportListOptions list;
  list.background_colour = make_argb(RGB(255, 255, 255), 150);
  list.hot_colour = make_argb(RGB(128, 128, 128), 150);
  list.selected_colour = make_argb(RGB(0, 96, 192), 100);
  g.task_list.report_list_create(hwnd, 10, 170, 525, 150, list);
  g.task_list.element_bind_event(WM_LBUTTONDBLCLK, on_task_list_double_click);
  for (const Column& column : kColumns) {
    g.task_list.report_list_insert_column(std::nullopt, column.caption, column.width,
                                          TEXT_ALIGN_CENTRE);
  }
  g.task_list.report_list_single_select(1);

  g.remark_edit.edit_box_create(hwnd, Text(), 120, 130, 280, 20);
  g.remark_label.label_create(hwnd, "备注：", 80, 130, 40, 20);
  g.add_task_button.push_button_create(hwnd, "添 加 任 务", 420, 125, 100, 30);
}

void on_main_window_activate(HWND, int element_id, Element*, ElementType) {
  AppGlobals& g = app();
  if (element_id == g.shut_down_option.element_id()) {
    choose_kind(TASK_SHUT_DOWN, g.shut_down_image);
  } else if (element_id == g.log_off_option.element_id()) {
    choose_kind(TASK_LOG_OFF, g.log_off_image);
  } else if (element_id == g.restart_option.element_id()) {
    choose_kind(TASK_RESTART, g.restart_image);
  } else if (element_id == g.run_option.element_id()) {
    choose_kind(TASK_RUN_PROGRAM, g.run_program_image);
  } else if (element_id == g.choose_date_button.element_id()) {
    load_window(WindowUnit::Date, WindowUnit::Start);
  } else if (element_id == g.choose_program_button.element_id()) {
    g.program_path = Text();
    load_window(WindowUnit::Program, WindowUnit::Start);
  } else if (element_id == g.add_task_button.element_id()) {
    add_task();
  }
}

void add_task() {
  AppGlobals& g = app();
  Text program;
  if (g.selected_task_kind == TASK_RUN_PROGRAM) {
    // Tested again at adding time, as the file may have been moved or deleted since it was picked.
    // An empty result also covers the case where none was picked.
    program = accepted_program_path(g.program_path);
    if (program.empty()) return show_error("文件不存在,请选择程序", "文件不存在");
  }
  // The first failing box ends the method, so one press shows one message at most and nothing is
  // recorded.
  for (const TimeCheck& check : kTimeChecks) {
    const Text value = (g.*check.edit).edit_box_text();
    // Empty needs its own test: to_int turns it into 0, which would pass as a valid time part.
    if (value.empty() || to_int(value) > check.maximum) return show_error(check.text, check.title);
  }
  // The boxes are behind us: what follows runs on the tasks as they stand now.
  TaskInputs inputs;
  inputs.kind = g.selected_task_kind;
  // One reading serves as registration time and as the default date, so both fall on the same day
  // even when midnight passes meanwhile.
  inputs.now = g.schedule.current_time();
  inputs.selected_date = g.selected_date.value_or(inputs.now);
  inputs.hour = g.hour_edit.edit_box_text();
  inputs.minute = g.minute_edit.edit_box_text();
  inputs.second = g.second_edit.edit_box_text();
  inputs.program_path = program;
  inputs.remark = g.remark_edit.edit_box_text();
  g.schedule.record_task(inputs);
}

void rebuild_task_list() {
  AppGlobals& g = app();
  ReportList& list = g.task_list;
  // Rows are refilled from none in schedule order; the double click and remove_task rely on a row
  // number being the task's index.
  list.report_list_clear_rows();
  for (const TaskRecord& task : g.schedule.tasks()) {
    const int row = list.report_list_insert_row();
    list.report_list_cell_text(row, 1, task.registration_time);
    list.report_list_cell_text(row, 2, task.target_time);
    list.report_list_cell_text(row, 3, task_kind_text(task.kind));
    list.report_list_cell_text(row, 4, task_item_text(task.kind, task.program_path));
    list.report_list_cell_text(row, 5, task.remark);
  }
}

// The point comes packed in lparam, x in the low word and y in the high one: 0x00C80032 means x
// 50, y 200. remove_task then deletes the row along with the task.
void on_task_list_double_click(int, int, WPARAM, LPARAM lparam, RedrawMode) {
  AppGlobals& g = app();
  // The row under the pointer at this double click: none below the rows or on the header.
  const int row =
      g.task_list.report_list_row_at_point(loword_signed(lparam), hiword_signed(lparam));
  if (row > 0) g.schedule.remove_task(row);
}

void on_clock_tick() { app().schedule.on_clock_tick(); }

void bind_application_events() {
  // Bound before the start window is created, so its created event finds build_main_window. The
  // other two windows get no tick handler.
  bind_window_events(WindowUnit::Start, build_main_window, on_clock_tick);
  bind_window_events(WindowUnit::Date, build_date_window);
  bind_window_events(WindowUnit::Program, build_program_window);
}

HWND start_program(const SystemActions& actions) {
  host_startup();
  // The globals come before the exit routine that frees them and before the window, whose created
  // handler calls app().
  construct_globals(actions);
  set_exit_routine(destroy_all_globals);
  program_start();
  bind_application_events();
  return create_window_unit(WindowUnit::Start);
}
