// What the mouse and keyboard tests share: a skinned window of a class whose
// own procedure logs what reaches it, probe elements, every callback and hook
// set to log, and recording stand-ins for the system's nested loops.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/element.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_mouse.h"

// One readable line per event, in order: "A ldown", "activate A", "sys move".
std::vector<std::string>& input_log();
// The log so far, which is then emptied.
std::vector<std::string> take_log();
// The entries that start with `prefix`.
std::vector<std::string> log_entries(const std::string& prefix);

// The messages the window's previous procedure and its message hook saw.
std::vector<UINT>& previous_messages();
std::vector<UINT>& hooked_messages();
bool saw(const std::vector<UINT>& messages, UINT message);

// Logs what it receives as "<name> <what>"; chained paints are not logged.
class InputProbe : public Element {
 public:
  explicit InputProbe(std::string name) : name_(std::move(name)) {}

  int create(HWND hwnd, float x, float y, float width, float height, int focusable = 1,
             ElementType type = ELEMENT_PUSH_BUTTON, int visible = 1);
  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  const std::string& name() const { return name_; }
  // Whether the window had this probe as its focused element at each paint
  // with the focus-lost cause.
  std::vector<bool> focus_lost_paints_while_focused;
  LPARAM last_lparam = 0;
  RedrawMode last_mode = RedrawMode::Chained;

 private:
  std::string name_;
};

// The name a callback logs for an element: a probe's own, else "#<id>".
std::string element_name(Element* element, int id);

// Stand-ins for the system's loops and input state.
struct RecordedInput {
  bool button_down = false;
  bool work_area_readable = true;
  RECT work_area{0, 0, 1280, 1000};
  POINT menu_at{};
  HWND foreground_at_menu = nullptr;
};
RecordedInput& recorded_input();
extern const WindowInputSystem RECORDING_INPUT;

// What the key hooks answer (-1: not handled) and which key they take.
struct KeyHookAnswer {
  WPARAM key = 0;
  LRESULT result = -1;
};
KeyHookAnswer& key_down_answer();

// Whether `hwnd` is the foreground, active and focus window; if not, which
// windows are.
testing::AssertionResult in_front(HWND hwnd);

// A skinned WS_POPUP window at (100, 100) of the test class (CS_DBLCLKS),
// with every callback and hook of its SkinWindow logging, made the
// foreground, active and focus window: a test fails here, and says why, when
// it is not. Hidden unless asked.
class InputWindow {
 public:
  explicit InputWindow(WindowAttachOptions options = no_caption(), int width = 300,
                       int height = 200, DWORD style = WS_POPUP);
  InputWindow(const InputWindow&) = delete;
  InputWindow& operator=(const InputWindow&) = delete;
  ~InputWindow();

  static WindowAttachOptions no_caption();

  HWND hwnd() const { return hwnd_; }
  int index() const { return skin.window_index(); }
  LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return SendMessageA(hwnd_, message, wparam, lparam);
  }
  LRESULT mouse(UINT message, int x, int y, WPARAM wparam = 0) const {
    return send(message, wparam, MAKELPARAM(x, y));
  }
  void click(int x, int y) const {
    mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    mouse(WM_LBUTTONUP, x, y);
  }
  // Takes every message queued for the window.
  void pump() const;

  SkinWindow skin;

 private:
  HWND hwnd_ = nullptr;
};

// A hidden top-level window of no interest, to take the focus, the
// activation or the capture away.
HWND other_window();

// Holds Shift, Ctrl and Alt in the thread's keyboard state; all up again at the end.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys);
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;
  ~HeldKeys();
};

// Every test: recording input in place, the real cursor parked far from the
// windows, the logs empty.
class InputTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
