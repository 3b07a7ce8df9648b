/*
 * Turns what happens to a skinned test window into lines and message lists that a test can
 * compare. A message sent to an InputWindow passes through its SkinWindow, whose hooks, callbacks
 * and InputProbe elements add lines to input_log(), while previous_procedure() and
 * on_message_hook() keep raw message numbers. RECORDING_INPUT stands in for system loops and input
 * state, answering from recorded_input(). These stores are function-local statics that outlive a
 * test, so InputTest::SetUp() resets them and the InputWindow constructor empties the logs again
 * once the window is up. They have no lock: messages must be handled on the test's own thread.
 */
#include "tests/core_input_support.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "toolkit/core/startup.h"

namespace {

constexpr const char* INPUT_WINDOW_CLASS = "KestruneInputProbe";

// The procedure the toolkit's subclassing finds: it logs and defers to the system.
LRESULT CALLBACK previous_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Logged before the default handling, so a message that DefWindowProcA sends in turn is listed
  // after the one that caused it.
  previous_messages().push_back(message);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void register_input_class() {
  // The initialiser runs once per process, because a second RegisterClassA with the same name
  // fails. A failed first call is not retried; CreateWindowExA in the InputWindow constructor then
  // returns null.
  static const bool registered = [] {
    WNDCLASSA window_class{};
    // Without CS_DBLCLKS the system sends a second WM_LBUTTONDOWN where the tests need
    // WM_LBUTTONDBLCLK.
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = previous_procedure;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.lpszClassName = INPUT_WINDOW_CLASS;
    return RegisterClassA(&window_class) != 0;
  }();
  (void)registered;
}

void log_line(const std::string& line) { input_log().push_back(line); }

// Callback lines put the event first ("enter A") and probe lines put the name first ("A ldown"),
// so log_entries() can tell the two sources apart by prefix.
void log_element(const char* what, Element* element, int id) {
  log_line(std::string(what) + " " + element_name(element, id));
}

void on_enter(HWND, int id, Element* e, ElementType) { log_element("enter", e, id); }
void on_leave(HWND, int id, Element* e, ElementType) { log_element("leave", e, id); }
void on_left_down(HWND, int id, Element* e, ElementType) { log_element("left_down", e, id); }
void on_left_up(HWND, int id, Element* e, ElementType) { log_element("left_up", e, id); }
void on_activate(HWND, int id, Element* e, ElementType) { log_element("activate", e, id); }
void on_double_click(HWND, int id, Element* e, ElementType) { log_element("double_click", e, id); }
void on_right_down(HWND, int id, Element* e, ElementType) { log_element("right_down", e, id); }
void on_right_up(HWND, int id, Element* e, ElementType) { log_element("right_up", e, id); }
void on_focus_gained(HWND, int id, Element* e, ElementType) { log_element("focus_gained", e, id); }
void on_focus_lost(HWND, int id, Element* e, ElementType) { log_element("focus_lost", e, id); }

void on_resize(HWND, int width, int height) {
  log_line("resize " + std::to_string(width) + " " + std::to_string(height));
}

LRESULT on_message_hook(HWND, UINT message, WPARAM wparam, LPARAM) {
  hooked_messages().push_back(message);
  if (message == WM_SYSCOMMAND) {
    char line[32];
    // The text takes 16 characters, four hex digits and the terminator, 21 of the 32 bytes. A
    // wparam of 0xF012 gives "hook syscommand F012"; the mask keeps the number at four digits.
    std::snprintf(line, sizeof line, "hook syscommand %04X", static_cast<unsigned>(wparam & 0xFFFF));
    log_line(line);
  }
  return -1;
}

LRESULT on_key_down_hook(HWND, int id, WPARAM key, LPARAM) {
  log_line("key_down_hook " + std::to_string(id) + " " + std::to_string(key));
  // With the default answer, key 0 and result -1, each key gets -1. After a test sets {VK_TAB, 0},
  // Tab gets 0 and the other keys still get -1.
  return key == key_down_answer().key ? key_down_answer().result : -1;
}

LRESULT on_key_up_hook(HWND, int id, WPARAM key, LPARAM) {
  log_line("key_up_hook " + std::to_string(id) + " " + std::to_string(key));
  return -1;
}

LRESULT on_char_hook(HWND, int id, WPARAM character, LPARAM) {
  log_line("char_hook " + std::to_string(id) + " " + std::to_string(character));
  return -1;
}

// ---- Recording input -----------------------------------------------------------------------

bool recorded_button_down() { return recorded_input().button_down; }
// The system's own move loop would hold the test until the mouse button is released; this one logs
// and returns at once. The same goes for the size loop and the menu below.
void recorded_move_loop(HWND) { log_line("sys move"); }
void recorded_size_loop(HWND, int side) { log_line("sys size " + std::to_string(side)); }
void recorded_popup_menu(HWND, HMENU, int x, int y) {
  recorded_input().menu_at = {x, y};
  // Read during the call, because the foreground window may have changed by the time the test
  // looks at it.
  recorded_input().foreground_at_menu = GetForegroundWindow();
  log_line("sys menu");
}
BOOL recorded_track_mouse(HWND, DWORD) {
  log_line("sys track");
  return TRUE;
}
bool recorded_work_area(RECT* area) {
  // On failure `area` is left unwritten, so the caller must have a value of its own to fall back
  // on.
  if (!recorded_input().work_area_readable) return false;
  *area = recorded_input().work_area;
  return true;
}

// Null means "not a mouse message" and sends InputProbe::on_message() on to its second switch.
const char* mouse_name(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE: return "move";
    case WM_LBUTTONDOWN: return "ldown";
    case WM_LBUTTONUP: return "lup";
    case WM_LBUTTONDBLCLK: return "dblclk";
    case WM_RBUTTONDOWN: return "rdown";
    case WM_RBUTTONUP: return "rup";
    case WM_MOUSEWHEEL: return "wheel";
    default: return nullptr;
  }
}

}  // namespace

// The initialisers are positional and must follow the member order of WindowInputSystem. The
// extern declaration in the header gives this const object external linkage; without it each
// source file would look for its own.
const WindowInputSystem RECORDING_INPUT{recorded_button_down, recorded_move_loop,
                                        recorded_size_loop,   recorded_popup_menu,
                                        recorded_track_mouse, recorded_work_area};

std::vector<std::string>& input_log() {
  static std::vector<std::string> log;
  return log;
}

std::vector<std::string> take_log() {
  std::vector<std::string> taken;
  // Swapping with an empty vector hands over the lines and empties the log in one step, without
  // copying strings.
  taken.swap(input_log());
  return taken;
}

// Matches at position 0 alone: "enter" finds "enter A" but not "A enter". An empty prefix returns
// the whole log, and a probe name needs its trailing space, since "A" also matches "AB ldown".
std::vector<std::string> log_entries(const std::string& prefix) {
  std::vector<std::string> result;
  for (const std::string& line : input_log())
    if (line.rfind(prefix, 0) == 0) result.push_back(line);
  return result;
}

std::vector<UINT>& previous_messages() {
  static std::vector<UINT> messages;
  return messages;
}

std::vector<UINT>& hooked_messages() {
  static std::vector<UINT> messages;
  return messages;
}

bool saw(const std::vector<UINT>& messages, UINT message) {
  return std::find(messages.begin(), messages.end(), message) != messages.end();
}

RecordedInput& recorded_input() {
  static RecordedInput input;
  return input;
}

KeyHookAnswer& key_down_answer() {
  static KeyHookAnswer answer;
  return answer;
}

std::string element_name(Element* element, int id) {
  // The cast gives null for a null element as well as for one that is not a probe; both are then
  // logged by id, such as "#7".
  if (const auto* probe = dynamic_cast<InputProbe*>(element)) return probe->name();
  return "#" + std::to_string(id);
}

// ---- InputProbe ------------------------------------------------------------------------------

int InputProbe::create(HWND hwnd, float x, float y, float width, float height, int focusable,
                       ElementType type, int visible) {
  element_create(hwnd, {x, y, width, height}, type, visible, focusable);
  return element_id();
}

LRESULT InputProbe::on_message(HWND, UINT message, WPARAM wparam, LPARAM lparam,
                               int window_index, int position, RedrawMode mode) {
  // Stored ahead of the early return for chained paints, so these two fields also reflect a paint
  // that leaves no line in the log.
  last_lparam = lparam;
  last_mode = mode;
  std::string line = name_ + " ";
  if (const char* mouse = mouse_name(message)) {
    line += mouse;
    // The mark travels in wparam for mouse messages, but in lparam for the forwarded WM_CHAR
    // further down.
    if (wparam == DOUBLE_CLICK_MARK) line += " mark";
  } else {
    switch (message) {
      case WM_PAINT:
        if (mode == RedrawMode::Chained) return 0;
        line += "paint " + std::to_string(lparam);
        if (lparam == PAINT_FOCUS_LOST) {
          const SkinWindow* window = window_object(window_index);
          // Sampled during the paint itself, since the focused position can change right after it.
          // A window index that yields no object counts as false.
          focus_lost_paints_while_focused.push_back(window &&
                                                    window->focused_position() == position);
        }
        break;
      case ACTIVATE_MESSAGE: line += "activate"; break;
      case CTRL_TAB_MESSAGE: line += "ctrltab"; break;
      case WM_KEYDOWN: line += "keydown " + std::to_string(wparam); break;
      case WM_KEYUP: line += "keyup " + std::to_string(wparam); break;
      case WM_CHAR:
        line += "char " + std::to_string(wparam);
        if (lparam == FORWARDED_KEY_MARK) line += " mark";
        break;
      case WM_DESTROY: line += "destroy"; break;
      case ELEMENT_SHOWN_MESSAGE: line += "shown"; break;
      case ELEMENT_HIDDEN_MESSAGE: line += "hidden"; break;
      // Unforeseen messages are logged by number, so they break an exact log comparison instead of
      // passing unnoticed.
      default: line += "message " + std::to_string(message); break;
    }
  }
  log_line(line);
  return 0;
}

// ---- In front -----------------------------------------------------------------------------------

namespace {

std::string describe_window(HWND hwnd) {
  if (!hwnd) return "none";
  char class_name[64] = {};
  char title[64] = {};
  GetClassNameA(hwnd, class_name, sizeof class_name);
  GetWindowTextA(hwnd, title, sizeof title);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  char line[256];
  // The temporary string behind c_str() lives until the end of this full expression, so it is
  // still valid while snprintf reads it. Class and title are cut to 63 characters each, which
  // keeps the line within 256 bytes.
  std::snprintf(line, sizeof line, "%p (class \"%s\", title \"%s\", %s)",
                static_cast<void*>(hwnd), class_name, title,
                process == GetCurrentProcessId() ? "this process"
                                                 : ("process " + std::to_string(process)).c_str());
  return line;
}

}  // namespace

testing::AssertionResult in_front(HWND hwnd) {
  // All three are read before anything is described, so the failure text reports the same handles
  // that were compared. The foreground window is system-wide; the active and focus windows belong
  // to the calling thread.
  const HWND foreground = GetForegroundWindow();
  const HWND active = GetActiveWindow();
  const HWND focus = GetFocus();
  if (foreground == hwnd && active == hwnd && focus == hwnd) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "window " << describe_window(hwnd) << " is not in front; foreground "
         << describe_window(foreground) << ", active " << describe_window(active) << ", focus "
         << describe_window(focus);
}

// ---- InputWindow -----------------------------------------------------------------------------

WindowAttachOptions InputWindow::no_caption() {
  WindowAttachOptions options;
  options.caption_flags = 0;
  options.theme_colour = RGB(40, 80, 120);
  return options;
}

InputWindow::InputWindow(WindowAttachOptions options, int width, int height, DWORD style) {
  register_input_class();
  hwnd_ = CreateWindowExA(0, INPUT_WINDOW_CLASS, "input", style, 100, 100, width, height, nullptr,
                          nullptr, GetModuleHandleA(nullptr), nullptr);
  // Attached after creation, so the subclassing finds previous_procedure() in place and the
  // creation messages do not pass through the skin.
  skin.window_attach(hwnd_, options);
  skin.window_set_message_hook(on_message_hook);
  skin.window_set_resize_callback(on_resize);
  skin.window_set_mouse_enter_callback(on_enter);
  skin.window_set_mouse_leave_callback(on_leave);
  skin.window_set_left_down_callback(on_left_down);
  skin.window_set_left_up_callback(on_left_up);
  skin.window_set_activate_callback(on_activate);
  skin.window_set_double_click_callback(on_double_click);
  skin.window_set_right_down_callback(on_right_down);
  skin.window_set_right_up_callback(on_right_up);
  skin.window_set_key_down_hook(on_key_down_hook);
  skin.window_set_key_up_hook(on_key_up_hook);
  skin.window_set_char_hook(on_char_hook);
  skin.window_set_focus_gained_callback(on_focus_gained);
  skin.window_set_focus_lost_callback(on_focus_lost);
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
  SetFocus(hwnd_);
  // Handles the messages queued by showing the window to the system as active, so they fall before
  // the logs are cleared and not into the case.
  pump();
  // Every case counts activation and focus messages from here: a window of
  // another process that takes them would show as a wrong log much later.
  EXPECT_TRUE(in_front(hwnd_)) << "the new test window is not in front before the case";
  input_log().clear();
  previous_messages().clear();
  hooked_messages().clear();
}

InputWindow::~InputWindow() {
  // A test may already have destroyed the window. The `skin` member is destroyed after this body,
  // so it still exists while DestroyWindow sends its messages.
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void InputWindow::pump() const {
  MSG message;
  // The null window handle takes messages for each window of this thread, other_window() included.
  // Characters that TranslateMessage posts are picked up by the same loop.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The window is created without WS_VISIBLE and is not tracked here: destroying it is up to the
// caller.
HWND other_window() {
  return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr);
}

// ---- HeldKeys ------------------------------------------------------------------------------------

HeldKeys::HeldKeys(std::initializer_list<int> keys) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  // The high bit, 0x80, marks a key as down. Starting from the current state leaves the keys not
  // listed as they were.
  for (const int key : keys) state[key] = 0x80;
  SetKeyboardState(state);
}

HeldKeys::~HeldKeys() {
  // Releases all 256 keys instead of restoring the earlier state, so an inner HeldKeys also ends
  // the keys of an enclosing one.
  BYTE state[256] = {};
  SetKeyboardState(state);
}

// ---- InputTest ------------------------------------------------------------------------------------

void InputTest::SetUp() {
  set_window_input(&RECORDING_INPUT);
  // Fresh values replace whatever the previous test left in these statics.
  recorded_input() = RecordedInput{};
  key_down_answer() = KeyHookAnswer{};
  BYTE state[256] = {};
  SetKeyboardState(state);
  // InputWindow opens at (100, 100), so a cursor at (1, 1) lies outside it and causes no mouse
  // messages of its own.
  SetCursorPos(1, 1);
  input_log().clear();
  previous_messages().clear();
  hooked_messages().clear();
}

void InputTest::TearDown() { set_window_input(nullptr); }
