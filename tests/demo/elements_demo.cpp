// The toolkit's elements to look at: labels, pictures, push buttons in each
// of their states, a group of option buttons and, given "box" on the command
// line, a message box over the window. Stays up until closed.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstring>

#include "resources/embedded.h"
#include "toolkit/core/picture_box.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/startup.h"
#include "toolkit/elements/label.h"
#include "toolkit/elements/message_box.h"
#include "toolkit/elements/push_button.h"
#include "toolkit/elements/radio_button.h"

namespace {

constexpr int WINDOW_WIDTH = 560;
constexpr int WINDOW_HEIGHT = 360;
// Values from WM_APP up are left to applications, so this one does not clash with system messages.
constexpr UINT SHOW_BOX_MESSAGE = WM_APP + 1;
constexpr int PICTURE_SIZE = 56;

// Set once in WinMain before any element exists; show_state reads it as the window handle to send
// with.
HWND demo_window = nullptr;

// Answers 0 for the message it has dealt with and -1 for the rest. WM_DESTROY also gives -1: the
// hook only ends the message loop and does not claim the message.
LRESULT on_demo_message(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message == SHOW_BOX_MESSAGE) {
    show_message_box(hwnd, "确定要添加这个任务吗？\n它将在 2027-1-1-8:00:00 关闭计算机。", 3,
                     MESSAGE_BOX_DEFAULT_TITLE, MESSAGE_BOX_ICON_QUESTION, nullptr, 0);
    return 0;
  }
  return -1;
}

// Sends a mouse message to one element as the window's dispatch would.
void show_state(const Element& element, UINT message) {
  // Elements are addressed by position within a window, so the position is looked up from the id
  // at each call.
  const int index = element.element_window_index();
  const int position = find_element_position(index, element.element_id());
  // Goes to the element directly, so the real pointer plays no part. No release follows a
  // WM_LBUTTONDOWN sent this way, which is how a button is left looking pressed.
  element_send_message(index, position, demo_window, message, 0, 0, RedrawMode::Standalone);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  toolkit_startup();

  // Centres the window on the primary screen: at 1920 pixels wide, x is (1920 - 560) / 2 = 680.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - WINDOW_WIDTH) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - WINDOW_HEIGHT) / 2;
  demo_window =
      CreateWindowExA(0, TOOLKIT_WINDOW_CLASS, "Kestrune 元素演示", WS_POPUP | WS_MINIMIZEBOX, x, y,
                      WINDOW_WIDTH, WINDOW_HEIGHT, nullptr, nullptr, instance, nullptr);
  if (const HICON icon = load_program_icon(16))
    SendMessageA(demo_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

  SkinWindow window;
  // Set before attaching, so the hook is in place for the first message the skinned window
  // handles.
  window.window_set_message_hook(on_demo_message);
  WindowAttachOptions options;
  options.skin = embedded_png(EmbeddedPng::MainWindowSkin);
  window.window_attach(demo_window, options);
  const HWND hwnd = demo_window;

  // Labels.
  Label heading, plain, framed, shadowed;
  LabelOptions big;
  big.size = 16;
  big.style = 1;
  heading.label_create(hwnd, "标签、图片、按钮和选项按钮", 20, 36, 400, 26, big);
  plain.label_create(hwnd, "普通标签", 20, 70, 110, 24);
  LabelOptions gradient;
  gradient.gradient_mode = GRADIENT_VERTICAL;
  gradient.gradient_colour1 = make_argb(RGB(255, 255, 255), 200);
  gradient.gradient_colour2 = make_argb(RGB(0, 136, 255), 160);
  gradient.border = BORDER_SINGLE;
  gradient.alignment = TEXT_ALIGN_CENTRE_MIDDLE;
  framed.label_create(hwnd, "渐变与边框", 140, 70, 120, 24, gradient);
  LabelOptions shadow;
  shadow.effect = TEXT_EFFECT_SHADOW_DOWN_RIGHT;
  shadow.text_colour = make_argb(RGB(0, 70, 160), 240);
  shadow.alignment = TEXT_ALIGN_CENTRE_MIDDLE;
  shadowed.label_create(hwnd, "阴影文字", 270, 70, 110, 24, shadow);

  // Pictures.
  PictureBox pictures[4];
  const EmbeddedPng kinds[] = {EmbeddedPng::ShutDown, EmbeddedPng::LogOff, EmbeddedPng::Restart,
                               EmbeddedPng::RunProgram};
  // Each picture starts 56 + 12 = 68 pixels after the one before: 20, 88, 156 and 224.
  for (int i = 0; i < 4; ++i)
    pictures[i].picture_create(hwnd, 20 + i * (PICTURE_SIZE + 12), 106, PICTURE_SIZE, PICTURE_SIZE,
                               embedded_png(kinds[i]));

  // Push buttons, one in each state.
  PushButton normal, hot, pressed, focused, disabled;
  normal.push_button_create(hwnd, "正常(&N)", 20, 186, 90, 28);
  hot.push_button_create(hwnd, "悬停(&H)", 120, 186, 90, 28);
  pressed.push_button_create(hwnd, "按下(&P)", 220, 186, 90, 28);
  focused.push_button_create(hwnd, "焦点(&F)", 320, 186, 90, 28);
  disabled.push_button_create(hwnd, "禁用(&D)", 420, 186, 90, 28);
  disabled.element_disabled(1);
  // The window holds the focus and takes an element id, so the look of the focused button comes
  // from the window rather than from a message sent to the button.
  window.window_set_focus(focused.element_id());
  show_state(hot, WM_MOUSEMOVE);
  show_state(pressed, WM_LBUTTONDOWN);

  // A group of option buttons.
  Label group_caption;
  group_caption.label_create(hwnd, "任务类型：", 20, 232, 90, 24);
  RadioButton kinds_group[4];
  const char* captions[] = {"关机(&S)", "注销(&L)", "重启(&R)", "运行程序(&U)"};
  for (int i = 0; i < 4; ++i) {
    RadioButtonOptions radio;
    // Exactly one button of the group starts checked, the first.
    radio.checked = i == 0 ? 1 : 0;
    kinds_group[i].radio_button_create(hwnd, captions[i], 110 + i * 100, 232, 96, 24, radio);
  }
  // Puts the hover look on an unchecked button, so it can be compared with the checked and the
  // idle ones.
  show_state(kinds_group[2], WM_MOUSEMOVE);
  Label note;
  LabelOptions small;
  small.text_colour = make_argb(RGB(60, 60, 60), 230);
  note.label_create(hwnd, "Alt+字母按下按钮；Tab 移动焦点；Enter 或空格激活。", 20, 276, 500, 24,
                    small);

  // Shown only now, with all elements created, so the window appears complete.
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Matches "box" anywhere in the command line. The message is posted, not sent, so the box opens
  // from the loop below and WinMain does not wait here for its answer.
  if (command_line && std::strstr(command_line, "box")) PostMessageA(hwnd, SHOW_BOX_MESSAGE, 0, 0);
  MSG msg;
  // GetMessage returns 0 for WM_QUIT and -1 on failure; the comparison with 0 ends the loop on
  // both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
