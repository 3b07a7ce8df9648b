// The modal message box, driven from its show callback: every way of closing
// it, its size rules, icon and beep, the owner's skin, and the loops and
// timers around it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/embedded.h"
#include "tests/core_window_support.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/text_format.h"
#include "toolkit/elements/message_box.h"

namespace {

// What the show callback saw and does; a plain routine reaches it here.
struct ShowProbe {
  // Run by on_show once the fields below are filled. The fixture's show() wraps the test's own
  // callback in it to arm the guard timer first.
  std::function<void(HWND box, int width, int height)> action;
  HWND box = nullptr;
  HWND owner = nullptr;
  int width = 0;
  int height = 0;
  RectF text_bounds;
  // Latches to true and is not cleared by the hooks, so a test that shows several boxes resets it
  // before each one. Set by watch_posted, or by destroy_box where no posted message reaches the
  // box.
  bool owner_disabled_while_open = false;
  // Sampled by watch_sent when WM_DESTROY is on its way to the box.
  bool owner_enabled_at_destroy = false;
  bool icon_property_left_at_destroy = false;
  // Set by give_up when the box was still open after the guard time; a test that sees it true has
  // a box that did not close by itself.
  bool gave_up = false;
};
// Hook procedures, timer procedures and the show callback carry no user pointer, so they all share
// this one instance. SetUp replaces its contents before each test.
ShowProbe& probe() {
  static ShowProbe p;
  return p;
}

// Records first and acts second: the action may resize the box or queue its closing, and the hooks
// recognise the box by the handle stored here.
void on_show(HWND box, int width, int height) {
  ShowProbe& p = probe();
  p.box = box;
  p.width = width;
  p.height = height;
  p.text_bounds = message_box_text().element_bounds();
  if (p.action) p.action(box, width, height);
}

// The beep types asked for, in call order. Shared state like the probe, so SetUp and the icon test
// clear it before counting.
std::vector<UINT>& beeps() {
  static std::vector<UINT> log;
  return log;
}
BOOL record_beep(UINT type) {
  beeps().push_back(type);
  return TRUE;
}
// The box stays hidden: showing a top-level window under Xvfb takes seconds.
BOOL stay_hidden(HWND, int) { return TRUE; }
// At namespace scope because set_message_box_system is given its address, which has to stay valid
// until TearDown passes null.
constexpr MessageBoxSystem RECORDING{record_beep, stay_hidden};

// Posted messages on their way to the box, and the box's last sent messages
// before its own procedure sees them.
LRESULT CALLBACK watch_posted(int code, WPARAM wparam, LPARAM lparam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lparam);
  // The test for a null hwnd matters: thread messages and windowless timers carry none, and would
  // equal a probe box that is not recorded yet.
  if (code == HC_ACTION && msg->hwnd && msg->hwnd == probe().box && probe().owner &&
      !IsWindowEnabled(probe().owner))
    probe().owner_disabled_while_open = true;
  return CallNextHookEx(nullptr, code, wparam, lparam);
}
// A WH_CALLWNDPROC hook runs before the window procedure, so both samples show what the box had
// already done by then, not what it does in response to the message.
LRESULT CALLBACK watch_sent(int code, WPARAM wparam, LPARAM lparam) {
  const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
  if (code == HC_ACTION && sent->message == WM_DESTROY && sent->hwnd == probe().box)
    probe().owner_enabled_at_destroy = IsWindowEnabled(probe().owner) != FALSE;
  // WM_NCDESTROY is the last message a window gets, so a property still present here was not
  // removed during WM_DESTROY or earlier.
  if (code == HC_ACTION && sent->message == WM_NCDESTROY && sent->hwnd == probe().box)
    probe().icon_property_left_at_destroy =
        GetPropA(sent->hwnd, MESSAGE_BOX_ICON_PROPERTY) != nullptr;
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// A box that nothing closes is destroyed after a while, so that a fault fails
// the test instead of hanging it.
void CALLBACK give_up(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer without a window repeats until it is killed by the id handed to this procedure.
  KillTimer(nullptr, timer);
  if (IsWindow(probe().box)) {
    probe().gave_up = true;
    DestroyWindow(probe().box);
  }
}
// The DestroyWindow way of closing. Its timer has no window, so watch_posted does not count the
// message as one for the box, and the owner's state has to be sampled here before the box goes.
void CALLBACK destroy_box(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (!IsWindowEnabled(probe().owner)) probe().owner_disabled_while_open = true;
  DestroyWindow(probe().box);
}

BOOL CALLBACK count_window(HWND, LPARAM counter) {
  // The LPARAM is the address of the int in thread_windows; returning TRUE keeps the enumeration
  // going.
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}
// Counts this thread's top-level windows, hidden ones included, so a box that was left behind
// shows up as a higher number than before.
int thread_windows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), count_window, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Packs x in the low word and y in the high word, as mouse messages expect, with fractions
// dropped. A button at (237, 114) of 70 x 24 gives (272, 126).
LPARAM centre_of(const RectF& r) {
  return MAKELPARAM(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
}
// Posted, not sent: the show callback returns first, and the messages then come through a message
// loop, where watch_posted sees them. The up message has no MK_LBUTTON because the button is
// released by then.
void click(HWND box, const RectF& r) {
  PostMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, centre_of(r));
  PostMessageA(box, WM_LBUTTONUP, 0, centre_of(r));
}

// Gives each test an attached owner window, the recording system functions and the two hooks.
// Tests call show(), which returns when the box has closed, and then read what the probe kept.
class MessageBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    WindowAttachOptions options;
    options.caption_flags = 0;
    owner.attach(options);
    set_message_box_system(&RECORDING);
    // Drops the previous test's action and handles; the owner is stored after this, since the
    // reset would wipe it.
    probe() = ShowProbe{};
    probe().owner = owner.hwnd();
    beeps().clear();
    // Hooked for the current thread alone, which needs no module handle. The probe is already
    // reset, so neither hook can match a box from an earlier test.
    posted_hook = SetWindowsHookExA(WH_GETMESSAGE, watch_posted, nullptr, GetCurrentThreadId());
    sent_hook = SetWindowsHookExA(WH_CALLWNDPROC, watch_sent, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    UnhookWindowsHookEx(posted_hook);
    UnhookWindowsHookEx(sent_hook);
    set_message_box_system(nullptr);
  }
  // Shows a box whose show callback runs `action` and arms the guard.
  int show(const Text& text, int buttons, std::function<void(HWND, int, int)> action, int icon = 0,
           int beep = 1, HWND box_owner = nullptr) {
    UINT_PTR guard = 0;
    // The guard id is captured by reference and lives in this call's frame, so the action may run
    // only while show_message_box is still on the stack.
    probe().action = [action, &guard](HWND box, int w, int h) {
      // With no window given, SetTimer picks the id itself, and that id is needed to kill the
      // timer below.
      guard = SetTimer(nullptr, 0, 5000, give_up);
      if (action) action(box, w, h);
    };
    const int result = show_message_box(box_owner ? box_owner : owner.hwnd(), text, buttons, "标题",
                                        icon, on_show, beep);
    // Zero means the callback did not run and no timer exists. Otherwise the timer has to go, or
    // it could fire during a later box and destroy that one. If give_up has already killed it,
    // this call merely fails.
    if (guard) KillTimer(nullptr, guard);
    return result;
  }

  TestWindow owner{300, 200};
  HHOOK posted_hook = nullptr;
  HHOOK sent_hook = nullptr;
};

// ---- Every way of closing it -----------------------------------------------------------------

enum class Close {
  // The order is tied to the name table in close_name, which is indexed by the enumerator's value.
  Enter,
  Space,
  Escape,
  ClickRight,
  ClickMiddle,
  ClickLeft,
  CloseButton,
  AltF4,
  SystemMenuClose,
  Destroy
};

const char* close_name(Close close) {
  // One entry for each enumerator in the same order: CloseButton is 6 and names[6] is "close
  // button". A new way of closing needs its name at the same place.
  const char* names[] = {
      "Enter",      "Space",        "Escape", "click right",       "click middle",
      "click left", "close button", "Alt+F4", "system menu close", "DestroyWindow"};
  return names[static_cast<int>(close)];
}

// Only queues the closing: each way posts a message or starts a timer, so the show callback can
// return and the box's loop does the rest. Click targets are read from the live elements, so the
// box must be open.
void close_by(Close close, HWND box) {
  switch (close) {
    case Close::Enter:
      PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
      break;
    case Close::Space:
      PostMessageA(box, WM_KEYDOWN, VK_SPACE, 1);
      break;
    case Close::Escape:
      PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 1);
      break;
    case Close::ClickRight:
      click(box, message_box_button_right().element_bounds());
      break;
    case Close::ClickMiddle:
      click(box, message_box_button_middle().element_bounds());
      break;
    case Close::ClickLeft:
      click(box, message_box_button_left().element_bounds());
      break;
    case Close::CloseButton:
      click(box, message_box_window().caption_buttons()[1]->element_bounds());
      break;
    case Close::AltF4:
      // KF_ALTDOWN is a flag of the high word; shifted by 16 it becomes bit 29, the one that says
      // Alt is held. With the repeat count of 1 the value is 0x20000001.
      PostMessageA(box, WM_SYSKEYDOWN, VK_F4, 1 | (KF_ALTDOWN << 16));
      break;
    case Close::SystemMenuClose:  // also the taskbar's close
      PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Close::Destroy:
      // A timer lets the box enter its loop before it is destroyed; a direct DestroyWindow here
      // would still be inside the show callback.
      SetTimer(nullptr, 0, 1, destroy_box);
      break;
  }
}

TEST_F(MessageBoxTest, EveryButtonSetAndEveryWayOfClosing) {
  // The codes of the left, middle and right buttons of each set; -1: no button.
  const int codes[][3] = {{-1, -1, 0}, {-1, 0, 1}, {4, 3, 2}, {5, 6, 1}, {-1, 5, 6}, {-1, 3, 1}};
  const Close all[] = {Close::Enter,       Close::Space,       Close::Escape,
                       Close::ClickRight,  Close::ClickMiddle, Close::ClickLeft,
                       Close::CloseButton, Close::AltF4,       Close::SystemMenuClose,
                       Close::Destroy};
  // Taken after SetUp, so it includes the owner, and every closed box must bring the count back to
  // it.
  const int windows_before = thread_windows();
  // The set number indexes the table of codes, so a new button set needs a row there.
  for (int set = 0; set < MESSAGE_BOX_BUTTON_SETS; ++set) {
    for (const Close close : all) {
      // Escape, the caption button, Alt+F4, the system menu and DestroyWindow keep this value in
      // every set.
      int expected = MESSAGE_BOX_CANCEL;
      // Enter and Space are expected to act as the right button. In set 3 they give 1, while
      // clicks on the middle and left buttons give 6 and 5.
      if (close == Close::Enter || close == Close::Space || close == Close::ClickRight)
        expected = codes[set][2];
      if (close == Close::ClickMiddle) expected = codes[set][1];
      if (close == Close::ClickLeft) expected = codes[set][0];
      if (expected == -1) continue;  // no such button in this set
      SCOPED_TRACE(std::string("set ") + std::to_string(set) + ", " + close_name(close));
      // The three flags start at the value that fails, so the checks below pass only if a hook or
      // the timer really sampled the box.
      probe().owner_disabled_while_open = false;
      probe().owner_enabled_at_destroy = false;
      probe().icon_property_left_at_destroy = true;
      const int result = show(
          "文本", set, [close](HWND box, int, int) { close_by(close, box); },
          MESSAGE_BOX_ICON_QUESTION, 0);
      EXPECT_FALSE(probe().gave_up);
      EXPECT_EQ(result, expected);
      EXPECT_TRUE(probe().owner_disabled_while_open);
      // Every way but DestroyWindow closes it first: the owner is enabled
      // before the box goes, so the activation can return to it.
      if (close != Close::Destroy)
        EXPECT_TRUE(probe().owner_enabled_at_destroy)
            << "the owner was still disabled when the box's WM_DESTROY arrived";
      EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
      EXPECT_FALSE(IsWindow(probe().box));
      EXPECT_FALSE(probe().icon_property_left_at_destroy);
      EXPECT_EQ(thread_windows(), windows_before);
      // The window object outlives the box; index 0 shows that it no longer refers to a window.
      EXPECT_EQ(message_box_window().window_index(), 0);
    }
  }
}

TEST_F(MessageBoxTest, ButtonsStandWhereTheSetPutsThem) {
  show("文本", 3, [](HWND box, int w, int h) {
    const RectF right = message_box_button_right().element_bounds();
    const RectF middle = message_box_button_middle().element_bounds();
    const RectF left = message_box_button_left().element_bounds();
    // As first laid out, the buttons are 75 px apart, a gap of 5. In a box 320 x 150 their left
    // edges are at 237, 162 and 87, and their top is at 114.
    EXPECT_EQ(right, make_rectf(w - 83, h - 36, 70, 24));
    EXPECT_EQ(middle, make_rectf(w - 158, h - 36, 70, 24));
    EXPECT_EQ(left, make_rectf(w - 233, h - 36, 70, 24));
    EXPECT_EQ(message_box_button_right().push_button_text(), Text("取消"));
    EXPECT_EQ(message_box_button_left().push_button_text(), Text("是"));
    // A resize lays them out 80 px apart.
    MoveWindow(box, 10, 10, w + 40, h + 20, FALSE);
    // MoveWindow delivers the size change before it returns, so the new bounds can be read at
    // once. From 320 x 150 the box becomes 360 x 170, with left edges at 275, 195 and 115 and the
    // top at 134.
    EXPECT_EQ(message_box_button_right().element_bounds(),
              make_rectf(w + 40 - 85, h + 20 - 36, 70, 24));
    EXPECT_EQ(message_box_button_middle().element_bounds(),
              make_rectf(w + 40 - 165, h + 20 - 36, 70, 24));
    EXPECT_EQ(message_box_button_left().element_bounds(),
              make_rectf(w + 40 - 245, h + 20 - 36, 70, 24));
    PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 1);
  });
  EXPECT_FALSE(probe().gave_up);
}

TEST_F(MessageBoxTest, ASetWithoutButtonsClosesOnlyByItsCaptionButton) {
  // Set 9 has no row in the table of codes above; such a number still opens a box, but one without
  // buttons.
  const int result = show("文本", 9, [](HWND box, int, int) {
    // Id 0 means the element was not created, and position 0 that nothing has the focus.
    EXPECT_EQ(message_box_button_right().element_id(), 0);
    EXPECT_EQ(message_box_window().focused_position(), 0);
    close_by(Close::CloseButton, box);
  });
  EXPECT_FALSE(probe().gave_up);
  EXPECT_EQ(result, MESSAGE_BOX_CANCEL);
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
}

// ---- Size
// ----------------------------------------------------------------------------------------

TEST_F(MessageBoxTest, TheBoxGrowsToItsText) {
  // Measured as the box measures: the default font on a window's compose graphics.
  TestWindow scratch(100, 100);
  scratch.attach({});
  auto measure = [&](const Text& text) {
    RectF bounds;
    EXPECT_TRUE(measure_text(scratch.record().compose.graphics, text, default_font(), nullptr,
                             RectF{}, bounds));
    return bounds;
  };
  std::string line = "x";
  while (measure(line).width < 400) line += "x";
  const RectF long_line = measure(line);
  // The loop stops at the first width of 400 or more, so an overshoot of 10 would mean an x at
  // least that wide, and the cases below would no longer describe a line of about 400 pixels.
  ASSERT_LT(long_line.width, 410);
  // Three lines of text; the last case depends on whether their height exceeds the 50 px the text
  // has by default.
  const RectF two_lines = measure("第一行\n第二行\n第三行");

  struct Case {
    const char* name;
    Text text;
    int icon;
    int width, height;
    RectF text_bounds;
  };
  // Expected text sizes are whole pixels with the fraction dropped. A line of 403.5 gives a text
  // width of 413 and a box 463 wide, or 523 with an icon.
  const auto trunc = [](float v) { return static_cast<float>(static_cast<int>(v)); };
  const Case cases[] = {
      {"fits", "短", 0, 320, 150, {30, 47, 260, 50}},
      {"fits, icon", "短", MESSAGE_BOX_ICON_ERROR, 320, 150, {85, 47, 200, 50}},
      {"a 400-pixel line",
       line,
       0,
       static_cast<int>(long_line.width + 60),
       150,
       {30, 47, trunc(long_line.width + 10), 50}},
      {"a 400-pixel line, icon",
       line,
       MESSAGE_BOX_ICON_ERROR,
       static_cast<int>(long_line.width + 120),
       150,
       {85, 47, trunc(long_line.width + 10), 50}},
      {"three lines",
       "第一行\n第二行\n第三行",
       0,
       320,
       two_lines.height > 50 ? static_cast<int>(two_lines.height + 100) : 150,
       {30, 43, 260, two_lines.height > 50 ? trunc(two_lines.height + 5) : 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(
        c.text, 0, [](HWND box, int, int) { PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1); }, c.icon,
        0);
    // Read after the box has closed: on_show copied the sizes into the probe while it was open.
    EXPECT_EQ(probe().width, c.width);
    EXPECT_EQ(probe().height, c.height);
    EXPECT_EQ(probe().text_bounds, c.text_bounds);
  }
}

// ---- Icon and beep -----------------------------------------------------------------------------

TEST_F(MessageBoxTest, TheIconCodePicksTheCellAndTheBeep) {
  Image strip;
  strip.image_load_from_bytes(embedded_png(EmbeddedPng::MessageBoxIcons));
  // Five cells of 40 px side by side, so the cell offsets in the table run from 0 to 160. The
  // expected pixels come from this strip, not from constants.
  ASSERT_EQ(strip.image_width(), 200);
  struct Case {
    int icon;
    int beep;
    int cell;  // -1: no icon
    // The whole log is compared, so an empty list means no beep at all: either the beep argument
    // is 0, or there is no icon to choose a sound by.
    std::vector<UINT> beeps;
  };
  const Case cases[] = {
      {MESSAGE_BOX_ICON_QUESTION, 1, 80, {0x20}},     {2, 1, 0, {2}},
      {MESSAGE_BOX_ICON_QUESTION, 0, 80, {}},         {0, 1, -1, {}},
      {MESSAGE_BOX_ICON_SUCCESS, 1, 160, {0x80}},     {MESSAGE_BOX_ICON_WARNING, 1, 40, {0x30}},
      {MESSAGE_BOX_ICON_INFORMATION, 1, 120, {0x40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    beeps().clear();
    int matched = 0, compared = 0;
    bool plain_where_the_icon_goes = false;
    show(
        "文本", 0,
        [&](HWND box, int, int) {
          const WindowBuffer& background = message_box_window().record()->background;
          // (50, 60) lies inside the icon's square, which spans 30 to 69 across and 40 to 79 down;
          // (200, 60) is on the same row well outside it. They match only when no icon was drawn.
          plain_where_the_icon_goes = background.pixel(50, 60) == background.pixel(200, 60);
          if (c.cell >= 0) {
            for (int y = 0; y < 40; ++y)
              for (int x = 0; x < 40; ++x) {
                const ARGB cell = strip.image_get_pixel(c.cell + x, y);
                // Translucent pixels blend with whatever is behind them, so only opaque ones have
                // a known result.
                if ((cell >> 24) != 255) continue;
                ++compared;
                // The icon is drawn unscaled at (30, 40): for the cell at 80, strip pixel (85, 7)
                // must appear at (35, 47). The tolerance of 2 allows for rounding.
                if (colour_near(background.pixel(30 + x, 40 + y), premultiplied(cell), 2))
                  ++matched;
              }
          }
          PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
        },
        c.icon, c.beep);
    EXPECT_EQ(beeps(), c.beeps);
    EXPECT_EQ(plain_where_the_icon_goes, c.cell < 0);
    if (c.cell >= 0) {
      // Without a minimum, a cell with no opaque pixels would pass the next check as 0 equal to 0.
      EXPECT_GT(compared, 100);
      EXPECT_EQ(matched, compared);
    }
  }
}

// ---- The owner's skin
// ------------------------------------------------------------------------------

TEST_F(MessageBoxTest, AFramedSkinnedOwnerLendsItsSkin) {
  // Far from the skin's pixel colour, so the test can tell whether the box took the owner's
  // current theme colour or one derived from the image.
  const COLORREF owner_colour = RGB(200, 40, 60);
  const COLORREF skin_pixel = RGB(10, 120, 30);
  struct Case {
    const char* name;
    bool image;
    int frame_style;
    // Whether the box takes over the owner's look. The last case has both image and colour and
    // still lends nothing, because its frame is FRAME_PLAIN.
    bool lends;
  };
  const Case cases[] = {{"image and colour", true, FRAME_SQUARE, true},
                        {"colour only", false, 9, true},
                        {"plain owner", true, FRAME_PLAIN, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh owner for each case, passed to show() in place of the fixture's. The probe still
    // points at the fixture's owner, so the hook flags say nothing about this one.
    TestWindow skinned(200, 120);
    WindowAttachOptions options;
    options.caption_flags = 0;
    if (c.image)
      options.skin =
          png_bytes(60, 40, [&](int, int) { return make_argb(skin_pixel, 255) | 0xFF000000; });
    options.theme_colour = owner_colour;
    options.frame_style = c.frame_style;
    skinned.attach(options);
    // Attaching composes with the skin's pixel; the colour the owner has now differs from it.
    skinned.skin.set_theme_colour(owner_colour);
    GpImage* owner_image = skinned.skin.background_image().image_get_handle();
    COLORREF theme = 0, theme_after_growth = 0;
    int frame = -1;
    GpBitmap* copy = nullptr;
    UINT copy_width = 0;
    show(
        "文本", 1,
        [&](HWND box, int w, int h) {
          theme = message_box_window().theme_colour();
          frame = message_box_window().frame_style();
          copy = message_box_background();
          // The width has to be read while the box is open; afterwards the bitmap is released and
          // the pointer serves only for comparison.
          if (copy) GdipGetImageWidth(copy, &copy_width);
          EXPECT_EQ(message_box_window().window_background_image_handle(), copy);
          // Grown afterwards, it keeps the colour it was given.
          MoveWindow(box, 0, 0, w + 100, h + 50, FALSE);
          theme_after_growth = message_box_window().theme_colour();
          PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 1);
        },
        0, 1, skinned.hwnd());
    EXPECT_EQ(theme, c.lends ? owner_colour : RGB(0, 136, 255));
    EXPECT_EQ(theme_after_growth, theme);
    EXPECT_EQ(frame, c.lends ? c.frame_style : FRAME_DEFAULT);
    const bool has_copy = c.lends && c.image;
    EXPECT_EQ(copy != nullptr, has_copy);
    if (has_copy) {
      EXPECT_NE(static_cast<GpImage*>(copy), owner_image);
      // 60 is the width of the skin image, not of the 200 px owner: the copy keeps the image's own
      // size.
      EXPECT_EQ(copy_width, 60u);
    }
    // The window released the copy with itself, and nothing holds it any more.
    EXPECT_EQ(message_box_background(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(skinned.hwnd()));
  }
}

// ---- Loops, timers and a second box
// ------------------------------------------------------------------

int ticks = 0;
void CALLBACK count_tick(HWND hwnd, UINT, UINT_PTR timer, DWORD) {
  // A timer procedure gets no user data, hence the global count. The third tick stops the timer,
  // so the count stays at 3, and asks the box to close.
  if (++ticks == 3) {
    KillTimer(hwnd, timer);
    PostMessageA(probe().box, WM_KEYDOWN, VK_ESCAPE, 1);
  }
}

TEST_F(MessageBoxTest, TimersOfOtherWindowsKeepFiringWhileTheBoxIsOpen) {
  // If the box's loop held back messages of other windows, the count would not reach 3 and the
  // Escape that closes the box would not be posted.
  TestWindow other(50, 50);
  ticks = 0;
  const int result =
      show("文本", 0, [&](HWND, int, int) { SetTimer(other.hwnd(), 7, 10, count_tick); });
  EXPECT_FALSE(probe().gave_up);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(result, MESSAGE_BOX_CANCEL);
}

TEST_F(MessageBoxTest, AQuitWhileTheBoxIsOpenEndsTheOuterLoopToo) {
  // The quit message is taken by the box's own loop, which must close the box and then post the
  // quit again for the loop outside.
  const int result = show("文本", 1, [](HWND, int, int) { PostQuitMessage(42); });
  EXPECT_EQ(result, MESSAGE_BOX_CANCEL);
  EXPECT_FALSE(IsWindow(probe().box));
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
  MSG msg{};
  // Removes the message as well as checking for it; left in the queue, it would end the loop of
  // the next test's box.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 42u);
}

// The show callback of a second box: one that opened would run a loop of its
// own that nothing ends, so it is closed at once.
void close_second_box(HWND box, int, int) {
  ADD_FAILURE() << "a second box opened while the first was open";
  DestroyWindow(box);
}

TEST_F(MessageBoxTest, ASecondBoxWhileOneIsOpenIsRefusedAndLeavesTheFirstAlone) {
  // Starts at a value that is not the expected result, so the check below proves that the second
  // call returned.
  int second = -1;
  int windows_during = 0, windows_after_second = 0;
  const int first = show("第一个", 4, [&](HWND box, int, int) {
    windows_during = thread_windows();
    second = show_message_box(nullptr, "第二个", 1, MESSAGE_BOX_DEFAULT_TITLE, 0, close_second_box);
    windows_after_second = thread_windows();
    // The refused call must not have touched the shared elements: text and buttons still belong to
    // the first box.
    EXPECT_EQ(message_box_text().label_text(), Text("第一个"));
    EXPECT_EQ(message_box_button_right().push_button_text(), Text("否"));
    // Enter gives the code of the right button, which in set 4 is 6, the "否" checked above.
    PostMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
  });
  EXPECT_EQ(second, MESSAGE_BOX_CANCEL);
  EXPECT_EQ(windows_after_second, windows_during);
  EXPECT_EQ(first, MESSAGE_BOX_NO);
  // Once closed, the next box opens as usual.
  EXPECT_EQ(show("再来", 1, [](HWND box, int, int) { close_by(Close::ClickMiddle, box); }),
            MESSAGE_BOX_OK);
}

TEST_F(MessageBoxTest, AWindowThatCannotBeCreatedGivesCancelAtOnce) {
  // An owner that is no window: CreateWindowExA fails.
  const int result = show_message_box(reinterpret_cast<HWND>(0x1234), "文本", 1, "t", 0, on_show);
  EXPECT_EQ(result, MESSAGE_BOX_CANCEL);
  EXPECT_EQ(probe().box, nullptr);
}

}  // namespace
