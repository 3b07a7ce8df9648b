// Drives the real kestrune.exe from another process with real input
// (SendInput): the end-to-end test and the pictures of the docs use it.
// Only run tasks are ever added: a shut-down, log-off or restart task would
// end the Wine session.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

inline constexpr DWORD DRIVER_WAIT_MS = 20000;

class ProgramUnderTest {
 public:
  explicit ProgramUnderTest(const std::string& exe_path);
  ProgramUnderTest(const ProgramUnderTest&) = delete;
  ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;
  // Ends a program still running.
  ~ProgramUnderTest();

  bool started() const { return started_; }
  // The program's visible top-level window with that title, waited for.
  HWND window(const char* title, DWORD wait_ms = DRIVER_WAIT_MS) const;
  // Waits until the window has gone; false when it stays.
  bool gone(HWND hwnd) const;
  // Waits for the end; the exit code, or 99 when it does not end.
  DWORD wait_exit() const;
  void wait_idle() const;

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

// Real input at a client point of a window.
void click_at(HWND hwnd, POINT point);
void press(WORD virtual_key);
// ASCII text, key by key, with Shift where the layout wants it.
void type_text(const std::string& text);
// A click into an edit, its text selected and deleted, the new one typed.
void type_into(HWND hwnd, POINT edit, const std::string& text);

// Places in the main window and the program window (client coordinates).
inline constexpr POINT RUN_OPTION{412, 55};
inline constexpr POINT CHOOSE_PROGRAM_BUTTON{460, 100};
inline constexpr POINT CHOOSE_DATE_BUTTON{190, 100};
inline constexpr POINT HOUR_EDIT{262, 100};
inline constexpr POINT MINUTE_EDIT{312, 100};
inline constexpr POINT SECOND_EDIT{367, 100};
inline constexpr POINT REMARK_EDIT{260, 140};
inline constexpr POINT ADD_TASK_BUTTON{470, 140};
inline constexpr RECT TASK_LIST_AREA{10, 170, 535, 320};
inline constexpr POINT PROGRAM_PATH_EDIT{215, 62};
inline constexpr POINT PROGRAM_OK_BUTTON{200, 115};

// "运行", then its program button: the program window, which opens only for
// the run kind, or null. Nothing may be added when it is null.
HWND open_program_window(const ProgramUnderTest& program, HWND main);
// Types the path into the open program window and presses its OK; true once
// the window has taken it and gone.
bool choose_program(const ProgramUnderTest& program, HWND chooser, const std::string& path);
// Types the time and the remark, then presses the add button.
void add_task_at(HWND main, int hour, int minute, int second, const std::string& remark = "");

// The pixels of a client rectangle as the screen shows them, every third in
// each direction; those under `cover` (screen coordinates) read as 0.
std::vector<COLORREF> screen_pixels(HWND hwnd, const RECT& rect, const RECT& cover = {});
// Pixels that differ where neither reads 0.
int changed_pixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b);
