// The date and program windows opened modal over the main window, and tasks
// that fire while a box, a choice window or the open-file dialog is up.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "host/message_loop.h"
#include "host/window_unit.h"
#include "tests/app_support.h"
#include "tests/test_support.h"

namespace {

constexpr const char* kDateBox = "日期框1";

DateTime date_box_value() {
  return component_datetime_property(WindowUnit::Date, kDateBox, DATE_BOX_VALUE_PROPERTY);
}

bool same_day(DateTime a, DateTime b) {
  return year_of(a) == year_of(b) && month_of(a) == month_of(b) && day_of(a) == day_of(b);
}

HWND program_window() { return unit_window_handle(WindowUnit::Program); }

// The close caption button of a skinned window.
void click_close_button(HWND hwnd, SkinWindow& skin) {
  for (auto& button : skin.caption_buttons()) {
    if (button->caption_button_kind() == CAPTION_BUTTON_CLOSE) {
      click(hwnd, *button);
      return;
    }
  }
  ADD_FAILURE() << "no close button";
}

}  // namespace

TEST_F(AppTest, DateWindowStoresTheBoxValueOnOk) {
  AppGlobals& a = g();
  const DateTime chosen = *make_datetime({2031, 7, 9, 0, 0, 0});
  bool start_enabled = true;
  DateTime at_open = 0;
  later([&] {
    start_enabled = IsWindowEnabled(start());
    at_open = date_box_value();
    set_component_property(WindowUnit::Date, kDateBox, DATE_BOX_VALUE_PROPERTY, chosen);
    click(unit_window_handle(WindowUnit::Date), a.date_ok_button);
  });
  click(start(), a.choose_date_button);  // back once the window has gone
  EXPECT_EQ(unit_window_handle(WindowUnit::Date), nullptr);
  EXPECT_FALSE(start_enabled);
  EXPECT_TRUE(IsWindowEnabled(start()));
  EXPECT_TRUE(same_day(at_open, now())) << "the box opens at today";
  EXPECT_EQ(a.selected_date, chosen);

  // The next opening starts at today again, and its close button keeps the date.
  later([&] {
    at_open = date_box_value();
    click_close_button(unit_window_handle(WindowUnit::Date), a.date_dialog);
  });
  click(start(), a.choose_date_button);
  EXPECT_EQ(unit_window_handle(WindowUnit::Date), nullptr);
  EXPECT_TRUE(same_day(at_open, now()));
  EXPECT_EQ(a.selected_date, chosen);

  // A task then targets the chosen date.
  a.selected_task_kind = TASK_LOG_OFF;
  add_at("8", "30", "0");
  ASSERT_EQ(a.schedule.tasks().size(), 1);
  EXPECT_EQ(a.schedule.tasks()[1].target_time, Text("2031-7-9-8:30:0"));
}

TEST_F(AppTest, ProgramWindowAcceptsOnlyAnExistingFile) {
  AppGlobals& a = g();
  const std::string scratch = make_scratch_folder("choose");
  const std::string program = scratch + "\\my app.exe";
  ASSERT_TRUE(place_probe(program));
  click(start(), a.run_option);
  a.program_path = "C:\\before.exe";

  // A folder: the box over the program window; "取消" keeps the window and the text.
  box_answers = {1, 1, 0};
  bool emptied_at_open = false;
  std::vector<bool> open_after_box;
  later([&] {
    emptied_at_open = a.program_path.empty();
    const HWND window = program_window();
    a.program_path_edit.edit_box_text(Text(scratch));
    click(window, a.program_ok_button);
    open_after_box.push_back(IsWindow(window) &&
                             a.program_path_edit.edit_box_text() == Text(scratch));
    a.program_path_edit.edit_box_text(Text(scratch + "\\missing.exe"));
    click(window, a.program_ok_button);
    open_after_box.push_back(IsWindow(window));
    // "确认" gives up: the window goes and no program is chosen.
    click(window, a.program_ok_button);
  });
  click(start(), a.choose_program_button);
  EXPECT_TRUE(emptied_at_open);
  EXPECT_EQ(open_after_box, (std::vector<bool>{true, true}));
  const BoxRequest expected_box{nullptr, "文件不存在,重新选择请按 取消", 1, "文件不存在", 2};
  ASSERT_EQ(boxes.size(), 3u);
  for (BoxRequest& box : boxes) {
    EXPECT_TRUE(box.owner != nullptr && box.owner != start());
    box.owner = nullptr;
    EXPECT_EQ(box, expected_box);
  }
  EXPECT_EQ(program_window(), nullptr);
  EXPECT_TRUE(a.program_path.empty());
  boxes.clear();
  add_at("1", "0", "0");
  EXPECT_EQ(boxes.size(), 1u) << "no program: the add reports the missing file";

  // A typed file, relative to the current folder: accepted without the dialog, made absolute.
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof previous, previous);
  SetCurrentDirectoryA(scratch.c_str());
  later([&] {
    a.program_path_edit.edit_box_text(Text("my app.exe"));
    click(program_window(), a.program_ok_button);
  });
  click(start(), a.choose_program_button);
  SetCurrentDirectoryA(previous);
  EXPECT_EQ(dialogs_shown, 0);
  EXPECT_EQ(program_window(), nullptr);
  EXPECT_EQ(a.program_path.str(), program);
}

TEST_F(AppTest, BrowseFillsTheEditWithTheConfirmedFile) {
  AppGlobals& a = g();
  const std::string scratch = make_scratch_folder("browse");
  const std::string first = scratch + "\\first.exe";
  const std::string second = scratch + "\\second.exe";
  ASSERT_TRUE(place_probe(first));
  ASSERT_TRUE(place_probe(second));
  click(start(), a.run_option);

  dialog_answers = {first, second, ""};
  std::vector<std::string> edit_after;
  later([&] {
    for (int i = 0; i < 3; ++i) {
      click(program_window(), a.program_browse_button);
      edit_after.push_back(a.program_path_edit.edit_box_text().str());
    }
    click(program_window(), a.program_ok_button);
  });
  click(start(), a.choose_program_button);
  // A cancelled dialog gives back the file confirmed last in it.
  EXPECT_EQ(edit_after, (std::vector<std::string>{first, second, second}));
  EXPECT_EQ(a.program_path.str(), second);
  EXPECT_EQ(a.chosen_file_name.str(), second);

  // A new window: its dialog has confirmed nothing yet, so a cancel empties the edit.
  dialog_answers = {""};
  later([&] {
    a.program_path_edit.edit_box_text(Text("typed"));
    click(program_window(), a.program_browse_button);
    edit_after.push_back(a.program_path_edit.edit_box_text().str());
    click_close_button(program_window(), a.program_dialog);
  });
  click(start(), a.choose_program_button);
  EXPECT_EQ(edit_after.back(), "");
  EXPECT_TRUE(a.program_path.empty());
}

// ---- Tasks that fire under nested loops --------------------------------------------------

namespace {

// A shut-down task due at the next tick.
void add_due_shut_down(AppGlobals& a) {
  const DateTime now_time = now();
  TaskRecord task;
  task.kind = TASK_SHUT_DOWN;
  task.target_time = datetime_text(now_time - 1.0 / 86400);
  task.registration_time = datetime_text(now_time);
  a.schedule.insert_task_sorted(task);
  rebuild_task_list();
}

void tick_now() {
  SendMessageA(unit_window_handle(WindowUnit::Start), WM_TIMER, CLOCK_TIMER_ID, 0);
}

// A dialog whose loop knows nothing of the host: it dispatches what has a
// window and ends on WM_QUIT, as the system's dialog loops do. The clock
// ticks once it is up.
BOOL WINAPI foreign_dialog(LPOPENFILENAMEA) {
  tick_now();
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd) DispatchMessageA(&msg);
  }
  PostQuitMessage(static_cast<int>(msg.wParam));
  return FALSE;
}

}  // namespace

class EndingTest : public AppTest {
 protected:
  // The start window outlives every nested loop; the host's loop then ends
  // at once, and only then does the start window go.
  void expect_program_ends() {
    EXPECT_EQ(system_requests(), std::vector<std::string>{"exit_windows 1"});
    EXPECT_TRUE(host_ending());
    EXPECT_TRUE(IsWindow(start_window_)) << "destroyed under a nested loop";
    EXPECT_EQ(unit_window_handle(WindowUnit::Date), nullptr);
    EXPECT_EQ(unit_window_handle(WindowUnit::Program), nullptr);
    EXPECT_EQ(run_message_loop(), 0);
    EXPECT_FALSE(IsWindow(start_window_));
  }
  void SetUp() override {
    AppTest::SetUp();
    start_window_ = start();
  }
  HWND start_window_ = nullptr;
};

TEST_F(EndingTest, ShutDownUnderTheToolkitsMessageBox) {
  set_app_message_box(nullptr);  // the real box, with its own nested loop
  add_due_shut_down(g());
  g().selected_task_kind = TASK_LOG_OFF;
  set_time("24", "0", "0");
  // The clock ticks inside the box's loop; the end of the program closes the box.
  set_component_property(WindowUnit::Start, "运行时钟", CLOCK_INTERVAL_PROPERTY, 50);
  press_add();
  EXPECT_TRUE(g().schedule.tasks().empty());
  expect_program_ends();
}

TEST_F(EndingTest, ShutDownWhileTheProgramWindowIsOpen) {
  add_due_shut_down(g());
  click(start(), g().run_option);
  set_component_property(WindowUnit::Start, "运行时钟", CLOCK_INTERVAL_PROPERTY, 50);
  click(start(), g().choose_program_button);  // returns once the program is ending
  expect_program_ends();
}

TEST_F(EndingTest, ShutDownUnderTheProgramWindowsBox) {
  add_due_shut_down(g());
  click(start(), g().run_option);
  box_answers = {0};  // "确认" would close the window; the end comes first
  while_box_up = tick_now;
  later([&] {
    g().program_path_edit.edit_box_text(Text("C:\\nowhere\\gone.exe"));
    click(program_window(), g().program_ok_button);
  });
  click(start(), g().choose_program_button);
  EXPECT_EQ(boxes.size(), 1u);
  expect_program_ends();
}

TEST_F(EndingTest, ShutDownUnderTheOpenFileDialog) {
  set_open_file_dialog_call(foreign_dialog);
  add_due_shut_down(g());
  click(start(), g().run_option);
  later([&] { click(program_window(), g().program_browse_button); });
  click(start(), g().choose_program_button);
  expect_program_ends();
}
