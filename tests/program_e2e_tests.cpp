// The real program, driven from outside with real input: a run task for a
// small program that leaves a marker, and an add that the hour check refuses.
// It never adds a shut-down, log-off or restart task: under Wine those end
// the session of the test prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/datetime.h"
#include "tests/helpers/program_driver.h"
#include "tests/test_support.h"

namespace {

bool ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

}  // namespace

TEST(ProgramEndToEnd, RunTaskStartsItsProgramAndTheHourCheckRefuses) {
  const std::string folder = make_scratch_folder("e2e");
  const std::string probe = folder + "\\marker probe.exe";
  ASSERT_TRUE(CopyFileA((executable_folder() + "launch_probe.exe").c_str(), probe.c_str(), FALSE));
  ASSERT_TRUE(ascii(probe)) << "typed key by key: " << probe;

  ProgramUnderTest program(executable_folder() + "..\\kestrune.exe");
  ASSERT_TRUE(program.started());
  const HWND main = program.window("Kestrune V1.0");
  ASSERT_TRUE(main);
  program.wait_idle();
  Sleep(500);

  const HWND chooser = open_program_window(program, main);
  ASSERT_TRUE(chooser) << "the run kind was not chosen; nothing is added";
  ASSERT_TRUE(choose_program(program, chooser, probe)) << "the typed path was not accepted";

  // A few seconds ahead, today.
  const DateTime target = now() + 6.0 / 86400;
  if (day_of(target) != day_of(now())) GTEST_SKIP() << "too close to midnight";
  add_task_at(main, hour_of(target), minute_of(target), second_of(target));
  EXPECT_FALSE(program.window("时 不存在", 0));
  ASSERT_TRUE(wait_for_file(probe + ".ran", DRIVER_WAIT_MS))
      << "the task did not start its program";
  const std::string report = read_file(probe + ".ran");
  EXPECT_EQ(report.rfind("\"" + probe + "\"\n", 0), 0u) << report;

  // Hour 24: the box comes and the list stays as it was.
  Sleep(1200);
  const std::vector<COLORREF> list_before = screen_pixels(main, TASK_LIST_AREA);
  type_into(main, HOUR_EDIT, "24");
  click_at(main, ADD_TASK_BUTTON);
  const HWND box = program.window("时 不存在");
  ASSERT_TRUE(box) << "no hour message";
  Sleep(600);
  RECT box_rect{};
  GetWindowRect(box, &box_rect);
  const std::vector<COLORREF> under_box = screen_pixels(main, TASK_LIST_AREA, box_rect);
  EXPECT_LT(std::count(under_box.begin(), under_box.end(), 0u),
            static_cast<long>(under_box.size()))
      << "the box hides the whole list";
  EXPECT_EQ(changed_pixels(list_before, under_box), 0);
  press(VK_RETURN);
  EXPECT_TRUE(program.gone(box));
  // The place under the box is painted again once the box has gone.
  int changed = 0;
  for (DWORD start = GetTickCount(); GetTickCount() - start < DRIVER_WAIT_MS; Sleep(200)) {
    changed = changed_pixels(list_before, screen_pixels(main, TASK_LIST_AREA));
    if (changed == 0) break;
  }
  EXPECT_EQ(changed, 0);

  // Closing the window ends the program normally.
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.wait_exit(), 0u);
}
