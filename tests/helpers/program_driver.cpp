/*
 * Runs a program as its own process and works it from outside with synthetic mouse and keyboard
 * input. Windows are found by polling for their title, and results are read from the screen or the
 * exit code. Input goes to whatever is under the pointer or has the focus, so a click must come
 * before typing, and the pauses give the program time to react.
 */
#include "tests/helpers/program_driver.h"

namespace {

void send(INPUT input) { SendInput(1, &input, sizeof input); }

void key(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  send(input);
}

}  // namespace

ProgramUnderTest::ProgramUnderTest(const std::string& exe_path) {
  // Quoted so that a path with spaces stays one argument.
  std::string command = "\"" + exe_path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process_) != 0;
}

ProgramUnderTest::~ProgramUnderTest() {
  if (!started_) return;
  // A zero wait only asks whether the process still runs; one that has ended keeps its own exit
  // code.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
    TerminateProcess(process_.hProcess, 99);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

HWND ProgramUnderTest::window(const char* title, DWORD wait_ms) const {
  const DWORD start = GetTickCount();
  // Looks once even when wait_ms is 0, as choose_program() relies on. Windows of other processes
  // with the same title are passed over.
  do {
    for (HWND hwnd = FindWindowA(nullptr, title); hwnd;
         hwnd = FindWindowExA(nullptr, hwnd, nullptr, title)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(hwnd, &owner);
      if (owner == process_.dwProcessId && IsWindowVisible(hwnd)) return hwnd;
    }
    Sleep(50);
  } while (GetTickCount() - start < wait_ms);
  return nullptr;
}

bool ProgramUnderTest::gone(HWND hwnd) const {
  const DWORD start = GetTickCount();
  while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
    if (GetTickCount() - start > DRIVER_WAIT_MS) return false;
    Sleep(50);
  }
  return true;
}

// 99 also stands for a process that did not end in time.
DWORD ProgramUnderTest::wait_exit() const {
  if (WaitForSingleObject(process_.hProcess, DRIVER_WAIT_MS) != WAIT_OBJECT_0) return 99;
  DWORD code = 99;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

void ProgramUnderTest::wait_idle() const { WaitForInputIdle(process_.hProcess, DRIVER_WAIT_MS); }

void click_at(HWND hwnd, POINT point) {
  ClientToScreen(hwnd, &point);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute mouse input spans 0 to 65535 across the primary screen: on one 1024 wide, x 512
  // becomes 512 * 65535 / 1023 = 32799.
  input.mi.dx = point.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = point.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  send(input);
  Sleep(60);
  input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  send(input);
  Sleep(40);
  input.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  send(input);
  Sleep(150);
}

void press(WORD vk) {
  key(vk, false);
  key(vk, true);
  Sleep(30);
}

void type_text(const std::string& text) {
  for (char c : text) {
    const SHORT scan = VkKeyScanA(c);
    // The low byte is the key, and bit 0 of the high byte says whether Shift is needed.
    const bool shift = (scan >> 8) & 1;
    if (shift) key(VK_SHIFT, false);
    press(static_cast<WORD>(scan & 0xFF));
    if (shift) key(VK_SHIFT, true);
  }
  Sleep(100);
}

void type_into(HWND hwnd, POINT edit, const std::string& text) {
  click_at(hwnd, edit);
  key(VK_CONTROL, false);
  // Ctrl+A and Delete empty the field first, so an empty text leaves it empty.
  press('A');
  key(VK_CONTROL, true);
  press(VK_DELETE);
  type_text(text);
}

HWND open_program_window(const ProgramUnderTest& program, HWND main) {
  click_at(main, RUN_OPTION);
  click_at(main, CHOOSE_PROGRAM_BUTTON);
  const HWND chooser = program.window("选择程序", 10000);
  if (chooser) Sleep(300);
  return chooser;
}

bool choose_program(const ProgramUnderTest& program, HWND chooser, const std::string& path) {
  type_into(chooser, PROGRAM_PATH_EDIT, path);
  click_at(chooser, PROGRAM_OK_BUTTON);
  // The message box is looked for only after the chooser has gone.
  return program.gone(chooser) && !program.window("文件不存在", 0);
}

void add_task_at(HWND main, int hour, int minute, int second, const std::string& remark) {
  type_into(main, HOUR_EDIT, std::to_string(hour));
  type_into(main, MINUTE_EDIT, std::to_string(minute));
  type_into(main, SECOND_EDIT, std::to_string(second));
  type_into(main, REMARK_EDIT, remark);
  click_at(main, ADD_TASK_BUTTON);
}

// Samples every third pixel each way, so 30 by 30 gives 100 values. rect is in client coordinates,
// cover in screen coordinates; covered points are stored as 0.
std::vector<COLORREF> screen_pixels(HWND hwnd, const RECT& rect, const RECT& cover) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(nullptr);
  for (int y = rect.top; y < rect.bottom; y += 3) {
    for (int x = rect.left; x < rect.right; x += 3) {
      const POINT p{origin.x + x, origin.y + y};
      pixels.push_back(PtInRect(&cover, p) ? 0 : GetPixel(dc, p.x, p.y));
    }
  }
  ReleaseDC(nullptr, dc);
  return pixels;
}

// Compares by index, so both samples must come from the same rect. A 0 on either side is skipped,
// which leaves out covered points and pure black.
int changed_pixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
  int changed = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    changed += a[i] != b[i] && a[i] != 0 && b[i] != 0;
  return changed;
}
