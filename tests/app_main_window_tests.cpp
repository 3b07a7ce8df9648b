// The main window built for real: its start state, the option buttons, the
// checks of the add button, the task list and deleting by double click.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "host/convert.h"
#include "host/window_unit.h"
#include "tests/app_support.h"
#include "tests/test_support.h"
#include "toolkit/core/window_table.h"

namespace {

// Formats the time on the current day, read at this call. An add and the comparison with this text
// must therefore fall on the same day.
std::string today_at(int hour, int minute, int second) {
  const DateTime today = now();
  return task_time_text(year_of(today), month_of(today), day_of(today), hour, minute, second).str();
}

// The remarks in schedule order. Tests that give each task its own remark can check order and
// deletions with one comparison.
std::vector<std::string> remarks(AppGlobals& g) {
  std::vector<std::string> out;
  for (const TaskRecord& task : g.schedule.tasks()) out.push_back(task.remark.str());
  return out;
}

// A point of the empty part of the list below its last row.
POINT below_rows(ReportList& list) {
  RectF last{};
  // Rows count from 1, so the row count is also the number of the last row; the list must hold at
  // least one. The point lies 12 pixels under that row's bottom edge, and the checks prove it is
  // still inside the list yet on no row.
  const int rows = list.report_list_row_count();
  EXPECT_EQ(list.report_list_row_rect(rows, &last), 1);
  const POINT p{static_cast<LONG>(last.x + 40), static_cast<LONG>(last.y + last.height + 12)};
  EXPECT_TRUE(rectf_contains_point(list.element_bounds(), p.x, p.y)) << "the rows fill the list";
  EXPECT_EQ(list.report_list_row_at_point(p.x, p.y), 0);
  return p;
}

// A point 40 pixels in from the row's left edge at half its height: a row at y 100 that is 20 high
// gives y 110. Ask again after a deletion, because the rows below move up.
POINT row_point(ReportList& list, int row) {
  RectF rect{};
  EXPECT_EQ(list.report_list_row_rect(row, &rect), 1) << "row " << row;
  return {static_cast<LONG>(rect.x + 40), static_cast<LONG>(rect.y + rect.height / 2)};
}

}  // namespace

TEST_F(AppTest, StartState) {
  AppGlobals& a = g();
  EXPECT_TRUE(a.main_window.attached());
  EXPECT_EQ(a.main_window.caption_flags(), 0x17);
  EXPECT_EQ(a.main_window.size_lock(), 1);
  // The clock runs at one second, and its label is empty until the first tick.
  EXPECT_EQ(component_int_property(WindowUnit::Start, "运行时钟", CLOCK_INTERVAL_PROPERTY), 1000);
  EXPECT_EQ(a.clock_label.label_text(), Text());
  // The second may change between this reading and the tick, so the label may match the text taken
  // before the tick or the one taken after it.
  const Text before = clock_text(now());
  SendMessageA(start(), WM_TIMER, CLOCK_TIMER_ID, 0);
  const Text shown = a.clock_label.label_text();
  EXPECT_TRUE(shown == before || shown == clock_text(now())) << shown.str();

  EXPECT_EQ(a.selected_task_kind, TASK_SHUT_DOWN);
  EXPECT_EQ(a.shut_down_option.radio_button_checked(), 1);
  for (RadioButton* other : {&a.log_off_option, &a.restart_option, &a.run_option})
    EXPECT_EQ(other->radio_button_checked(), 0);
  EXPECT_TRUE(shows_image(a.task_kind_picture, a.shut_down_image));
  EXPECT_EQ(a.choose_program_button.element_visible(), 0);
  EXPECT_FALSE(a.selected_date.has_value()) << "no date is picked at the start";

  // Creation order is the window's element order (and so the Tab order).
  Element* order[] = {&a.clock_label,     &a.shut_down_option, &a.log_off_option,
                      &a.restart_option,  &a.run_option,       &a.task_kind_picture,
                      &a.choose_date_button, &a.hour_edit,     &a.hour_label,
                      &a.minute_edit,     &a.minute_label,     &a.second_edit,
                      &a.second_label,    &a.choose_program_button, &a.task_list,
                      &a.remark_edit,     &a.remark_label,     &a.add_task_button};
  const int index = a.main_window.window_index();
  // Starting from 0 makes the first position at least 1, and each later one must be greater than
  // the one before. Other elements may lie between them; only the relative order is checked.
  int previous = 0;
  for (Element* element : order) {
    const int position = find_element_position(index, element->element_id());
    EXPECT_GT(position, previous) << "element id " << element->element_id();
    previous = position;
  }
  EXPECT_EQ(a.hour_edit.edit_box_max_length(), 2);
  EXPECT_EQ(a.hour_edit.edit_box_input_mode(), INPUT_DIGITS);
  EXPECT_EQ(a.task_list.report_list_column_count(), 5);
  // Columns count from 1 here, while the cells from row_cells count from 0: column 4 is cell 3,
  // the one that tells what the task does.
  EXPECT_EQ(a.task_list.report_list_column_caption(4), Text("项目"));
  EXPECT_EQ(a.task_list.report_list_column_width(4), 200);
}

TEST_F(AppTest, OptionButtonsChooseTheKind) {
  AppGlobals& a = g();
  struct Case {
    RadioButton AppGlobals::*option;
    TaskKind kind;
    ByteSet AppGlobals::*image;
    int program_button;
  };
  // The cases run in sequence on one window, so each starts from the kind the case before it left.
  // The run option is reached from two different kinds and then clicked while already chosen; the
  // last case returns to the kind of the start state.
  const Case cases[] = {
      {&AppGlobals::run_option, TASK_RUN_PROGRAM, &AppGlobals::run_program_image, 1},
      {&AppGlobals::log_off_option, TASK_LOG_OFF, &AppGlobals::log_off_image, 0},
      {&AppGlobals::restart_option, TASK_RESTART, &AppGlobals::restart_image, 0},
      {&AppGlobals::run_option, TASK_RUN_PROGRAM, &AppGlobals::run_program_image, 1},
      {&AppGlobals::run_option, TASK_RUN_PROGRAM, &AppGlobals::run_program_image, 1},  // again
      {&AppGlobals::shut_down_option, TASK_SHUT_DOWN, &AppGlobals::shut_down_image, 0},
  };
  // Set before the first click, so the check after the loop covers every change to and from the
  // run kind.
  a.program_path = "C:\\kept.exe";
  for (const Case& c : cases) {
    click(start(), a.*c.option);
    EXPECT_EQ(a.selected_task_kind, c.kind);
    EXPECT_EQ((a.*c.option).radio_button_checked(), 1);
    EXPECT_TRUE(shows_image(a.task_kind_picture, a.*c.image)) << "kind " << c.kind;
    EXPECT_EQ(a.choose_program_button.element_visible(), c.program_button) << "kind " << c.kind;
  }
  EXPECT_EQ(a.program_path, Text("C:\\kept.exe")) << "another kind keeps the program";
}

TEST_F(AppTest, AddTaskChecksInOrder) {
  const std::string scratch = make_scratch_folder("checks");
  const std::string program = scratch + "\\probe.exe";
  ASSERT_TRUE(place_probe(program));
  const std::string batch_folder = scratch + "\\a%PATH%b";
  CreateDirectoryA(batch_folder.c_str(), nullptr);
  const std::string batch = batch_folder + "\\run.bat";
  CloseHandle(CreateFileA(batch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  // The batch file must really exist; otherwise its case below would be refused as missing and
  // prove nothing about the percent signs in its path.
  ASSERT_TRUE(path_exists(batch));

  const BoxRequest no_file{start(), "文件不存在,请选择程序", 0, "文件不存在", 2};
  const BoxRequest no_hour{start(), "时 不存在 24时请填0", 0, "时 不存在", 2};
  const BoxRequest no_minute{start(), "分 不存在 60分请填0", 0, "分 不存在", 2};
  const BoxRequest no_second{start(), "秒 不存在 60秒请填0", 0, "秒 不存在", 2};
  struct Case {
    TaskKind kind;
    std::string program;
    const char* hms[3];
    BoxRequest expected;
  };
  // The checks run in the order program, hour, minute, second. With every field wrong only the
  // file is reported; with a good program and empty times only the hour is. The limits are tried
  // at their first bad value: 24, 60 and 60, with the fields before them valid, as in 23, 59, 60.
  const Case cases[] = {
      // The first failing check speaks, and only it.
      {TASK_RUN_PROGRAM, "", {"", "", ""}, no_file},
      {TASK_RUN_PROGRAM, scratch, {"1", "1", "1"}, no_file},  // a folder is no program
      {TASK_RUN_PROGRAM, scratch + "\\*.exe", {"1", "1", "1"}, no_file},
      {TASK_RUN_PROGRAM, scratch + "\\gone.exe", {"1", "1", "1"}, no_file},
      {TASK_RUN_PROGRAM, batch, {"1", "1", "1"}, no_file},  // "%" would be expanded
      {TASK_RUN_PROGRAM, program, {"", "", ""}, no_hour},
      {TASK_SHUT_DOWN, "", {"", "0", "0"}, no_hour},
      {TASK_SHUT_DOWN, "", {"24", "0", "0"}, no_hour},
      {TASK_SHUT_DOWN, "", {"23", "60", "0"}, no_minute},
      {TASK_SHUT_DOWN, "", {"23", "", "0"}, no_minute},
      {TASK_LOG_OFF, "", {"23", "59", "60"}, no_second},
      {TASK_LOG_OFF, "", {"0", "0", ""}, no_second},
  };
  for (const Case& c : cases) {
    boxes.clear();
    // Kind and program are set directly, without the option buttons or the program window, so the
    // add button's own checks meet values such as a folder or a wildcard.
    g().selected_task_kind = c.kind;
    g().program_path = c.program;
    set_time(c.hms[0], c.hms[1], c.hms[2]);
    press_add();
    // Comparing the whole vector demands exactly one box, with the right owner, text and title. A
    // second failing field that also spoke would break it.
    EXPECT_EQ(boxes, std::vector<BoxRequest>{c.expected}) << c.program << " " << c.hms[0];
    EXPECT_TRUE(g().schedule.tasks().empty());
    EXPECT_EQ(g().task_list.report_list_row_count(), 0);
  }

  // Midnight of the selected date is a time like any other.
  boxes.clear();
  g().selected_task_kind = TASK_LOG_OFF;
  add_at("0", "0", "0", "midnight");
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(g().schedule.tasks().size(), 1);
  // Tasks count from 1, like the list's rows. No date has been picked in this test, so the target
  // falls on today, at a time that has usually passed already; the add accepts it all the same.
  EXPECT_EQ(g().schedule.tasks()[1].target_time.str(), today_at(0, 0, 0));
  EXPECT_EQ(row_cells(g().task_list, 1)[2], "注  销");
  EXPECT_EQ(row_cells(g().task_list, 1)[3], "注 销 计 算 机");
  // The edits keep what was typed.
  EXPECT_EQ(g().hour_edit.edit_box_text(), Text("0"));
}

// Checks sorting by time value instead of typed text: "07", "5", "9" and "7", "05", "09" both mean
// 7:5:9. Of two tasks with equal targets the one added later goes first, so row 2 is the third
// task added.
TEST_F(AppTest, TasksShowInTargetOrder) {
  AppGlobals& a = g();
  a.selected_task_kind = TASK_RESTART;
  add_at("07", "5", "9", "first");  // no date window: today
  add_at("6", "0", "0", "earlier");
  add_at("7", "05", "09", "same second, added later");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(remarks(a), (std::vector<std::string>{"earlier", "same second, added later", "first"}));
  const std::vector<std::string> row = row_cells(a.task_list, 2);
  EXPECT_EQ(row[1], today_at(7, 5, 9));
  EXPECT_EQ(row[2], "重  启");
  EXPECT_EQ(row[3], "重 启 计 算 机");
  EXPECT_EQ(row[4], "same second, added later");
  const std::optional<DateTime> registered = to_datetime(Text(row[0]));
  ASSERT_TRUE(registered) << row[0];
  // A DateTime counts in days, so the difference times 86400 is in seconds. The registration time
  // may be up to a minute away from now.
  EXPECT_LT(std::abs(*registered - now()) * 86400, 60) << row[0];
  // Row i of the list must show task i of the schedule, since a row number is what leads back to
  // its task.
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(row_cells(a.task_list, i)[1], a.schedule.tasks()[i].target_time.str());
}

TEST_F(AppTest, RunTaskShowsAndKeepsTheCheckedFile) {
  AppGlobals& a = g();
  ASSERT_TRUE(place_probe("C:\\Tools\\app.exe"));
  click(start(), a.run_option);
  a.program_path = "C:\\Tools\\app.exe";
  add_at("9", "0", "0");
  ASSERT_EQ(a.schedule.tasks().size(), 1);
  EXPECT_EQ(row_cells(a.task_list, 1)[3], "运行程序:app.exe");
  EXPECT_EQ(row_cells(a.task_list, 1)[2], "运  行");

  // A relative path is made absolute when it is accepted: the task runs the
  // file that was checked, wherever the current folder is later.
  const std::string scratch = make_scratch_folder("relative");
  ASSERT_TRUE(place_probe(scratch + "\\tools\\rel probe.exe"));
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof previous, previous);
  SetCurrentDirectoryA(scratch.c_str());
  a.program_path = "tools\\rel probe.exe";
  add_at("10", "0", "0");
  // The folder is restored before the assertions, because a failing ASSERT leaves the test at once
  // and would pass the changed folder on to later tests. It also means the stored path is checked
  // from another folder.
  SetCurrentDirectoryA(previous);
  ASSERT_EQ(a.schedule.tasks().size(), 2);
  EXPECT_EQ(a.schedule.tasks()[2].program_path.str(), scratch + "\\tools\\rel probe.exe");
  EXPECT_EQ(row_cells(a.task_list, 2)[3], "运行程序:rel probe.exe");

  // At its time the stored path goes to the launcher.
  a.schedule.on_clock_tick_at(*to_datetime(a.schedule.tasks()[2].target_time));
  // The tick is at 10:00:00, the second task's exact target, so a task is due at equality. The
  // 9:00 task is still waiting and runs in the same tick, first because its target is earlier.
  EXPECT_EQ(system_requests(),
            (std::vector<std::string>{"run C:\\Tools\\app.exe",
                                      "run " + scratch + "\\tools\\rel probe.exe"}));
  DeleteFileA("C:\\Tools\\app.exe");
}

TEST_F(AppTest, DoubleClickDeletesTheTaskUnderThePointer) {
  AppGlobals& a = g();
  a.selected_task_kind = TASK_LOG_OFF;
  // The remarks expected to remain, kept in step with each deletion. Task i is added for hour i,
  // so the schedule order is the order of this vector.
  std::vector<std::string> left = {"one", "two", "three", "four"};
  for (std::size_t i = 0; i < left.size(); ++i)
    add_at(std::to_string(i + 1).c_str(), "0", "0", left[i].c_str());
  ReportList& list = a.task_list;
  auto double_click_at = [&](POINT p) { double_click(start(), p.x, p.y); };
  // Looks the row up at the moment of the click, so it stays right after rows have moved.
  auto click_row = [&](int row) { click(start(), row_point(list, row).x, row_point(list, row).y); };
  auto gone = [&](const std::string& name) { std::erase(left, name); };

  // A double click on a row removes exactly that row's task, at once.
  double_click_at(row_point(list, 2));
  gone("two");
  EXPECT_EQ(remarks(a), left);
  EXPECT_EQ(list.report_list_row_count(), 3);
  EXPECT_EQ(row_cells(list, 2)[4], "three");

  // The release of that double click left the row that moved up current; a
  // double click below the rows still removes nothing.
  double_click_at(below_rows(list));
  EXPECT_EQ(remarks(a), left) << "a double click below the rows deletes nothing";

  // Nor after a click on a row: only the row under the pointer counts.
  click_row(3);
  double_click_at(below_rows(list));
  EXPECT_EQ(remarks(a), left) << "the row clicked last is not deleted";

  const RectF bounds = list.element_bounds();
  click_row(1);
  // Eight pixels below the list's top edge lies the header. Row 1 was clicked just before, so a
  // deletion that used the current row would show here.
  double_click_at({static_cast<LONG>(bounds.x + 40), static_cast<LONG>(bounds.y + 8)});
  EXPECT_EQ(remarks(a), left) << "a double click on the header deletes nothing";

  // Enough tasks that the list scrolls: its bar lies over the rows.
  for (const char* more : {"five", "six", "seven", "eight", "nine"}) {
    // The hour follows from the size before the push: three remain, so "five" gets hour 5, and
    // "nine" gets 7 + 2 = 9. Each new task therefore sorts last, matching its place in the vector.
    add_at(std::to_string(left.size() + 2).c_str(), "0", "0", more);
    left.push_back(more);
  }
  list.report_list_update();
  ScrollBar& bar = list.vertical_bar();
  ASSERT_TRUE(bar.element_is_created() && bar.element_visible()) << "eight rows scroll";
  const RectF b = bar.element_bounds();
  // Takes x from the middle of the bar and y from row 1, so the point belongs to both. The list
  // itself reports row 1 there, which means only a check for the bar can keep the task.
  const POINT on_bar{static_cast<LONG>(b.x + b.width / 2), row_point(list, 1).y};
  ASSERT_EQ(list.report_list_row_at_point(on_bar.x, on_bar.y), 1) << "the bar lies over row 1";
  click_row(1);
  double_click_at(on_bar);
  EXPECT_EQ(remarks(a), left) << "a double click on the scroll bar deletes nothing";

  // The same row is deleted by a double click beside the bar, which shows that the bar, not the
  // row or the scrolling, held the deletion back before.
  double_click_at(row_point(list, 1));
  gone("one");
  EXPECT_EQ(remarks(a), left);
}

TEST_F(AppTest, TypedTimesPassTheDigitFilter) {
  AppGlobals& a = g();
  click(start(), a.hour_edit);
  auto type = [&](const std::string& text) {
    // The cast keeps a byte above 127 from being sign-extended into a huge character code.
    for (char c : text) SendMessageA(start(), WM_CHAR, static_cast<unsigned char>(c), 0);
  };
  // The letters are dropped one by one and the digits kept, so "a1x5" leaves "15". The field is
  // then full, and the following 9 is refused instead of replacing a digit.
  type("a1x5");
  EXPECT_EQ(a.hour_edit.edit_box_text(), Text("15"));
  type("9");
  EXPECT_EQ(a.hour_edit.edit_box_text(), Text("15")) << "two digits at most";
}

// The program started late on one evening and is still running after midnight.
class AppOvernightTest : public AppTest {
 protected:
  void SetUp() override {
    // The clock is set before the base class builds the window, so the program starts on the
    // evening of 1 May.
    test_clock() = *make_datetime({2030, 5, 1, 23, 59, 58});
    AppTest::SetUp();
  }
  // Moves the test clock, then sends the timer message directly. SendMessageA returns after the
  // tick has been handled, so its effects can be checked at once.
  void tick_at(const DateParts& time) {
    test_clock() = *make_datetime(time);
    SendMessageA(start(), WM_TIMER, CLOCK_TIMER_ID, 0);
  }
};

TEST_F(AppOvernightTest, ATaskWithoutAPickedDateTakesTheDayItIsAddedOn) {
  AppGlobals& a = g();
  tick_at({2030, 5, 1, 23, 59, 59});
  tick_at({2030, 5, 2, 0, 0, 10});
  EXPECT_EQ(a.clock_label.label_text(), clock_text(*make_datetime({2030, 5, 2, 0, 0, 10})));

  add_at("1", "0", "0", "after midnight");
  // The streamed text is evaluated only when the assertion fails, so boxes[0] is not read while
  // the vector is empty.
  ASSERT_TRUE(boxes.empty()) << boxes[0].text;
  ASSERT_EQ(a.schedule.tasks().size(), 1);
  EXPECT_EQ(a.schedule.tasks()[1].target_time.str(), "2030-5-2-1:0:0");
  EXPECT_EQ(a.schedule.tasks()[1].registration_time.str(), "2030-5-2-0:0:10");
  // Had the task taken the starting day, its target of 1 May 1:00 would be past and this tick
  // would run it. On 2 May it is still 59 minutes and 49 seconds away.
  tick_at({2030, 5, 2, 0, 0, 11});
  EXPECT_TRUE(system_requests().empty()) << system_requests()[0];
  EXPECT_EQ(a.schedule.tasks().size(), 1);

  // A date picked in the date window holds, whatever day it is.
  a.selected_date = *make_datetime({2030, 6, 15, 12, 0, 0});
  test_clock() = *make_datetime({2030, 5, 3, 0, 0, 1});
  add_at("2", "0", "0", "picked");
  ASSERT_EQ(a.schedule.tasks().size(), 2);
  // The picked date gives only the day: its 12:00 gives way to the typed 2:0:0, and the clock's 3
  // May plays no part. The later target also makes this task number 2.
  EXPECT_EQ(a.schedule.tasks()[2].target_time.str(), "2030-6-15-2:0:0");
}
