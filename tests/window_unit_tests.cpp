// The host's declared windows on real windows: their styles, events and
// components, modal opening, the deferred destruction and the end of the loop.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/message_loop.h"
#include "tests/test_support.h"
#include "host/window_unit.h"
#include "toolkit/core/element.h"
#include "toolkit/core/skin_window.h"

namespace {

// What the bound handlers do and saw; each test sets its own.
struct HandlerLog {
  std::vector<std::string> events;
  std::function<void(WindowUnit)> on_created;
  std::function<void()> on_tick;
};
HandlerLog g_log;

template <WindowUnit Unit>
void created() {
  const HWND hwnd = unit_window_handle(Unit);
  g_log.events.push_back(std::string("created ") + window_declaration(Unit).name +
                         (IsWindowVisible(hwnd) ? " visible" : " hidden"));
  if (g_log.on_created) g_log.on_created(Unit);
}

void tick() {
  g_log.events.push_back("tick");
  if (g_log.on_tick) g_log.on_tick();
}

// Runs the thread's messages until `done` or a generous limit.
void pump_until(const std::function<bool()>& done, DWORD limit_ms = 10000) {
  const DWORD start = GetTickCount();
  MSG msg;
  while (!done() && GetTickCount() - start < limit_ms) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      run_deferred_work();
    }
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

class WindowUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = {};
    bind_window_events(WindowUnit::Start, created<WindowUnit::Start>, tick);
    bind_window_events(WindowUnit::Date, created<WindowUnit::Date>);
    bind_window_events(WindowUnit::Program, created<WindowUnit::Program>);
  }
  void TearDown() override {
    g_log = {};
    set_open_file_dialog_call(nullptr);
    // Whatever a test left open goes, and the loop state starts afresh.
    for (WindowUnit unit : ALL_WINDOW_UNITS)
      if (HWND hwnd = unit_window_handle(unit)) DestroyWindow(hwnd);
    run_message_loop();
  }
};

LONG style_of(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }
LONG extended_style_of(HWND hwnd) { return GetWindowLongA(hwnd, GWL_EXSTYLE); }

}  // namespace

TEST_F(WindowUnitTest, WindowsAreMadeAsDeclared) {
  struct Expected {
    WindowUnit unit;
    const char* caption;
    int width;
    int height;
    bool clips_children;
  };
  const Expected cases[] = {{WindowUnit::Start, "Kestrune V1.0", 545, 353, false},
                            {WindowUnit::Date, "日期选择", 154, 120, true},
                            {WindowUnit::Program, "选择程序", 380, 153, false}};
  for (const Expected& c : cases) {
    SCOPED_TRACE(window_declaration(c.unit).name);
    g_log.events.clear();
    const HWND hwnd = create_window_unit(c.unit);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(unit_window_handle(c.unit), hwnd);
    EXPECT_EQ(window_unit_of(hwnd), c.unit);
    // The created event comes once the components exist and before the window shows.
    EXPECT_EQ(g_log.events, std::vector<std::string>{std::string("created ") +
                                                     window_declaration(c.unit).name + " hidden"});
    EXPECT_TRUE(IsWindowVisible(hwnd));
    char caption[64] = {};
    GetWindowTextA(hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, c.caption);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - c.width) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - c.height) / 2);
    const LONG style = style_of(hwnd);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style &
                 (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
    EXPECT_EQ((style & WS_CLIPCHILDREN) != 0, c.clips_children);
    EXPECT_TRUE(extended_style_of(hwnd) & WS_EX_APPWINDOW);
    EXPECT_FALSE(extended_style_of(hwnd) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetClassLongA(hwnd, GCL_STYLE) & CS_DBLCLKS);
    EXPECT_TRUE(get_window_icon(hwnd)) << "the program icon";
    DestroyWindow(hwnd);
    EXPECT_EQ(unit_window_handle(c.unit), nullptr);
  }
  EXPECT_EQ(open_window_unit_count(), 0);
}

TEST_F(WindowUnitTest, ClockTicksReachTheHandlerPastTheToolkit) {
  const HWND hwnd = create_window_unit(WindowUnit::Start);
  SkinWindow skin;
  skin.window_attach(hwnd, {});
  ASSERT_TRUE(skin.attached());
  // The clock is declared stopped.
  EXPECT_EQ(component_int_property(WindowUnit::Start, "运行时钟", CLOCK_INTERVAL_PROPERTY), 0);
  EXPECT_EQ(KillTimer(hwnd, CLOCK_TIMER_ID), FALSE);
  // An element timer id and the fade-in id are the toolkit's, never the clock's.
  SendMessageA(hwnd, WM_TIMER, element_timer_id(skin.window_index(), 1), 0);
  SendMessageA(hwnd, WM_TIMER, FADE_IN_TIMER_ID, 0);
  EXPECT_TRUE(g_log.events.size() == 1) << "no tick yet";
  EXPECT_EQ(HIWORD(CLOCK_TIMER_ID), 0);

  set_component_property(WindowUnit::Start, "运行时钟", CLOCK_INTERVAL_PROPERTY, 30);
  EXPECT_EQ(component_int_property(WindowUnit::Start, "运行时钟", CLOCK_INTERVAL_PROPERTY), 30);
  int ticks = 0;
  g_log.on_tick = [&] { ++ticks; };
  pump_until([&] { return ticks >= 3; });
  EXPECT_GE(ticks, 3);
  set_component_property(WindowUnit::Start, "运行时钟", CLOCK_INTERVAL_PROPERTY, 0);
  EXPECT_EQ(KillTimer(hwnd, CLOCK_TIMER_ID), FALSE) << "interval 0 stops the clock";
}

TEST_F(WindowUnitTest, DateBoxHoldsADateTime) {
  const HWND hwnd = create_window_unit(WindowUnit::Date);
  const HWND box = date_box_handle(WindowUnit::Date);
  ASSERT_TRUE(box);
  EXPECT_EQ(GetParent(box), hwnd);
  char class_name[64] = {};
  GetClassNameA(box, class_name, sizeof class_name);
  EXPECT_STREQ(class_name, "SysDateTimePick32");
  RECT rect{};
  GetWindowRect(box, &rect);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 32);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right - rect.left, 96);
  EXPECT_EQ(rect.bottom - rect.top, 24);

  // It opens at today.
  const DateTime value =
      component_datetime_property(WindowUnit::Date, "日期框1", DATE_BOX_VALUE_PROPERTY);
  const DateTime today = now();
  EXPECT_EQ(year_of(value), year_of(today));
  EXPECT_EQ(month_of(value), month_of(today));
  EXPECT_EQ(day_of(value), day_of(today));

  const DateTime chosen = *make_datetime({2031, 7, 9, 0, 0, 0});
  set_component_property(WindowUnit::Date, "日期框1", DATE_BOX_VALUE_PROPERTY, chosen);
  SYSTEMTIME shown{};
  ASSERT_EQ(SendMessageA(box, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_VALID);
  EXPECT_EQ(shown.wYear, 2031);
  EXPECT_EQ(shown.wMonth, 7);
  EXPECT_EQ(shown.wDay, 9);
  // What the user picks in the box is what the property reads.
  shown.wDay = 12;
  SendMessageA(box, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
  EXPECT_EQ(day_of(component_datetime_property(WindowUnit::Date, "日期框1", DATE_BOX_VALUE_PROPERTY)),
            12);
}

TEST_F(WindowUnitTest, ComposingLeavesTheDateBoxAlone) {
  const HWND hwnd = create_window_unit(WindowUnit::Date);
  SkinWindow skin;
  WindowAttachOptions look;
  look.theme_colour = RGB(172, 168, 153);
  skin.window_attach(hwnd, look);
  pump_until([] { return false; }, 300);
  skin.window_compose();
  // The screen shows the composed picture beside the box, and the box's own
  // pixels inside it.
  HDC screen = GetDC(nullptr);
  auto shown = [&](int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return GetPixel(screen, p.x, p.y);
  };
  auto composed = [&](int x, int y) {
    const std::uint32_t argb = skin.record()->compose.pixel(x, y);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  };
  EXPECT_EQ(shown(20, 70), composed(20, 70)) << "beside the box";
  EXPECT_NE(shown(32 + 48, 40 + 12), composed(32 + 48, 40 + 12)) << "inside the box";
  ReleaseDC(nullptr, screen);
}

namespace {

// One entry, its pattern, and the two zeros that end the list (the last one the literal's own).
constexpr char kExpectedFilter[] = "所有文件 ($_$)\0*.*\0";

struct DialogCall {
  HWND owner = nullptr;
  std::string filter;
  DWORD flags = 0;
  std::string initial_file;
};
std::vector<DialogCall> g_dialog_calls;
const char* g_dialog_answer = nullptr;  // null: cancelled

BOOL WINAPI recording_dialog(LPOPENFILENAMEA ofn) {
  DialogCall call;
  call.owner = ofn->hwndOwner;
  call.filter.assign(ofn->lpstrFilter, sizeof kExpectedFilter);
  call.flags = ofn->Flags;
  call.initial_file = ofn->lpstrFile;
  g_dialog_calls.push_back(call);
  if (!g_dialog_answer) return FALSE;
  lstrcpynA(ofn->lpstrFile, g_dialog_answer, static_cast<int>(ofn->nMaxFile));
  return TRUE;
}

}  // namespace

TEST_F(WindowUnitTest, OpenFileDialogKeepsThePathConfirmedLast) {
  g_dialog_calls.clear();
  set_open_file_dialog_call(recording_dialog);
  const HWND hwnd = create_window_unit(WindowUnit::Program);
  EXPECT_EQ(component_text_property(WindowUnit::Program, "通用对话框1", FILE_NAME_PROPERTY), Text());

  g_dialog_answer = "C:\\Tools\\app.exe";
  EXPECT_TRUE(file_dialog_open(WindowUnit::Program, "通用对话框1"));
  EXPECT_EQ(component_text_property(WindowUnit::Program, "通用对话框1", FILE_NAME_PROPERTY),
            Text("C:\\Tools\\app.exe"));
  g_dialog_answer = nullptr;  // cancelled: the last confirmed path stays
  EXPECT_FALSE(file_dialog_open(WindowUnit::Program, "通用对话框1"));
  EXPECT_EQ(component_text_property(WindowUnit::Program, "通用对话框1", FILE_NAME_PROPERTY),
            Text("C:\\Tools\\app.exe"));

  ASSERT_EQ(g_dialog_calls.size(), 2u);
  EXPECT_EQ(g_dialog_calls[0].owner, hwnd);
  EXPECT_EQ(g_dialog_calls[0].flags, 0x1806u);
  EXPECT_EQ(g_dialog_calls[0].filter, std::string(kExpectedFilter, sizeof kExpectedFilter));
  EXPECT_EQ(g_dialog_calls[1].initial_file, "C:\\Tools\\app.exe");

  // A new window starts with no file.
  DestroyWindow(hwnd);
  create_window_unit(WindowUnit::Program);
  EXPECT_EQ(component_text_property(WindowUnit::Program, "通用对话框1", FILE_NAME_PROPERTY), Text());
}

namespace {

void CALLBACK close_box(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (HWND box = FindWindowA(nullptr, "box")) PostMessageA(box, WM_COMMAND, IDOK, 0);
}

}  // namespace

TEST_F(WindowUnitTest, ModalWindowDisablesTheOthersUntilItGoes) {
  // Each way the window goes: its own OK (deferred), its close button, a plain destroy.
  const std::function<void(HWND)> ways[] = {
      [](HWND) { destroy_window_unit(WindowUnit::Date); },
      [](HWND hwnd) { PostMessageA(hwnd, WM_CLOSE, 0, 0); },
      [](HWND hwnd) { DestroyWindow(hwnd); },
  };
  const HWND start = create_window_unit(WindowUnit::Start);
  for (const auto& way : ways) {
    bool start_enabled_inside = true;
    bool date_enabled_inside = false;
    bool date_owned_by_start = false;
    later([&] {
      const HWND date = unit_window_handle(WindowUnit::Date);
      start_enabled_inside = IsWindowEnabled(start);
      date_enabled_inside = IsWindowEnabled(date);
      date_owned_by_start = GetWindow(date, GW_OWNER) == start;
      way(date);
    }, 30);
    load_window(WindowUnit::Date, WindowUnit::Start);
    EXPECT_FALSE(start_enabled_inside);
    EXPECT_TRUE(date_enabled_inside);
    EXPECT_TRUE(date_owned_by_start);
    EXPECT_EQ(unit_window_handle(WindowUnit::Date), nullptr);
    EXPECT_TRUE(IsWindowEnabled(start));
    EXPECT_FALSE(host_ending());
  }
}

TEST_F(WindowUnitTest, DestructionWaitsForTheCurrentMessage) {
  const HWND date = create_window_unit(WindowUnit::Date);
  destroy_window_unit(WindowUnit::Date);
  EXPECT_TRUE(IsWindow(date)) << "not under the caller's feet";
  pump_until([&] { return !IsWindow(date); });
  EXPECT_FALSE(IsWindow(date));
}

TEST_F(WindowUnitTest, LoopsThatAreNotOursDeliverTheDeferredWork) {
  // A loop that knows nothing of the host: it drops thread messages and runs
  // none of the host's checks, as the system's move loop and dialogs do.
  const HWND date = create_window_unit(WindowUnit::Date);
  destroy_window_unit(WindowUnit::Date);
  const DWORD start = GetTickCount();
  MSG msg;
  while (IsWindow(date) && GetTickCount() - start < 10000) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(5);
      continue;
    }
    if (msg.hwnd) DispatchMessageA(&msg);
  }
  EXPECT_FALSE(IsWindow(date));
}

TEST_F(WindowUnitTest, LoopEndsWhenTheLastWindowCloses) {
  const HWND start = create_window_unit(WindowUnit::Start);
  PostMessageA(start, WM_CLOSE, 0, 0);
  EXPECT_EQ(run_message_loop(), 0);
  EXPECT_FALSE(IsWindow(start));
  EXPECT_EQ(open_window_unit_count(), 0);
}

TEST_F(WindowUnitTest, EndingUnderANestedLoopUnwindsFirst) {
  // The start window is marked while the date window's nested loop runs, from
  // inside a system message box over it (a loop that is not ours).
  const HWND start = create_window_unit(WindowUnit::Start);
  bool box_returned = false;
  bool box_closed_by_force = false;
  later([&] {
    destroy_window_unit(WindowUnit::Start);
    // Closes the box should WM_QUIT not end it.
    const UINT_PTR guard = SetTimer(nullptr, 0, 8000, close_box);
    MessageBoxA(unit_window_handle(WindowUnit::Date), "text", "box", MB_OK);
    box_closed_by_force = !KillTimer(nullptr, guard);
    box_returned = true;
  }, 30);
  load_window(WindowUnit::Date, WindowUnit::Start);
  EXPECT_TRUE(box_returned);
  EXPECT_FALSE(box_closed_by_force);
  EXPECT_TRUE(IsWindow(start)) << "destroyed under the nested loop's feet";
  EXPECT_EQ(unit_window_handle(WindowUnit::Date), nullptr);
  EXPECT_TRUE(host_ending());
  // The program's loop ends at once and only then does the start window go.
  EXPECT_EQ(run_message_loop(), 0);
  EXPECT_FALSE(IsWindow(start));
  EXPECT_FALSE(host_ending());
}
