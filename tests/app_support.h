// What the application's tests share: the globals built with a recording
// power seam, the start window made for real, recorded message boxes and
// open-file dialogs, and clicks sent to the windows.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "tests/test_support.h"
#include "toolkit/core/element.h"

// One message box as the application asked for it.
struct BoxRequest {
  HWND owner = nullptr;
  std::string text;
  int buttons = 0;
  std::string title;
  int icon = 0;
  friend bool operator==(const BoxRequest&, const BoxRequest&) = default;
};
void PrintTo(const BoxRequest& box, std::ostream* out);

// Recorded requests to the system: "exit_windows 1", "run C:\x.exe".
std::vector<std::string>& system_requests();
// A power seam that records every request there and never reaches the
// system; `end` runs for the end of the program (null: the start window goes).
// Its clock reads test_clock(), or the real one when that holds nothing.
SystemActions recording_actions(void (*end)() = nullptr);
// The time the recording seam's clock reads; AppTest empties it at the end.
std::optional<DateTime>& test_clock();


// A left click at a client point of the window, as the mouse sends it.
void click(HWND hwnd, int x, int y);
void double_click(HWND hwnd, int x, int y);
// A click in the middle of an element of the window.
void click(HWND hwnd, Element& element);

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  AppGlobals& g() { return app(); }
  HWND start() const;

  void press_add() { click(start(), g().add_task_button); }
  // The time edits and the remark, as typed.
  void set_time(const char* hour, const char* minute, const char* second);
  // A task for today at that time, through the add button.
  void add_at(const char* hour, const char* minute, const char* second, const char* remark = "");

  // The boxes asked for, and what the next ones answer (0 when none is queued).
  std::vector<BoxRequest> boxes;
  std::vector<int> box_answers;
  // Runs while a box is up (inside add_task or the program window's OK).
  std::function<void()> while_box_up;

  // Answers of the recorded open-file dialog: a path, or empty for cancel.
  std::vector<std::string> dialog_answers;
  int dialogs_shown = 0;

 private:
  static int record_box(HWND owner, const Text& text, int buttons, const Text& title, int icon);
  static BOOL WINAPI record_dialog(LPOPENFILENAMEA ofn);
  static AppTest* current_;
};

// The cell texts of a task list row.
std::vector<std::string> row_cells(ReportList& list, int row);
// Whether the picture shows the image of those PNG bytes (size and pixels).
bool shows_image(PictureBox& picture, const ByteSet& png);
// A copy of the probe program at `path`, with its folders.
bool place_probe(const std::string& path);
