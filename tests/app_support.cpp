/*
 * Stands in for the system calls, message boxes and open-file dialog that the application uses,
 * recording what was asked and answering from queues in the running test. SetUp publishes the
 * fixture in a static pointer, builds the globals over the recording actions and opens the start
 * window; TearDown takes these down in the reverse direction. The box and dialog hooks are plain
 * functions without a context argument, so they reach the test through that pointer, which holds
 * between SetUp and TearDown. Clicks are sent, not posted, so their handlers have run by the time
 * a helper returns.
 */
#include "tests/app_support.h"

#include <ostream>

#include "app/main_window.h"
#include "host/message_loop.h"
#include "host/window_unit.h"
#include "tests/test_support.h"
#include "toolkit/core/image.h"

namespace {

// The token is an arbitrary number, not a kernel handle, so it may go to the other fakes here but
// not to a real API.
BOOL WINAPI fake_open_process_token(HANDLE, DWORD, PHANDLE token) {
  *token = reinterpret_cast<HANDLE>(0x4A4A);
  return TRUE;
}
BOOL WINAPI fake_lookup_privilege_value(LPCSTR, LPCSTR, PLUID luid) {
  *luid = {};
  return TRUE;
}
BOOL WINAPI fake_adjust_token_privileges(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD,
                                         PTOKEN_PRIVILEGES, PDWORD) {
  return TRUE;
}
BOOL WINAPI fake_close_handle(HANDLE) { return TRUE; }
// Never the real ExitWindowsEx: under Wine it ends the session.
BOOL WINAPI fake_exit_windows_ex(UINT flags, DWORD) {
  system_requests().push_back("exit_windows " + std::to_string(flags));
  return TRUE;
}
bool fake_run_program(const Text& path) {
  system_requests().push_back("run " + path.str());
  return true;
}
void end_program() { destroy_window_unit(WindowUnit::Start); }
// The clock is read at every call, so a test can move the time while the application runs.
DateTime fake_now() { return test_clock().value_or(now()); }

LPARAM point(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

void PrintTo(const BoxRequest& box, std::ostream* out) {
  *out << "{" << box.owner << ", \"" << box.text << "\", " << box.buttons << ", \"" << box.title
       << "\", " << box.icon << "}";
}

std::vector<std::string>& system_requests() {
  // Built at the first call and kept for the whole process, so entries outlive a test; SetUp
  // clears them.
  static std::vector<std::string> requests;
  return requests;
}

std::optional<DateTime>& test_clock() {
  static std::optional<DateTime> clock;
  return clock;
}

SystemActions recording_actions(void (*end)()) {
  // Filled by position, so the order here has to follow the fields of SystemActions.
  return SystemActions{fake_open_process_token, fake_lookup_privilege_value,
                       fake_adjust_token_privileges, fake_close_handle,
                       fake_exit_windows_ex, fake_run_program, end ? end : end_program,
                       fake_now};
}

AppTest* AppTest::current_ = nullptr;

// The pointer comes first because the two hooks dereference it without a check, and a box could be
// asked for while the window is being made.
void AppTest::SetUp() {
  current_ = this;
  system_requests().clear();
  construct_globals(recording_actions());
  bind_application_events();
  set_app_message_box(record_box);
  set_open_file_dialog_call(record_dialog);
  // A fatal failure here skips the test body, but TearDown still runs and has to cope with a
  // window that was not created.
  ASSERT_TRUE(create_window_unit(WindowUnit::Start));
}

void AppTest::TearDown() {
  set_open_file_dialog_call(nullptr);
  set_app_message_box(nullptr);
  // Windows go while the globals still exist, since their handlers may use them; a unit without a
  // window gives null and is passed over.
  for (WindowUnit unit : ALL_WINDOW_UNITS)
    if (HWND hwnd = unit_window_handle(unit)) DestroyWindow(hwnd);
  run_message_loop();
  destroy_globals();
  test_clock().reset();
  current_ = nullptr;
}

HWND AppTest::start() const { return unit_window_handle(WindowUnit::Start); }

void click(HWND hwnd, int x, int y) {
  // The move comes before the press, as with a real mouse, so hover state is already set when the
  // button goes down.
  SendMessageA(hwnd, WM_MOUSEMOVE, 0, point(x, y));
  SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, point(x, y));
  SendMessageA(hwnd, WM_LBUTTONUP, 0, point(x, y));
}

void double_click(HWND hwnd, int x, int y) {
  // Windows reports a double click as down, up, double-click, up: the second press arrives as
  // WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN.
  click(hwnd, x, y);
  SendMessageA(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, point(x, y));
  SendMessageA(hwnd, WM_LBUTTONUP, 0, point(x, y));
}

void click(HWND hwnd, Element& element) {
  const RectF b = element.element_bounds();
  // Fractions are cut off: x 10 and width 25 give 22.
  click(hwnd, static_cast<int>(b.x + b.width / 2), static_cast<int>(b.y + b.height / 2));
}

void AppTest::set_time(const char* hour, const char* minute, const char* second) {
  g().hour_edit.edit_box_text(Text(hour));
  g().minute_edit.edit_box_text(Text(minute));
  g().second_edit.edit_box_text(Text(second));
}

void AppTest::add_at(const char* hour, const char* minute, const char* second,
                     const char* remark) {
  set_time(hour, minute, second);
  g().remark_edit.edit_box_text(Text(remark));
  press_add();
}

int AppTest::record_box(HWND owner, const Text& text, int buttons, const Text& title, int icon) {
  AppTest& test = *current_;
  test.boxes.push_back({owner, text.str(), buttons, title.str(), icon});
  // Runs after the box is recorded and before an answer is taken, so the callback can inspect the
  // box and still queue its answer.
  if (test.while_box_up) test.while_box_up();
  if (test.box_answers.empty()) return 0;
  const int answer = test.box_answers.front();
  test.box_answers.erase(test.box_answers.begin());
  return answer;
}

BOOL WINAPI AppTest::record_dialog(LPOPENFILENAMEA ofn) {
  AppTest& test = *current_;
  ++test.dialogs_shown;
  if (test.dialog_answers.empty()) return FALSE;
  const std::string answer = test.dialog_answers.front();
  test.dialog_answers.erase(test.dialog_answers.begin());
  // An empty entry is used up as one cancel, while an empty queue cancels every dialog.
  if (answer.empty()) return FALSE;
  // Copies at most nMaxFile - 1 characters and a terminator, so a longer path is cut to fit the
  // caller's buffer.
  lstrcpynA(ofn->lpstrFile, answer.c_str(), static_cast<int>(ofn->nMaxFile));
  return TRUE;
}

std::vector<std::string> row_cells(ReportList& list, int row) {
  std::vector<std::string> cells;
  // Columns count from 1, and the last one is included.
  for (int column = 1; column <= list.report_list_column_count(); ++column)
    cells.push_back(list.report_list_cell_text(row, column).str());
  return cells;
}

bool shows_image(PictureBox& picture, const ByteSet& png) {
  Image expected;
  if (!expected.image_load_from_bytes(png)) return false;
  Image& shown = picture.image();
  if (shown.image_width() != expected.image_width() ||
      shown.image_height() != expected.image_height()) {
    return false;
  }
  // Compares seven points on the diagonal: an 80 x 40 image is sampled at (10, 5), (20, 10) and so
  // on to (70, 35).
  for (int i = 1; i < 8; ++i) {
    const int x = expected.image_width() * i / 8;
    const int y = expected.image_height() * i / 8;
    if (shown.image_get_pixel(x, y) != expected.image_get_pixel(x, y)) return false;
  }
  return true;
}

bool place_probe(const std::string& path) {
  // The search starts behind the drive root, so "C:\a\b\x.exe" creates "C:\a" and then "C:\a\b". A
  // folder that exists already makes the call fail harmlessly; the copy decides the result.
  for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  return CopyFileA((executable_folder() + "launch_probe.exe").c_str(), path.c_str(), FALSE) != 0;
}
