// Mouse routing of a skinned window, driven with SendMessage: clicks,
// capture, hover, the border, the caption, the system menu and the size rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/core_input_support.h"
#include "toolkit/core/window_animation.h"
#include "toolkit/core/window_mouse.h"

namespace {

using Log = std::vector<std::string>;

// Points inside the probes of the standard layout, and one over nothing.
constexpr POINT AT_A{50, 55};
// B covers x 100 to 160 and y 40 to 70. The points of A and N are at the same height inside their
// own rectangles.
constexpr POINT AT_B{130, 55};
constexpr POINT AT_N{210, 55};
constexpr POINT AT_D{50, 115};
// Below A, B and N, which end at y 70, and to the right of D, which ends at x 80. It also keeps
// clear of the border, so only empty space can answer.
constexpr POINT AT_EMPTY{150, 150};

// A and B focusable push buttons, N a label that takes no focus, D a disabled
// push button, in a 300 x 200 window without caption.
class MouseTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    window = std::make_unique<InputWindow>();
    a.create(window->hwnd(), 20, 40, 60, 30);
    b.create(window->hwnd(), 100, 40, 60, 30);
    n.create(window->hwnd(), 180, 40, 60, 30, 0, ELEMENT_LABEL);
    d.create(window->hwnd(), 20, 100, 60, 30);
    d.element_disabled(1);
    // Drops what creating and disabling the probes may have logged.
    input_log().clear();
  }
  void TearDown() override {
    // The window is released while the probes still exist and before the base class cleans up.
    window.reset();
    InputTest::TearDown();
  }

  std::string focused_name() const {
    // Position 0 has no record, so the name is empty when nothing has the focus.
    const ElementRecord* record = element_record(window->index(), window->skin.focused_position());
    return record ? element_name(record->element, record->id) : "";
  }
  std::string hovered_name() const {
    const ElementRecord* record = element_record(window->index(), window->skin.hovered_position());
    return record ? element_name(record->element, record->id) : "";
  }

  InputProbe a{"A"}, b{"B"}, n{"N"}, d{"D"};
  std::unique_ptr<InputWindow> window;
};

struct Step {
  UINT message;
  POINT at;
};

// One row: the messages to send, the settings made beforehand, and the log, capture and focus that
// have to result.
struct ClickCase {
  const char* name;
  std::vector<Step> steps;
  // What the toolkit is told when it asks whether the button is still down, apart from the
  // messages sent. A window drag starts only if this is true.
  bool button_down;
  // Only the value 1 stops dragging; the row with 2 still drags.
  int drag_lock;
  Log expected;
  int capture_after;
  const char* focused_after;
};

// A press runs in the order focus callback, element, window callback. The release goes to the
// element that was pressed, but left_up names the one under the pointer: pressing A and releasing
// on B gives "A lup", no activation and "left_up B". Where the press takes no focus, the drag
// comes before the element sees it. A double click gives the element a press as well, so the
// release after it activates a second time.
const ClickCase CLICK_CASES[] = {
    {"press and release on one element",
     {{WM_LBUTTONDOWN, AT_A}, {WM_LBUTTONUP, AT_A}},
     false,
     0,
     {"focus_gained A", "A ldown", "left_down A", "A lup", "A activate", "activate A", "left_up A"},
     0,
     "A"},
    {"press on A and release on B",
     {{WM_LBUTTONDOWN, AT_A}, {WM_LBUTTONUP, AT_B}},
     false,
     0,
     {"focus_gained A", "A ldown", "left_down A", "A lup", "left_up B"},
     0,
     "A"},
    {"a press alone keeps the capture",
     {{WM_LBUTTONDOWN, AT_A}},
     false,
     0,
     {"focus_gained A", "A ldown", "left_down A"},
     1,
     "A"},
    {"not focusable, button up: no drag",
     {{WM_LBUTTONDOWN, AT_N}, {WM_LBUTTONUP, AT_N}},
     false,
     0,
     {"N ldown", "left_down N", "N lup", "left_up N"},
     0,
     ""},
    {"not focusable, button down: drag first",
     {{WM_LBUTTONDOWN, AT_N}, {WM_LBUTTONUP, AT_N}},
     true,
     0,
     {"sys move", "N ldown", "left_down N", "N lup", "left_up N"},
     0,
     ""},
    {"not focusable, drag lock",
     {{WM_LBUTTONDOWN, AT_N}},
     true,
     1,
     {"N ldown", "left_down N"},
     0,
     ""},
    {"drag lock 2 does not lock",
     {{WM_LBUTTONDOWN, AT_N}},
     true,
     2,
     {"sys move", "N ldown", "left_down N"},
     0,
     ""},
    {"disabled: no focus, no activation",
     {{WM_LBUTTONDOWN, AT_D}, {WM_LBUTTONUP, AT_D}},
     true,
     0,
     {"sys move", "D ldown", "left_down D", "D lup", "left_up D"},
     0,
     ""},
    {"empty space drags",
     {{WM_LBUTTONDOWN, AT_EMPTY}, {WM_LBUTTONUP, AT_EMPTY}},
     true,
     0,
     {"sys move"},
     0,
     ""},
    {"focus moves from A to B",
     {{WM_LBUTTONDOWN, AT_A}, {WM_LBUTTONUP, AT_A}, {WM_LBUTTONDOWN, AT_B}, {WM_LBUTTONUP, AT_B}},
     false,
     0,
     {"focus_gained A", "A ldown", "left_down A", "A lup", "A activate", "activate A",
      "left_up A", "A paint 1", "leave A", "A paint 2", "focus_lost A", "focus_gained B",
      "B ldown", "left_down B", "B lup", "B activate", "activate B", "left_up B"},
     0,
     "B"},
    {"double click",
     {{WM_LBUTTONDOWN, AT_A}, {WM_LBUTTONUP, AT_A}, {WM_LBUTTONDBLCLK, AT_A}, {WM_LBUTTONUP, AT_A}},
     false,
     0,
     {"focus_gained A", "A ldown", "left_down A", "A lup", "A activate", "activate A",
      "left_up A", "focus_gained A", "A ldown mark", "A dblclk mark", "double_click A", "A lup",
      "A activate", "activate A", "left_up A"},
     0,
     "A"},
    {"right button: no focus, no capture",
     {{WM_RBUTTONDOWN, AT_A}, {WM_RBUTTONUP, AT_A}},
     true,
     0,
     {"A rdown", "right_down A", "A rup", "right_up A"},
     0,
     ""},
};

TEST_F(MouseTest, ClickTable) {
  for (const ClickCase& c : CLICK_CASES) {
    SCOPED_TRACE(c.name);
    // Each row needs a new window, because focus, hover and capture would carry over from the row
    // before.
    TearDown();
    SetUp();
    recorded_input().button_down = c.button_down;
    window->skin.set_drag_lock(c.drag_lock);
    for (const Step& step : c.steps)
      window->mouse(step.message, step.at.x, step.at.y,
                    step.message == WM_LBUTTONDOWN ? MK_LBUTTON : 0);
    // Taken before the state is checked, and compared as a whole, so additional calls fail as well
    // as missing ones.
    EXPECT_EQ(take_log(), c.expected);
    // The flag, the captured position and the capture that Windows holds are three views of one
    // state and have to agree.
    EXPECT_EQ(window->skin.capture_flag(), c.capture_after);
    EXPECT_EQ(window->skin.captured_position() != 0, c.capture_after != 0);
    EXPECT_EQ(GetCapture() == window->hwnd(), c.capture_after != 0);
    EXPECT_EQ(focused_name(), c.focused_after);
  }
}

TEST_F(MouseTest, PressOnFocusableElementClearsTheFocusRectangleAndTakesKeyboardFocus) {
  const HWND other = other_window();
  SetFocus(other);
  // Tab turns this flag on to show the focus; a press has to turn it off again.
  window->skin.set_focus_rect_flag(1);
  window->mouse(WM_LBUTTONDOWN, AT_A.x, AT_A.y, MK_LBUTTON);
  EXPECT_EQ(window->skin.focus_rect_flag(), 0);
  EXPECT_EQ(GetFocus(), window->hwnd());
  // The release ends the capture that the press took.
  window->mouse(WM_LBUTTONUP, AT_A.x, AT_A.y);
  DestroyWindow(other);
}

TEST_F(MouseTest, HoverEnterLeaveAndTracking) {
  b.element_tooltip_text(Text("tip of B"));
  a.element_cursor(32649);  // IDC_HAND
  // The first move asks Windows for a leave message. That request is made once and not for each
  // move, so "sys track" is missing from the moves that follow.
  window->mouse(WM_MOUSEMOVE, AT_EMPTY.x, AT_EMPTY.y);
  EXPECT_EQ(take_log(), (Log{"sys track"}));
  window->mouse(WM_MOUSEMOVE, AT_A.x, AT_A.y);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
  // A second move inside A reaches the element but must not report entering again.
  window->mouse(WM_MOUSEMOVE, AT_A.x + 1, AT_A.y);
  EXPECT_EQ(take_log(), (Log{"A move", "enter A", "A move"}));
  // The tooltip text alone creates no tool. The id stays 0 until the pointer enters B.
  EXPECT_EQ(b.tooltip_record().tool_id, 0u);
  window->mouse(WM_MOUSEMOVE, AT_B.x, AT_B.y);
  // The old element is repainted and reported as left before the new one sees the move.
  EXPECT_EQ(take_log(), (Log{"A paint 1", "leave A", "B move", "enter B"}));
  EXPECT_EQ(hovered_name(), "B");
  EXPECT_NE(b.tooltip_record().tool_id, 0u);
  EXPECT_EQ(b.tooltip_record().text, Text("tip of B"));

  // When the pointer leaves the window, B is repainted and the hover cleared, but the leave
  // callback does not run.
  window->send(WM_MOUSELEAVE);
  EXPECT_EQ(take_log(), (Log{"B paint 1"}));
  EXPECT_EQ(hovered_name(), "");
  // Windows drops the request once it has sent WM_MOUSELEAVE. The flag has to go back to 0, or the
  // next move would not ask again and a later leave would be missed.
  EXPECT_EQ(window->skin.mouse_leave_tracking(), 0);
  window->mouse(WM_MOUSEMOVE, AT_B.x, AT_B.y);
  EXPECT_EQ(take_log(), (Log{"sys track", "B move", "enter B"}));
}

TEST_F(MouseTest, LeavingByAPressStillRepaintsAndReports) {
  window->mouse(WM_MOUSEMOVE, AT_A.x, AT_A.y);
  take_log();
  // No move comes between, as if the pointer had jumped. The press has to bring the hover up to
  // date by itself.
  window->mouse(WM_RBUTTONDOWN, AT_EMPTY.x, AT_EMPTY.y);
  EXPECT_EQ(take_log(), (Log{"A paint 1", "leave A"}));
  EXPECT_EQ(hovered_name(), "");
}

TEST_F(MouseTest, BusyWindowDispatchesNothingButReachesHookAndPreviousProcedure) {
  window->skin.set_busy(true);
  // With the button down a press on empty space would normally start a drag, so the missing "sys
  // move" shows that the busy state stops this too.
  recorded_input().button_down = true;
  window->mouse(WM_MOUSEMOVE, AT_A.x, AT_A.y);
  window->click(AT_A.x, AT_A.y);
  window->click(AT_EMPTY.x, AT_EMPTY.y);
  window->mouse(WM_RBUTTONDOWN, AT_A.x, AT_A.y);
  window->skin.set_busy(false);
  // Only the request for the leave message is left; no element, callback or drag was reached.
  EXPECT_EQ(take_log(), (Log{"sys track"}));
  for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN}) {
    EXPECT_TRUE(saw(hooked_messages(), message)) << message;
    EXPECT_TRUE(saw(previous_messages(), message)) << message;
  }
  EXPECT_EQ(window->skin.capture_flag(), 0);
}

TEST_F(MouseTest, CaptureLostToAnotherWindowLetsThePressedElementGo) {
  window->mouse(WM_LBUTTONDOWN, AT_A.x, AT_A.y, MK_LBUTTON);
  take_log();
  const HWND other = other_window();
  // Windows tells the window that loses the capture with WM_CAPTURECHANGED, and that is what has
  // to clean up here.
  SetCapture(other);
  // A is repainted but gets no release and is not activated.
  EXPECT_EQ(take_log(), (Log{"A paint 1"}));
  EXPECT_EQ(window->skin.capture_flag(), 0);
  EXPECT_EQ(window->skin.captured_position(), 0);
  ReleaseCapture();
  DestroyWindow(other);

  // The next press belongs to the element under it, not to the old one.
  window->click(AT_B.x, AT_B.y);
  const Log log = take_log();
  // Only these lines are counted, since the change of focus and hover adds others that do not
  // matter here.
  EXPECT_EQ(std::count(log.begin(), log.end(), "B ldown"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "activate B"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "A lup"), 0);
}

TEST_F(MouseTest, MouseLeaveKeepsAHeldCaptureForTheRelease) {
  window->mouse(WM_LBUTTONDOWN, AT_A.x, AT_A.y, MK_LBUTTON);
  take_log();
  // The pressed element loses its hover look, but the press is not over: without the capture, a
  // release outside the window would never arrive.
  window->send(WM_MOUSELEAVE);
  EXPECT_EQ(take_log(), (Log{"A paint 1"}));
  EXPECT_EQ(window->skin.capture_flag(), 1);
  EXPECT_EQ(GetCapture(), window->hwnd());
  window->mouse(WM_LBUTTONUP, AT_A.x, AT_A.y);
  // The release is on A again, so it still counts as a full click despite the leave in between.
  EXPECT_EQ(take_log(), (Log{"A lup", "A activate", "activate A", "left_up A"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

// Callbacks that remove an element below the pressed one: every later step
// still finds the pressed element.
InputProbe* removed_on_focus = nullptr;
InputProbe* removed_on_activate = nullptr;
// The pointer is taken by reference and cleared, so the probe is destroyed once and not again when
// the callback runs for the next click. The line is logged before the removal, which is why "X
// destroy" comes after it.
void remove_and_log(const char* what, Element* element, int id, InputProbe*& removed) {
  input_log().push_back(std::string(what) + " " + element_name(element, id));
  if (removed) removed->element_destroy();
  removed = nullptr;
}
// The callback gets no context of its own, so the probe to remove is passed in a global.
void remove_on_focus(HWND, int id, Element* element, ElementType) {
  remove_and_log("focus_gained", element, id, removed_on_focus);
}
void remove_on_activate(HWND, int id, Element* element, ElementType) {
  remove_and_log("activate", element, id, removed_on_activate);
}

TEST_F(MouseTest, ElementsRemovedByCallbacksDoNotMisdirectTheClick) {
  InputWindow own;
  // X and Y are created first and take positions 1 and 2, with P at 3. Each removal moves P down
  // by one, so a position remembered across a callback would point to the wrong element or to
  // none.
  InputProbe x("X"), y("Y"), pressed("P");
  x.create(own.hwnd(), 0, 150, 10, 10);
  y.create(own.hwnd(), 20, 150, 10, 10);
  pressed.create(own.hwnd(), 100, 100, 50, 50);
  own.skin.window_set_focus_gained_callback(remove_on_focus);
  own.skin.window_set_activate_callback(remove_on_activate);

  // A removal ends the capture, so this click activates nothing.
  removed_on_focus = &x;
  // X goes after P has taken the focus but before P sees the press. P moves from position 3 to 2,
  // and the rest of the click has to follow it there.
  own.click(120, 120);
  EXPECT_EQ(take_log(), (Log{"focus_gained P", "X destroy", "P ldown", "left_down P", "P lup",
                             "left_up P"}));
  removed_on_activate = &y;
  // This time Y goes in the middle of the release, between the activation and left_up, which still
  // has to name P.
  own.click(120, 120);
  EXPECT_EQ(take_log(), (Log{"focus_gained P", "P ldown", "left_down P", "P lup", "P activate",
                             "activate P", "Y destroy", "left_up P"}));
  // Both positions were corrected along with the removals: P is now the only element.
  EXPECT_EQ(own.skin.focused_position(), 1);
  EXPECT_EQ(own.skin.hovered_position(), 1);
}

// ---- The border ------------------------------------------------------------------------------

struct BorderCase {
  POINT at;
  int side;
  // Null means that border_hit_test has to leave the cursor alone.
  LPCSTR cursor;
};

// In a 300 x 200 window the border takes x up to 7 and from 291, and y up to 7 and from 191. A
// corner reaches a little further along the top edge: x 9 is still the top left corner and x 10 is
// not. Points just outside, such as x -1, occur too and need the coordinates read as signed
// numbers; as 65535 it would count as the right edge.
TEST_F(MouseTest, BorderHitTestTable) {
  const BorderCase cases[] = {
      {{0, 0}, WMSZ_TOPLEFT, IDC_SIZENWSE},       {{9, 7}, WMSZ_TOPLEFT, IDC_SIZENWSE},
      {{10, 7}, WMSZ_TOP, IDC_SIZENS},            {{150, 7}, WMSZ_TOP, IDC_SIZENS},
      {{290, 0}, WMSZ_TOP, IDC_SIZENS},           {{291, 0}, WMSZ_TOPRIGHT, IDC_SIZENESW},
      {{150, 8}, 0, nullptr},                     {{0, 191}, WMSZ_BOTTOMLEFT, IDC_SIZENESW},
      {{291, 199}, WMSZ_BOTTOMRIGHT, IDC_SIZENWSE}, {{150, 191}, WMSZ_BOTTOM, IDC_SIZENS},
      {{150, 190}, 0, nullptr},                   {{7, 100}, WMSZ_LEFT, IDC_SIZEWE},
      {{-1, 100}, WMSZ_LEFT, IDC_SIZEWE},         {{8, 100}, 0, nullptr},
      {{291, 100}, WMSZ_RIGHT, IDC_SIZEWE},       {{290, 100}, 0, nullptr},
      {{150, -3}, WMSZ_TOP, IDC_SIZENS},
  };
  // A cursor that no row expects, so that one left alone can be told from one that was set.
  const HCURSOR sentinel = LoadCursorA(nullptr, IDC_HELP);
  for (const BorderCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    SetCursor(sentinel);
    EXPECT_EQ(border_hit_test(MAKELPARAM(c.at.x, c.at.y), 300, 200), c.side);
    EXPECT_EQ(GetCursor(), c.cursor ? LoadCursorA(nullptr, c.cursor) : sentinel);
  }
}

// One row: what could switch the border off, whether the button is still down, the message sent to
// the corner and the log that has to result.
struct BorderResizeCase {
  const char* name;
  int size_lock;
  bool zoomed;
  bool captured;
  bool button_down;
  UINT message;
  Log expected;
};

TEST_F(MouseTest, BorderResizeTable) {
  // C lies under the bottom-right corner of the border.
  const BorderResizeCase cases[] = {
      {"move on the border", 0, false, false, true, WM_MOUSEMOVE, {"A paint 0"}},
      {"left press sizes", 0, false, false, true, WM_LBUTTONDOWN, {"A paint 0", "sys size 8"}},
      {"button already up", 0, false, false, false, WM_LBUTTONDOWN, {"A paint 0"}},
      {"right press is only taken", 0, false, false, true, WM_RBUTTONDOWN, {"A paint 0"}},
      {"size lock", 1, false, false, true, WM_LBUTTONDOWN,
       {"A paint 1", "leave A", "focus_gained C", "C ldown", "left_down C"}},
      {"zoomed", 0, true, false, true, WM_LBUTTONDOWN,
       {"A paint 1", "leave A", "focus_gained C", "C ldown", "left_down C"}},
      {"captured", 0, false, true, true, WM_MOUSEMOVE, {"A move"}},
  };
  for (const BorderResizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Lies under the point used below. When the border is switched off, the press falls through to
    // this probe and shows in the log.
    InputProbe corner("C");
    corner.create(window->hwnd(), 250, 150, 50, 50);
    window->skin.set_size_lock(c.size_lock);
    // Only the style bit is set: IsZoomed then answers true, while the window keeps its 300 x 200
    // size and the point stays in the corner.
    if (c.zoomed)
      SetWindowLongA(window->hwnd(), GWL_STYLE,
                     GetWindowLongA(window->hwnd(), GWL_STYLE) | WS_MAXIMIZE);
    // The press gives A the capture. The border must then be ignored, or a move with the button
    // held would be lost to A in the corner.
    if (c.captured) window->mouse(WM_LBUTTONDOWN, AT_A.x, AT_A.y, MK_LBUTTON);
    // Makes A the hovered element. A hit on the border then shows as a plain repaint of A, while
    // an ordinary hover change also reports that A was left.
    window->mouse(WM_MOUSEMOVE, AT_A.x, AT_A.y);
    recorded_input().button_down = c.button_down;
    input_log().clear();
    // The point is 5 pixels from the right and bottom edges. The 8 in "sys size 8" is
    // WMSZ_BOTTOMRIGHT.
    window->mouse(c.message, 295, 195, c.message == WM_MOUSEMOVE ? 0 : MK_LBUTTON);
    EXPECT_EQ(take_log(), c.expected);
    if (!c.captured && c.size_lock == 0 && !c.zoomed) {
      EXPECT_EQ(hovered_name(), "A");  // the border leaves the hover as it was
    }
    // Ends the press, so that the next row does not start with the capture held.
    if (c.captured) window->mouse(WM_LBUTTONUP, AT_A.x, AT_A.y);
  }
}

// ---- Wheel, caption, system menu ------------------------------------------------------------------

TEST_F(MouseTest, WheelGoesToTheElementUnderTheScreenPointChained) {
  RECT rect;
  GetWindowRect(window->hwnd(), &rect);
  // Unlike the other mouse messages, WM_MOUSEWHEEL carries a screen point. Adding the window's
  // corner is enough as long as the client area starts there.
  const LPARAM screen = MAKELPARAM(rect.left + AT_B.x, rect.top + AT_B.y);
  window->send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), screen);
  EXPECT_EQ(take_log(), (Log{"B wheel"}));
  EXPECT_EQ(b.last_mode, RedrawMode::Chained);
  // The element gets the screen point as it came, not one converted to the window.
  EXPECT_EQ(b.last_lparam, screen);
  window->send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
               MAKELPARAM(rect.left + AT_EMPTY.x, rect.top + AT_EMPTY.y));
  EXPECT_TRUE(take_log().empty());
  EXPECT_EQ(window->skin.hovered_position(), 0);
}

WindowAttachOptions captioned() {
  // Starts from options without a caption, so the caption parts are just those named in the flags
  // below.
  WindowAttachOptions options = InputWindow::no_caption();
  options.caption_flags = CAPTION_ICON | CAPTION_TEXT | CAPTION_CLOSE | CAPTION_MAXIMISE;
  return options;
}

struct CaptionDoubleClickCase {
  int y;
  bool maximise_button;
  bool zoomed;
  const char* posted;  // the system command the hook sees first, or null
};

// F030 is SC_MAXIMIZE and F120 is SC_RESTORE. A double click posts one of them if it lies in the
// caption, which reaches down to y 24, and the caption has a maximise button. The window's state
// decides which of the two it is.
TEST_F(MouseTest, CaptionDoubleClickTable) {
  const CaptionDoubleClickCase cases[] = {
      {10, true, false, "hook syscommand F030"}, {24, true, false, "hook syscommand F030"},
      {10, true, true, "hook syscommand F120"},  {25, true, false, nullptr},
      {10, false, false, nullptr},
  };
  for (const CaptionDoubleClickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " maximise " << c.maximise_button
                                    << " zoomed " << c.zoomed);
    WindowAttachOptions options = captioned();
    if (!c.maximise_button) options.caption_flags = CAPTION_ICON | CAPTION_CLOSE;
    InputWindow own(options);
    if (c.zoomed)
      SetWindowLongA(own.hwnd(), GWL_STYLE, GetWindowLongA(own.hwnd(), GWL_STYLE) | WS_MAXIMIZE);
    recorded_input().button_down = true;
    own.mouse(WM_LBUTTONDBLCLK, 150, c.y);
    // The command is posted and not sent, so it reaches the hook only once the queue is worked
    // off.
    own.pump();
    EXPECT_EQ(log_entries("sys move").size(), c.posted ? 3u : 1u);
    const Log commands = log_entries("hook syscommand");
    if (c.posted) {
      // Stops here on an empty list, which has no first element to compare.
      ASSERT_FALSE(commands.empty());
      // Only the first command is fixed; others may follow while the queue is worked off.
      EXPECT_EQ(commands.front(), c.posted);
    } else {
      EXPECT_TRUE(commands.empty());
    }
    if (c.posted && !c.zoomed) {
      // Maximised to the work area, one pixel wider. (Without a window
      // manager, Wine puts a shown window back at once.)
      const Log resizes = log_entries("resize");
      // Looked for anywhere in the list, because a window that is put back reports its old size
      // after this one.
      EXPECT_NE(std::find(resizes.begin(), resizes.end(), "resize 1281 1000"), resizes.end());
    }
    input_log().clear();
  }
}

TEST_F(MouseTest, SystemMenuOnTheCaptionIconWithTheWindowInFront) {
  InputWindow own(captioned());
  const int icon = own.skin.caption_icon().element_id();
  // The icon is an ordinary element of the window; id 0 would mean that it was not created.
  ASSERT_NE(icon, 0);
  const HWND other = other_window();
  input_log().clear();

  own.click(15, 17);
  EXPECT_EQ(log_entries("sys menu"), (Log{"sys menu"}));
  // The window's corner is at 100, 100 on the screen and the click at 15, 17. The menu opens 5 to
  // the right and 10 below it, at 120, 127.
  EXPECT_EQ(recorded_input().menu_at.x, 100 + 15 + 5);
  EXPECT_EQ(recorded_input().menu_at.y, 100 + 17 + 10);
  // The icon is no probe and has no name, so the log shows it as # and its id.
  const std::string id = "#" + std::to_string(icon);
  EXPECT_EQ(take_log().back(), "left_up " + id);

  // The right button shows it on the press, before the callback, and brings
  // the window to the front for it.
  SetForegroundWindow(other);
  // Unless the other window is really in front, the check after the press would prove nothing.
  ASSERT_EQ(GetForegroundWindow(), other);
  input_log().clear();
  own.mouse(WM_RBUTTONDOWN, 20, 20);
  EXPECT_EQ(recorded_input().foreground_at_menu, own.hwnd());
  const Log log = take_log();
  ASSERT_GE(log.size(), 2u);
  // Only the last two lines are compared, as a change of hover can put others before them.
  EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"sys menu", "right_down " + id}));
  DestroyWindow(other);

  // The menu's choice arrives as WM_COMMAND and becomes the system command.
  own.send(WM_COMMAND, 0x1234, 0);
  EXPECT_EQ(log_entries("hook syscommand"), (Log{"hook syscommand 1234"}));
}

// ---- Size and position rules ---------------------------------------------------------------------

struct SizeRuleCase {
  const char* name;
  bool readable;
  RECT area;
  POINT max_size;
  POINT max_position;
};

// The maximised window covers the work area and is one pixel wider: from 10 to 1010 gives 1000 + 1
// = 1001, from 20 to 720 gives 700. Its place is the corner of the area. If the area cannot be
// read, size and place stay as they came in.
TEST_F(MouseTest, SizeRuleTable) {
  const SizeRuleCase cases[] = {
      {"full screen", true, {0, 0, 1280, 1000}, {1281, 1000}, {0, 0}},
      {"offset work area", true, {10, 20, 1010, 720}, {1001, 700}, {10, 20}},
      {"unreadable: the system's sizes stay", false, {}, {777, 666}, {55, 44}},
  };
  for (const SizeRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorded_input().work_area_readable = c.readable;
    recorded_input().work_area = c.area;
    MINMAXINFO info{};
    // Values that no work area in the table leads to, so that fields left alone can be recognised.
    info.ptMaxSize = {777, 666};
    info.ptMaxPosition = {55, 44};
    info.ptMaxTrackSize = {3000, 2000};
    previous_messages().clear();
    EXPECT_EQ(window->send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.ptMaxSize.x, c.max_size.x);
    EXPECT_EQ(info.ptMaxSize.y, c.max_size.y);
    EXPECT_EQ(info.ptMaxPosition.x, c.max_position.x);
    EXPECT_EQ(info.ptMaxPosition.y, c.max_position.y);
    // The minimum is set even when the work area cannot be read.
    EXPECT_EQ(info.ptMinTrackSize.x, 40);
    EXPECT_EQ(info.ptMinTrackSize.y, 40);
    EXPECT_EQ(info.ptMaxTrackSize.x, 3000);
    EXPECT_TRUE(saw(hooked_messages(), WM_GETMINMAXINFO));
    // The message is answered here after the hook, so the previous procedure cannot change the
    // sizes again.
    EXPECT_FALSE(saw(previous_messages(), WM_GETMINMAXINFO));
  }
}

TEST_F(MouseTest, MinimumTrackingSizeKeepsTheCaptionButtons) {
  WindowAttachOptions options = InputWindow::no_caption();
  options.caption_flags = CAPTION_CLOSE | CAPTION_MAXIMISE | CAPTION_MINIMISE;
  InputWindow own(options);
  MINMAXINFO info{};
  own.send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The minimum width grows by 28 for each caption button: 3 * 28 + 11 + 40 = 135. The height
  // stays at 40.
  EXPECT_EQ(info.ptMinTrackSize.x, 28 * 3 + 11 + 40);
  EXPECT_EQ(info.ptMinTrackSize.y, 40);
}

struct ShowPositionCase {
  const char* name;
  UINT flags;
  bool minimised;
  bool applies;
};

// The place is changed only when the window is minimised, the flags hold both SWP_STATE_CHANGED
// and SWP_SHOWWINDOW, and SWP_NOMOVE is not set. Each of the other rows breaks one of these
// conditions.
TEST_F(MouseTest, ShowPositionRuleTable) {
  // Not minimised first: the system keeps WS_MINIMIZE once it is set.
  const ShowPositionCase cases[] = {
      {"restoring or maximising", SWP_STATE_CHANGED | SWP_SHOWWINDOW, false, false},
      {"minimising", SWP_STATE_CHANGED | SWP_SHOWWINDOW, true, true},
      {"no move", SWP_STATE_CHANGED | SWP_SHOWWINDOW | SWP_NOMOVE, true, false},
      {"no state change", SWP_SHOWWINDOW, true, false},
      {"not shown", SWP_STATE_CHANGED, true, false},
  };
  for (const ShowPositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LONG style = GetWindowLongA(window->hwnd(), GWL_STYLE);
    // Setting the style bit is enough for IsIconic to answer true, and the window need not really
    // be minimised.
    if (c.minimised) SetWindowLongA(window->hwnd(), GWL_STYLE, style | WS_MINIMIZE);
    ASSERT_EQ(IsIconic(window->hwnd()) != FALSE, c.minimised);
    WINDOWPOS position{window->hwnd(), nullptr, 30, 40, 160, 24, c.flags};
    previous_messages().clear();
    hooked_messages().clear();
    EXPECT_EQ(window->send(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position)), 0);
    // The minimised window is put at the right edge and just below the screen, where it cannot be
    // seen: on a screen 1280 wide, x is 1280 - 160 = 1120.
    EXPECT_EQ(position.x, c.applies ? GetSystemMetrics(SM_CXSCREEN) - 160 : 30);
    EXPECT_EQ(position.y, c.applies ? GetSystemMetrics(SM_CYSCREEN) : 40);
    EXPECT_TRUE(saw(hooked_messages(), WM_WINDOWPOSCHANGING));
    // When the rule applies, the message is answered at once; otherwise the previous procedure
    // gets it with the position unchanged.
    EXPECT_EQ(saw(previous_messages(), WM_WINDOWPOSCHANGING), !c.applies);
  }
}

TEST_F(MouseTest, RestoreAfterMinimiseReturnsToThePlace) {
  ShowWindow(window->hwnd(), SW_MINIMIZE);
  window->pump();
  ASSERT_TRUE(IsIconic(window->hwnd()));
  ShowWindow(window->hwnd(), SW_RESTORE);
  window->pump();
  RECT rect;
  GetWindowRect(window->hwnd(), &rect);
  // While minimised the window may have been placed outside the screen. Restoring has to return it
  // to its old corner and width, not to that place.
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 100);
  EXPECT_EQ(rect.right - rect.left, 300);
}

TEST_F(MouseTest, SizeRebuildsTheBuffersAndReports) {
  // Minimising reports a size of 0 x 0. It has to be ignored, because the window needs its 300 x
  // 200 buffers again when it is restored.
  EXPECT_EQ(window->send(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0)), 0);
  EXPECT_TRUE(take_log().empty());
  EXPECT_EQ(window->skin.size().cx, 300);
  EXPECT_TRUE(saw(hooked_messages(), WM_SIZE));
  EXPECT_FALSE(saw(previous_messages(), WM_SIZE));

  // A real change of size, which makes Windows send WM_SIZE. The corner stays at 100, so the right
  // edge has to end at 420.
  SetWindowPos(window->hwnd(), nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(take_log(), (Log{"resize 320 240"}));
  EXPECT_EQ(window->skin.size().cx, 320);
  EXPECT_EQ(window->skin.size().cy, 240);
  // The stored size, the background buffer and the screen rectangle have to change together.
  EXPECT_EQ(window->skin.record()->background.width, 320);
  EXPECT_EQ(window->skin.record()->background.height, 240);
  EXPECT_EQ(window->skin.record()->screen_rect.right, 100 + 320);
}

// ---- Activation and the keyboard focus -------------------------------------------------------------

struct ActivateCase {
  WPARAM wparam;
  Log expected;
};

TEST_F(MouseTest, ActivationRepaintsAndReportsTheFocusedElement) {
  window->send(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_TRUE(take_log().empty());  // no focused element
  // Gives A the focus; without a focused element activation does nothing.
  window->click(AT_A.x, AT_A.y);
  input_log().clear();
  // The low word of wparam holds the state and the high word says whether the window is minimised.
  // The first row sets both, so code that compared the whole value with WA_INACTIVE would take it
  // for an activation.
  const ActivateCase cases[] = {
      {MAKEWPARAM(WA_INACTIVE, 1), {"A paint 2", "focus_lost A"}},
      {WA_ACTIVE, {"A paint -1", "focus_gained A"}},
      {WA_CLICKACTIVE, {"A paint -1", "focus_gained A"}},
      {WA_INACTIVE, {"A paint 2", "focus_lost A"}},
  };
  for (const ActivateCase& c : cases) {
    window->send(WM_ACTIVATE, c.wparam);
    EXPECT_EQ(take_log(), c.expected) << c.wparam;
    // The focus stays with A while the window is inactive, so that A gets it back on the next
    // activation.
    EXPECT_EQ(focused_name(), "A");
  }
}

TEST_F(MouseTest, KillFocusClearsTheFocusOnlyWhileTheWindowStaysActive) {
  window->click(AT_A.x, AT_A.y);
  input_log().clear();
  a.element_disabled(1);
  // Disabling the element may repaint it; only what WM_KILLFOCUS does is of interest.
  take_log();
  window->send(WM_KILLFOCUS);
  EXPECT_EQ(focused_name(), "A");  // disabled: kept
  a.element_disabled(0);
  take_log();

  const HWND other = other_window();
  // With another window active the focus has to be kept, since it is wanted again when this window
  // comes back.
  SetActiveWindow(other);
  take_log();
  window->send(WM_KILLFOCUS);
  EXPECT_TRUE(take_log().empty());
  EXPECT_EQ(focused_name(), "A");

  SetActiveWindow(window->hwnd());
  take_log();
  window->send(WM_KILLFOCUS);
  // Here the element is repainted and the focus dropped, but the callback for a lost focus does
  // not run.
  EXPECT_EQ(take_log(), (Log{"A paint 2"}));
  EXPECT_EQ(focused_name(), "");
  DestroyWindow(other);
}

// ---- Answers -------------------------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  UINT message;
  WPARAM wparam;
  LRESULT result;
  bool hooked;
  bool previous;
};

// Most rows are answered at once, before the hook. The sizes are answered after it, and only the
// plain message goes the whole way to the previous procedure.
TEST_F(MouseTest, MessagesAnsweredAtOnceOrAfterTheHook) {
  NCCALCSIZE_PARAMS params{};
  const AnswerCase cases[] = {
      {"register access key", REGISTER_ACCESS_KEY_MESSAGE, 1, 1, false, false},
      {"background image", GET_BACKGROUND_IMAGE_MESSAGE, 0, 0, false, false},
      {"theme colour", GET_THEME_COLOUR_MESSAGE, 0, RGB(40, 80, 120), false, false},
      {"client area", WM_NCCALCSIZE, TRUE, 1, false, false},
      {"double click", WM_LBUTTONDBLCLK, 0, 0, false, false},
      {"deactivating caption", WM_NCACTIVATE, FALSE, 1, false, false},
      {"activating caption", WM_NCACTIVATE, TRUE, 0, false, false},
      {"minimum and maximum", WM_GETMINMAXINFO, 0, 0, true, false},
      {"plain message", WM_NULL, 0, 0, true, true},
  };
  MINMAXINFO info{};
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    hooked_messages().clear();
    previous_messages().clear();
    LPARAM lparam = 0;
    // These messages carry a pointer in lparam, so the handler needs a real structure to work on.
    if (c.message == WM_NCCALCSIZE) lparam = reinterpret_cast<LPARAM>(&params);
    if (c.message == WM_GETMINMAXINFO) lparam = reinterpret_cast<LPARAM>(&info);
    if (c.message == REGISTER_ACCESS_KEY_MESSAGE) lparam = 'a';
    // The double click is aimed at empty space, so that no element takes part in it.
    if (c.message == WM_LBUTTONDBLCLK) lparam = MAKELPARAM(AT_EMPTY.x, AT_EMPTY.y);
    EXPECT_EQ(window->send(c.message, c.wparam, lparam), c.result);
    EXPECT_EQ(saw(hooked_messages(), c.message), c.hooked);
    EXPECT_EQ(saw(previous_messages(), c.message), c.previous);
  }
}

// ---- Public operations ------------------------------------------------------------------------

TEST_F(MouseTest, SizableAndDraggableSetTheLocks) {
  SkinWindow& skin = window->skin;
  const HWND hwnd = window->hwnd();
  // Only the lowest bit of the value counts in these rows: 2 acts like 0 and 3 like 1.
  const struct {
    int value;
    int resizable;
  } sizable[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  for (const auto& c : sizable) {
    EXPECT_EQ(skin.window_sizable(c.value), c.resizable) << c.value;
    // The lock is the opposite of the answer: a window that can be sized has lock 0.
    EXPECT_EQ(skin.size_lock(), 1 - c.resizable);
    EXPECT_EQ((GetWindowLongA(hwnd, GWL_STYLE) & WS_THICKFRAME) != 0, c.resizable == 1);
    // Without an argument the call only reports the current state.
    EXPECT_EQ(skin.window_sizable(), c.resizable);
  }
  for (const int value : {1, 2, 0}) {
    // Unlike the sizing call, this one keeps the value as given, so 2 comes back as 2.
    EXPECT_EQ(skin.window_draggable(value), value);
    EXPECT_EQ(skin.window_draggable(), value);
    EXPECT_EQ(skin.drag_lock(), value);
  }
}

TEST_F(MouseTest, CaptionButtonCommandsAndKinds) {
  WindowAttachOptions options = InputWindow::no_caption();
  options.caption_flags = CAPTION_CLOSE | CAPTION_MAXIMISE | CAPTION_MINIMISE;
  InputWindow own(options);
  SkinWindow& skin = own.skin;
  // Entries 1 to 3 hold the close, maximise and minimise buttons in this order, which the next
  // checks confirm.
  CaptionButton& close = *skin.caption_buttons()[1];
  CaptionButton& maximise = *skin.caption_buttons()[2];
  CaptionButton& minimise = *skin.caption_buttons()[3];
  EXPECT_EQ(skin.window_caption_button_kind(close.element_id()), CAPTION_BUTTON_CLOSE);
  EXPECT_EQ(skin.window_caption_button_kind(maximise.element_id()), CAPTION_BUTTON_MAXIMISE);
  EXPECT_EQ(skin.window_caption_button_kind(minimise.element_id()), CAPTION_BUTTON_MINIMISE);
  // An id that belongs to no caption button gives kind 0.
  EXPECT_EQ(skin.window_caption_button_kind(0), 0);
  EXPECT_EQ(skin.window_caption_button_kind(99), 0);

  // The command decides which type the argument must have: a number to disable, a text for the
  // tooltip, a rectangle for the bounds. A number other than 0 disables the button, so 5 is stored
  // as 1.
  EXPECT_EQ(skin.window_caption_button_command(CAPTION_BUTTON_MAXIMISE, CAPTION_COMMAND_DISABLE, 5), 0);
  EXPECT_EQ(maximise.disabled(), 1);
  skin.window_caption_button_command(CAPTION_BUTTON_MAXIMISE, CAPTION_COMMAND_DISABLE, 0);
  EXPECT_EQ(maximise.disabled(), 0);

  const Text tip("最小化");
  skin.window_caption_button_command(CAPTION_BUTTON_MINIMISE, CAPTION_COMMAND_TOOLTIP, tip);
  EXPECT_EQ(minimise.tooltip_text(), tip);
  EXPECT_EQ(minimise.tooltip_record().tool_id, 0u);  // applied when the pointer comes

  skin.window_caption_button_command(CAPTION_BUTTON_CLOSE, CAPTION_COMMAND_BOUNDS,
                                     RectF{10.7f, 20.2f, 30.9f, 15.5f});
  // The fractions are cut off and not rounded: 10.7 becomes 10 and 30.9 becomes 30.
  EXPECT_EQ(close.element_bounds(), (RectF{10, 20, 30, 15}));

  // Nothing for a missing kind, an unknown command or the wrong argument.
  skin.window_caption_button_command(CAPTION_BUTTON_MAXIMISE, CAPTION_COMMAND_DISABLE, Text("1"));
  skin.window_caption_button_command(32, CAPTION_COMMAND_DISABLE, 1);
  skin.window_caption_button_command(CAPTION_BUTTON_MAXIMISE, 7, 1);
  // The text "1" is not turned into a number, so the button is still enabled.
  EXPECT_EQ(maximise.disabled(), 0);
}

// From the hook, 0 means that the message is finished, which keeps the window open; -1 lets other
// messages go on as usual.
LRESULT refuse_close(HWND, UINT message, WPARAM, LPARAM) { return message == WM_CLOSE ? 0 : -1; }

// A global, so that the function put in place of the drawing needs no capture to count its calls.
int close_frames = 0;

TEST_F(MouseTest, CloseEffectRunsBeforeTheCloseAndARefusedCloseShowsTheWindowAgain) {
  AnimationCalls& calls = animation_calls();
  // The table of calls is shared by the whole program, so it is kept here and put back at the end.
  const AnimationCalls saved = calls;
  // With the waits taken out the effect runs through at once.
  calls.sleep_ms = [](DWORD) {};
  calls.present = [](HWND, HDC, int, int) { ++close_frames; };
  close_frames = 0;
  const HWND hwnd = window->hwnd();
  window->skin.set_close_effect(CLOSE_EFFECT_FADE);
  window->skin.window_set_message_hook(refuse_close);
  EXPECT_EQ(window->send(WM_CLOSE), 0);
  // The effect draws its frames before the hook is asked, so they are counted although the close
  // is then refused.
  EXPECT_GT(close_frames, 0);
  ASSERT_TRUE(IsWindow(hwnd));
  // Nothing of the fade may stay behind: the alpha value, the layered style and the busy state are
  // all put back. Otherwise the window would stay see-through, or take no mouse input because it
  // still counts as busy.
  EXPECT_EQ(window->skin.record()->alpha, -1);
  EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_FALSE(window->skin.busy());

  // Without the hook nothing refuses the close, so the same message now destroys the window and
  // detaches the skin.
  window->skin.window_set_message_hook(nullptr);
  window->send(WM_CLOSE);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(window->skin.attached());
  calls = saved;
}

}  // namespace
