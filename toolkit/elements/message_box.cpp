/*
 * Builds a modal box from one shared set of objects and pumps messages until its window is gone.
 * show_message_box creates the window hidden, attaches the skin, fits the size to the text,
 * borrows the owner's look, adds buttons and label, and only then shows the box and disables the
 * owner. The result starts as cancel; on_message_box_activate replaces it with the number in the
 * clicked button's tag and posts WM_CLOSE. The closing paths call enable_owner before the window
 * disappears, and the cleared box handle lets the next box open.
 */
#include "toolkit/elements/message_box.h"

#include <cmath>

#include "host/convert.h"
#include "resources/embedded.h"
#include "toolkit/core/image.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/text_format.h"

namespace {

constexpr int START_WIDTH = 320;
constexpr int START_HEIGHT = 150;
constexpr float TEXT_TOP = 43;
constexpr float TEXT_LEFT = 30;
constexpr float TEXT_LEFT_WITH_ICON = 85;
constexpr int MARGIN_ACROSS = 60;
constexpr int MARGIN_ACROSS_WITH_ICON = 120;
constexpr int MARGIN_DOWN = 100;
constexpr float TEXT_EXTRA_WIDTH = 10;
constexpr float TEXT_EXTRA_HEIGHT = 5;
constexpr float ONE_LINE_HEIGHT = 30;
constexpr float ONE_LINE_DROP = 4;
// Slack for the one-line test in fit_text, so that a height equal to 30 but for rounding does not
// count as shorter.
constexpr double TOLERANCE = 1e-7;

constexpr COLORREF BOX_THEME_COLOUR = RGB(0, 136, 255);
constexpr int BOX_ALPHA = 170;
constexpr int BOX_CAPTION_FLAGS = CAPTION_TEXT | CAPTION_CLOSE;
constexpr ARGB TEXT_COLOUR = make_argb(RGB(0, 0, 0), 210);

constexpr int BUTTON_WIDTH = 70;
constexpr int BUTTON_HEIGHT = 24;
constexpr int BUTTON_BOTTOM = 36;
// Distances of the buttons' left edges from the box's right edge: as
// created, and after a resize.
constexpr int CREATED_RIGHT = 83, CREATED_MIDDLE = 158, CREATED_LEFT = 233;
// With buttons 70 px wide, the created places leave 5 px between neighbours (158 - 83 - 70) and 13
// px at the right edge; these leave 10 px and 15 px.
constexpr int LAID_OUT_RIGHT = 85, LAID_OUT_MIDDLE = 165, LAID_OUT_LEFT = 245;

constexpr float ICON_X = 30;
constexpr float ICON_Y = 40;

constexpr COLORREF WHITE = RGB(255, 255, 255);

// The caption and code of each place, for one button set; an empty caption: no button.
struct ButtonSpec {
  const char* caption;
  int result;
};
struct ButtonSet {
  ButtonSpec left, middle, right;
};
// Indexed by the buttons argument of show_message_box. Sets fill from the right, so a set of two
// leaves the left place empty, and the right button, which gets the first focus, exists in every
// set.
constexpr ButtonSet BUTTON_SETS[MESSAGE_BOX_BUTTON_SETS] = {
    {{"", 0}, {"", 0}, {"确认", MESSAGE_BOX_OK}},
    {{"", 0}, {"确认", MESSAGE_BOX_OK}, {"取消", MESSAGE_BOX_CANCEL}},
    {{"忽略", MESSAGE_BOX_IGNORE}, {"重试", MESSAGE_BOX_RETRY}, {"放弃", MESSAGE_BOX_ABORT}},
    {{"是", MESSAGE_BOX_YES}, {"否", MESSAGE_BOX_NO}, {"取消", MESSAGE_BOX_CANCEL}},
    {{"", 0}, {"是", MESSAGE_BOX_YES}, {"否", MESSAGE_BOX_NO}},
    {{"", 0}, {"重试", MESSAGE_BOX_RETRY}, {"取消", MESSAGE_BOX_CANCEL}},
};

struct IconCell {
  int icon;
  int cell_x;
};
// Cells lie side by side, each MESSAGE_BOX_ICON_SIZE wide: the warning icon covers x 40 to 80 of
// the strip.
constexpr IconCell ICON_CELLS[] = {
    {MESSAGE_BOX_ICON_ERROR, 0},     {MESSAGE_BOX_ICON_WARNING, 40},
    {MESSAGE_BOX_ICON_QUESTION, 80}, {MESSAGE_BOX_ICON_INFORMATION, 120},
    {MESSAGE_BOX_ICON_SUCCESS, 160},
};

BOOL system_beep(UINT type) { return MessageBeep(type); }
BOOL system_show(HWND box, int how) { return ShowWindow(box, how); }

constexpr MessageBoxSystem SYSTEM_CALLS{system_beep, system_show};
const MessageBoxSystem* calls_in_force = &SYSTEM_CALLS;

// The single set of objects every box uses.
struct MessageBoxObjects {
  int result = MESSAGE_BOX_CANCEL;
  SkinWindow window;
  GpBitmap* background = nullptr;  // owned by the box's window while it is attached
  Label text;
  PushButton right, middle, left;
  // Non-null from the window's creation until the loop has ended; this is what marks a box as
  // open.
  HWND box = nullptr;
  HWND owner = nullptr;
};

MessageBoxObjects& objects() {
  // Built on first use and never deleted, so no destructor of these objects runs at program exit.
  static MessageBoxObjects* shared = new MessageBoxObjects;  // outlives every window
  return *shared;
}

// May run several times for one box: enabling an enabled window changes nothing, and without an
// owner it does nothing.
void enable_owner() {
  if (objects().owner) EnableWindow(objects().owner, TRUE);
}

// Whatever closes the box (a button, Escape, Alt+F4, the system menu, the
// taskbar, DestroyWindow), the owner is enabled before the box goes, so that
// the activation returns to it.
LRESULT on_box_message(HWND hwnd, UINT message, WPARAM, LPARAM) {
  // The hook returns -1 for each message, handled here or not, so it watches the closing without
  // claiming it.
  if (hwnd != objects().box) return -1;
  if (message == WM_CLOSE) enable_owner();
  if (message == WM_DESTROY) {
    // Repeated here because DestroyWindow sends no WM_CLOSE.
    enable_owner();
    // Windows expects a window's properties to be removed before it is gone. After a button click
    // the property is already removed, and this call finds nothing.
    RemovePropA(hwnd, MESSAGE_BOX_ICON_PROPERTY);
    // The teardown has released the background copy with the window.
    objects().background = nullptr;
  }
  return -1;
}

void add_button(PushButton& button, HWND box, const Text& caption, int result, int x, int y) {
  button.push_button_create(box, caption, x, y, BUTTON_WIDTH, BUTTON_HEIGHT);
  // The tag carries the code as text until on_message_box_activate reads it back. MESSAGE_BOX_OK
  // is 0 but gives a non-empty tag, so it is not mistaken for a missing code.
  button.element_tag(to_text(result));
}

void move_button(PushButton& button, int x, int y) {
  // Id 0 means the button was not created. Growing the box in fit_text can trigger the resize
  // callback before create_buttons has run.
  if (button.element_id() != 0) button.element_set_bounds(x, y);
}

void centre(HWND box, int width, int height) {
  // These metrics describe the primary monitor. On 1920 x 1080 a box of 320 x 150 goes to (800,
  // 465). No repaint is asked for, as the box is still hidden.
  MoveWindow(box, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
             (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, FALSE);
}

// Grows the box to fit the text on one line (apart from its own line breaks)
// and fits the text rectangle to it.
void fit_text(MessageBoxObjects& box, const Text& text, RectF& text_rect, int& width, int& height) {
  const int window_index = box.window.window_index();
  if (window_index == 0) return;
  // What the box needs beside the text: 60 px, or 120 px with an icon. Without an icon, text
  // measuring 400 x 20 makes the box 460 wide and the rectangle 410 wide; the height stays, and y
  // moves from 43 to 47 because 20 is under one line. Text 100 high makes the box 200 and the
  // rectangle 105 high.
  const int across = width - static_cast<int>(text_rect.width);
  RectF measured;
  if (!measure_text(window_compose_graphics(window_index), text, default_font(), nullptr, RectF{},
                    measured))
    return;
  if (measured.width > text_rect.width) {
    width = static_cast<int>(std::trunc(measured.width + across));
    centre(box.box, width, height);
    text_rect.width = measured.width + TEXT_EXTRA_WIDTH;
  }
  if (measured.height > text_rect.height) {
    height = static_cast<int>(std::trunc(measured.height + MARGIN_DOWN));
    centre(box.box, width, height);
    text_rect.height = measured.height + TEXT_EXTRA_HEIGHT;
  }
  if (ONE_LINE_HEIGHT - measured.height > TOLERANCE) text_rect.y += ONE_LINE_DROP;
}

// A framed skinned owner lends the box a copy of its background, its frame
// style and its theme colour.
void take_owner_skin(MessageBoxObjects& box, HWND owner) {
  if (!owner) return;
  auto* image = reinterpret_cast<GpImage*>(SendMessageA(owner, GET_BACKGROUND_IMAGE_MESSAGE, 0, 0));
  const auto colour = static_cast<COLORREF>(SendMessageA(owner, GET_THEME_COLOUR_MESSAGE, 0, 0));
  const SkinWindow* skinned = window_from_handle(owner);
  // An owner that offers neither image nor colour, has no SkinWindow or has a plain frame leaves
  // the box with its own theme.
  if ((!image && colour == 0) || !skinned || skinned->frame_style() == FRAME_PLAIN) return;
  if (image) {
    UINT image_width = 0, image_height = 0;
    Gdiplus::PixelFormat format = 0;
    GdipGetImageWidth(image, &image_width);
    GdipGetImageHeight(image, &image_height);
    GdipGetImagePixelFormat(image, &format);
    GpBitmap* copy = nullptr;
    // The box needs its own bitmap, since its window releases the background on teardown and the
    // owner still uses the original. If cloning fails, the frame style and colour are still taken
    // over.
    if (GdipCloneBitmapAreaI(0, 0, static_cast<INT>(image_width), static_cast<INT>(image_height),
                             format, static_cast<GpBitmap*>(image), &copy) == Gdiplus::Ok) {
      box.background = copy;
      box.window.window_background_image_handle(copy);
    }
  }
  box.window.window_frame_style(skinned->frame_style(), false);
  box.window.window_compose(std::nullopt, colour, false);
}

void create_buttons(HWND box, int set, int width, int height) {
  // An unknown set still gives a usable box: Escape or the caption's close button ends it with the
  // cancel code.
  if (set < 0 || set >= MESSAGE_BOX_BUTTON_SETS) return;
  const ButtonSet& buttons = BUTTON_SETS[set];
  if (*buttons.right.caption)
    add_message_box_button_right(box, buttons.right.caption, buttons.right.result, width, height);
  if (*buttons.middle.caption)
    add_message_box_button_middle(box, buttons.middle.caption, buttons.middle.result, width,
                                  height);
  if (*buttons.left.caption)
    add_message_box_button_left(box, buttons.left.caption, buttons.left.result, width, height);
}

// Until the box is gone. A WM_QUIT ends the box too and is posted again for
// the loop outside.
void run_box_loop(HWND box) {
  MSG msg;
  while (IsWindow(box)) {
    // The null window filter takes messages for every window of this thread, so the others keep
    // painting while the box is open.
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // Passes on the exit code of the WM_QUIT just consumed; without it the outer loop would
      // never learn that the program is ending.
      PostQuitMessage(static_cast<int>(msg.wParam));
      DestroyWindow(box);
      break;
    }
    if (got == -1) {
      // GetMessageA returns -1 on error and leaves no message to dispatch. Destroying the box
      // enables the owner through on_box_message.
      DestroyWindow(box);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

const MessageBoxSystem& system_message_box_calls() { return SYSTEM_CALLS; }
void set_message_box_system(const MessageBoxSystem* calls) {
  // Only the pointer is kept, so the caller's structure must stay alive until it is replaced.
  calls_in_force = calls ? calls : &SYSTEM_CALLS;
}

SkinWindow& message_box_window() { return objects().window; }
Label& message_box_text() { return objects().text; }
PushButton& message_box_button_right() { return objects().right; }
PushButton& message_box_button_middle() { return objects().middle; }
PushButton& message_box_button_left() { return objects().left; }
GpBitmap* message_box_background() { return objects().background; }

int message_box_icon_cell(int icon) {
  // -1 rather than 0 means no icon, because 0 is the left edge of a real cell.
  if (icon == MESSAGE_BOX_ICON_NONE) return -1;
  for (const IconCell& cell : ICON_CELLS)
    if (cell.icon == icon) return cell.cell_x;
  return 0;  // any other code: the error icon
}

int show_message_box(HWND owner, const Text& text, int buttons, const Text& title, int icon,
                     MessageBoxShowCallback show_callback, int beep) {
  MessageBoxObjects& box = objects();
  // The objects are shared: a second box would take them from the first.
  if (box.box) return MESSAGE_BOX_CANCEL;
  // The objects outlive each box, so the previous answer must be cleared; closing without a button
  // then gives cancel.
  box.result = MESSAGE_BOX_CANCEL;
  int width = START_WIDTH;
  int height = START_HEIGHT;
  const bool with_icon = icon != MESSAGE_BOX_ICON_NONE;
  const int across = with_icon ? MARGIN_ACROSS_WITH_ICON : MARGIN_ACROSS;
  // At the starting size this is 260 x 50 at x 30, or 200 x 50 at x 85 to make room for the icon.
  RectF text_rect =
      make_rectf(with_icon ? TEXT_LEFT_WITH_ICON : TEXT_LEFT, TEXT_TOP,
                 static_cast<float>(width - across), static_cast<float>(height - MARGIN_DOWN));

  // WS_POPUPWINDOW does not include WS_VISIBLE, so sizing and filling happen unseen. Passing the
  // owner keeps the box above it and destroys the box along with it.
  const HWND hwnd = CreateWindowExA(
      WS_EX_APPWINDOW | WS_EX_TOPMOST, TOOLKIT_WINDOW_CLASS, title.c_str(), WS_POPUPWINDOW,
      (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
      width, height, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) return MESSAGE_BOX_CANCEL;
  // Must be set before the hooks run, since on_box_message ignores any other handle.
  box.box = hwnd;
  box.owner = owner;
  box.background = nullptr;

  if (owner)
    SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(get_window_icon(owner)));
  // Stored before the window is attached so that the paint hook can find the icon from its first
  // call.
  SetPropA(hwnd, MESSAGE_BOX_ICON_PROPERTY, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(icon)));

  SkinWindow& window = box.window;
  window.window_set_background_paint_hook(paint_message_box);
  window.window_set_resize_callback(layout_message_box_buttons);
  window.window_set_message_hook(on_box_message);
  WindowAttachOptions options;
  options.theme_colour = BOX_THEME_COLOUR;
  options.caption_flags = BOX_CAPTION_FLAGS;
  options.alpha = BOX_ALPHA;
  options.element_fade = 0;
  options.size_lock = 1;
  window.window_attach(hwnd, options);
  window.window_set_activate_callback(on_message_box_activate);
  window.window_set_key_down_hook(on_message_box_key);

  // Needs the attached window's drawing surface to measure with, and must come before
  // create_buttons, which places the buttons by the final width and height.
  fit_text(box, text, text_rect, width, height);
  take_owner_skin(box, owner);
  create_buttons(hwnd, buttons, width, height);

  LabelOptions label;
  label.text_colour = TEXT_COLOUR;
  label.alignment = TEXT_ALIGN_NEAR;
  label.format_flags = LABEL_WRAP_FORMAT_FLAGS;
  // The label takes whole pixels; the extra 10 and 5 px that fit_text adds when it grows the
  // rectangle cover the fraction cut off here.
  box.text.label_create(hwnd, text, static_cast<int>(std::trunc(text_rect.x)),
                        static_cast<int>(std::trunc(text_rect.y)),
                        static_cast<int>(std::trunc(text_rect.width)),
                        static_cast<int>(std::trunc(text_rect.height)), label);
  box.text.element_tag(to_text(reinterpret_cast<INT_PTR>(owner)));

  if (show_callback) show_callback(hwnd, width, height);
  // The callback may have closed the box already: then the owner stays enabled.
  if (IsWindow(hwnd)) {
    // The icon code doubles as the sound type: 0x30, for instance, is MB_ICONWARNING.
    if (with_icon && beep != 0) calls_in_force->beep(static_cast<UINT>(icon));
    window.window_set_focus(box.right.element_id());
    calls_in_force->show(hwnd, SW_SHOWNORMAL);
    // Checked again because showing the box can run code that closes it. Disabling the owner after
    // that would leave it disabled, with no box left to enable it.
    if (owner && IsWindow(hwnd)) EnableWindow(owner, FALSE);
  }
  // If the callback has closed the box, the loop's first test fails and this returns at once.
  run_box_loop(hwnd);

  // Clearing the handle lets another box open; until here every further call is refused.
  box.box = nullptr;
  box.owner = nullptr;
  return box.result;
}

void add_message_box_button_right(HWND box, const Text& caption, int result, int width,
                                  int height) {
  // In a box of 320 x 150 the right, middle and left buttons start at x 237, 162 and 87, all at y
  // 114.
  add_button(objects().right, box, caption, result, width - CREATED_RIGHT, height - BUTTON_BOTTOM);
}

void add_message_box_button_middle(HWND box, const Text& caption, int result, int width,
                                   int height) {
  add_button(objects().middle, box, caption, result, width - CREATED_MIDDLE,
             height - BUTTON_BOTTOM);
}

void add_message_box_button_left(HWND box, const Text& caption, int result, int width, int height) {
  add_button(objects().left, box, caption, result, width - CREATED_LEFT, height - BUTTON_BOTTOM);
}

void paint_message_box(HWND hwnd, GpGraphics* graphics, HDC, int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // The panels keep 5 px clear at the box's edges. In a height of 150 they span y 5 to 45.1, 44 to
  // 110 and 110 to 145, and the line lies at 110. The alphas at the joins are close, 190 against
  // 188 and 240 against 190, while the outer ends fade to 1.
  fill_gradient_rect(graphics, make_rectf(5, 5, w - 10, 40.1f), make_argb(WHITE, 1),
                     make_argb(WHITE, 190));
  fill_gradient_rect(graphics, make_rectf(5, 44, w - 10, h - 84), make_argb(WHITE, 188),
                     make_argb(WHITE, 240));
  fill_gradient_rect(graphics, make_rectf(5, h - 40, w - 10, 35), make_argb(WHITE, 190),
                     make_argb(WHITE, 1));
  draw_line(graphics, make_argb(WHITE, 210), 6, h - 40, w - 6, h - 40);

  // A missing property reads as null and so as icon 0, which draws nothing.
  const int icon =
      static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(hwnd, MESSAGE_BOX_ICON_PROPERTY)));
  const int cell = message_box_icon_cell(icon);
  if (cell < 0) return;
  Image strip;
  strip.image_load_from_bytes(embedded_png(EmbeddedPng::MessageBoxIcons));
  const float size = MESSAGE_BOX_ICON_SIZE;
  // Source and target are both 40 x 40, so the cell is copied without scaling.
  draw_image_in_rect(graphics, strip.image_get_handle(), make_rectf(ICON_X, ICON_Y, size, size),
                     make_rectf(static_cast<float>(cell), 0, size, size));
}

void layout_message_box_buttons(HWND, int width, int height) {
  MessageBoxObjects& box = objects();
  // After growing to 460 x 150 the buttons stand at x 375, 295 and 215, with y 114.
  const int y = height - BUTTON_BOTTOM;
  move_button(box.right, width - LAID_OUT_RIGHT, y);
  move_button(box.middle, width - LAID_OUT_MIDDLE, y);
  move_button(box.left, width - LAID_OUT_LEFT, y);
}

void on_message_box_activate(HWND hwnd, int, Element* element, ElementType type) {
  // The result is left alone here, so closing from the caption counts as cancel.
  if (type == ELEMENT_CAPTION_BUTTON) {
    enable_owner();
  } else if (type == ELEMENT_PUSH_BUTTON) {
    const Text tag = element->element_tag();
    // A button without a tag keeps the cancel code set when the box opened.
    if (!tag.empty()) objects().result = to_int(tag);
    // From here on a repaint of the closing box shows no icon.
    RemovePropA(hwnd, MESSAGE_BOX_ICON_PROPERTY);
    enable_owner();
    // Posted rather than sent, so this callback returns to the button's own handling before the
    // window is destroyed.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  }
}

LRESULT on_message_box_key(HWND hwnd, int, WPARAM key, LPARAM) {
  if (key != VK_ESCAPE) return -1;
  // The result stays cancel, and the owner is enabled before the posted close takes the box away.
  enable_owner();
  PostMessageA(hwnd, WM_CLOSE, 0, 0);
  return 0;
}
