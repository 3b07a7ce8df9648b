// A skinned window to look at: the main window's skin, its caption and a few
// tiles drawn through the element redraw protocol. Stays up until closed.
#include <windows.h>
#include <commctrl.h>

#include "resources/embedded.h"
#include "toolkit/core/element_redraw.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/text_paint.h"

namespace {

constexpr int WINDOW_WIDTH = 545;
constexpr int WINDOW_HEIGHT = 353;
constexpr float TILE_CORNER = 8;

// A rounded tile with a centred caption.
class DemoTile : public Element {
 public:
  DemoTile(Text caption, ARGB fill) : caption_(std::move(caption)), fill_(fill) {}

  void create(HWND hwnd, float x, float y, float width, float height) {
    // The last two arguments make the tile visible and not focusable, so it stays out of the way
    // of the keyboard focus.
    element_create(hwnd, {x, y, width, height}, ELEMENT_LABEL, 1, 0);
    element_redraw();
  }

  LRESULT on_message(HWND, UINT message, WPARAM, LPARAM, int window_index, int position,
                     RedrawMode mode) override {
    if (message == WM_PAINT) paint(window_index, position, mode);
    return 0;
  }

 private:
  void paint(int window_index, int position, RedrawMode mode) {
    // Begin and end get the same bounds, the same fade value of 0 and the same mode. What lies
    // between them draws into the window's compose buffer, so drawing before the begin call or
    // after the end call would fall outside the protocol.
    const RectF bounds = element_record(window_index, position)->bounds;
    element_redraw_begin(window_index, position, bounds, 0, mode);
    GpGraphics* graphics = window_compose_graphics(window_index);
    rounded_rect_paint(graphics, bounds, TILE_CORNER, fill_, make_argb(RGB(255, 255, 255), 160));
    text_paint(bounds, graphics, caption_, default_font(), make_argb(RGB(255, 255, 255), 255),
               TEXT_ALIGN_CENTRE_MIDDLE, 0, 0, 0, TEXT_EFFECT_SHADOW_DOWN_RIGHT);
    element_redraw_end(window_index, position, bounds, 0, mode, true);
  }

  Text caption_;
  ARGB fill_;
};

// Returns -1 even for WM_DESTROY, so quitting the loop does not claim the message.
LRESULT quit_on_destroy(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return -1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  toolkit_startup();

  const int x = (GetSystemMetrics(SM_CXSCREEN) - WINDOW_WIDTH) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - WINDOW_HEIGHT) / 2;
  const HWND hwnd =
      CreateWindowExA(0, TOOLKIT_WINDOW_CLASS, "Kestrune 皮肤演示", WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, x, y,
                      WINDOW_WIDTH, WINDOW_HEIGHT, nullptr, nullptr, instance, nullptr);
  // A null icon only skips the message; the demo runs on without it.
  if (const HICON icon = load_program_icon(16))
    SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

  SkinWindow window;
  // The hook goes in before attaching, so it is there for the first message the skinned window
  // handles.
  window.window_set_message_hook(quit_on_destroy);
  WindowAttachOptions options;
  options.skin = embedded_png(EmbeddedPng::MainWindowSkin);
  window.window_attach(hwnd, options);

  DemoTile shut_down("关机", make_argb(RGB(200, 60, 50), 220));
  DemoTile log_off("注销", make_argb(RGB(60, 130, 200), 220));
  DemoTile restart("重启", make_argb(RGB(60, 160, 90), 220));
  // Spans x 250 to 370 and y 100 to 160, so it covers a 50 x 20 corner of both "注销" and "重启". It
  // is created last and so lies on top, and its lower alpha lets them show through.
  DemoTile overlap("叠放", make_argb(RGB(90, 60, 160), 200));
  shut_down.create(hwnd, 40, 60, 120, 60);
  log_off.create(hwnd, 180, 60, 120, 60);
  restart.create(hwnd, 320, 60, 120, 60);
  overlap.create(hwnd, 250, 100, 120, 60);

  // The tiles are created while the window is hidden, so they appear together with it.
  ShowWindow(hwnd, SW_SHOWNORMAL);
  MSG msg;
  // Ends on WM_QUIT, which gives 0, and also on failure, which gives -1.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
