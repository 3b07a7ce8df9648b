/*
 * Sends messages straight to the list element by its position in the window, bypassing the
 * window's own procedure. A test makes the window, creates the list on its handle, fills the rows,
 * and then sends moves or clicks. The click helpers share one piece of state, the skin's captured
 * position, which they set after the press and put back to 0 after the release. Pending drawing is
 * waited for by running the thread's message loop until the list is no longer dirty.
 */
#include "tests/report_support.h"

#include <string>

namespace {

constexpr int WINDOW_WIDTH = 560;
constexpr int WINDOW_HEIGHT = 200;

void deliver(TestWindow& window, ReportList& list, UINT message, WPARAM wparam, LPARAM lparam) {
  const int position = find_element_position(window.index(), list.element_id());
  element_send_message(window.index(), position, window.hwnd(), message, wparam, lparam,
                       RedrawMode::Standalone);
}

// A null list writes position 0, which ends the capture.
void set_captured(TestWindow& window, ReportList* list) {
  window.skin.set_captured_position(
      list ? find_element_position(window.index(), list->element_id()) : 0);
}

}  // namespace

std::unique_ptr<TestWindow> make_list_window() {
  auto window = std::make_unique<TestWindow>(WINDOW_WIDTH, WINDOW_HEIGHT);
  WindowAttachOptions options;
  // As large as the window: a plain window draws its skin unscaled.
  static const ByteSet skin =
      png_bytes(WINDOW_WIDTH, WINDOW_HEIGHT, [](int, int) { return SKIN_GREY; });
  // The skin is a function-local static, encoded on the first call and shared by later windows.
  options.skin = skin;
  options.caption_flags = 0;
  options.frame_style = FRAME_PLAIN;
  // Not shown: everything is read from the compose buffer.
  window->attach(options);
  return window;
}

std::vector<ColumnSpec> task_columns() {
  return {{"登记时间", 150}, {"目标时间", 150}, {"任务", 100}, {"项目", 200}, {"备注", 200}};
}

std::vector<ColumnSpec> narrow_columns() {
  return {{"登记时间", 120}, {"目标时间", 120}, {"任务", 60}, {"项目", 100}, {"备注", 80}};
}

void make_task_list(ReportList& list, HWND hwnd, const std::vector<ColumnSpec>& columns,
                    bool deferred) {
  list.report_list_deferred_rendering(deferred ? 1 : 0);
  ReportListOptions options;
  options.background_colour = LIST_BACKGROUND;
  options.hot_colour = LIST_HOT;
  options.selected_colour = LIST_SELECTED;
  list.report_list_create(hwnd, LIST_X, LIST_Y, LIST_WIDTH, LIST_HEIGHT, options);
  for (const ColumnSpec& column : columns)
    list.report_list_insert_column(std::nullopt, column.caption, column.width, TEXT_ALIGN_CENTRE);
  list.report_list_single_select(1);
}

// The day stays within 1 to 28, so row 29 in column 1 gives "2026-12-2-1:09". Column 3 alternates
// by odd and even row instead.
Text refill_text(int row, int column) {
  if (column == 3) return row % 2 ? "关  机" : "运  行";
  return Text("2026-12-" + std::to_string(row % 28 + 1) + "-" + std::to_string(column) + ":0" +
              std::to_string(row % 10));
}

// Cells are written to the row number the insert returns, while the text follows the loop count.
// The list must already have five columns.
void refill(ReportList& list, int rows) {
  list.report_list_clear_rows();
  for (int i = 1; i <= rows; ++i) {
    const int row = list.report_list_insert_row();
    for (int c = 1; c <= 5; ++c) list.report_list_cell_text(row, c, refill_text(i, c));
  }
}

LRESULT send_to_list(TestWindow& window, ReportList& list, UINT message, int x, int y,
                     WPARAM wparam) {
  const int position = find_element_position(window.index(), list.element_id());
  return element_send_message(window.index(), position, window.hwnd(), message, wparam,
                              MAKELPARAM(x, y), RedrawMode::Standalone);
}

void move_to(TestWindow& window, ReportList& list, int x, int y) {
  send_to_list(window, list, WM_MOUSEMOVE, x, y);
}

// Each negative release coordinate is replaced by its press coordinate, so a release left of or
// above the client area cannot be requested. The activation follows even when the release point
// differs from the press.
void click_at(TestWindow& window, ReportList& list, int x, int y, int release_x, int release_y) {
  if (release_x < 0) release_x = x;
  if (release_y < 0) release_y = y;
  send_to_list(window, list, WM_LBUTTONDOWN, x, y);
  set_captured(window, &list);
  // Moves while the list holds the capture are not tracked.
  send_to_list(window, list, WM_MOUSEMOVE, release_x, release_y);
  send_to_list(window, list, WM_LBUTTONUP, release_x, release_y);
  set_captured(window, nullptr);
  deliver(window, list, ACTIVATE_MESSAGE, 0, 0);
}

void double_click_at(TestWindow& window, ReportList& list, int x, int y) {
  click_at(window, list, x, y);
  send_to_list(window, list, WM_LBUTTONDOWN, x, y, DOUBLE_CLICK_MARK);
  set_captured(window, &list);
  send_to_list(window, list, WM_LBUTTONDBLCLK, x, y, DOUBLE_CLICK_MARK);
  send_to_list(window, list, WM_LBUTTONUP, x, y);
  set_captured(window, nullptr);
  deliver(window, list, ACTIVATE_MESSAGE, 0, 0);
}

// The update comes first so that the view and row height are current. With a row height of 20,
// slot 2 gives a point 50 below the view's top.
POINT slot_point(ReportList& list, int k) {
  list.report_list_update();
  const RectF view = list.view_rect();
  return {static_cast<LONG>(view.x + view.width - 40),
          static_cast<LONG>(view.y + k * list.row_height() + list.row_height() / 2)};
}

HeldKey::HeldKey(int key) : key_(key) {
  BYTE state[256];
  GetKeyboardState(state);
  state[key_] |= 0x80;
  SetKeyboardState(state);
}

HeldKey::~HeldKey() {
  BYTE state[256];
  GetKeyboardState(state);
  // Clears the down bit (0x80) alone, leaving the toggle bit in the same byte as it was.
  state[key_] &= static_cast<BYTE>(~0x80);
  SetKeyboardState(state);
}

void pump_until_drawn(ReportList& list) {
  // With no messages arriving, 200 waits of 10 ms give up after about two seconds. The caller gets
  // no sign of this and has to check the dirty state itself.
  for (int round = 0; round < 200 && list.report_list_dirty(); ++round) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// Blends each channel separately and rounds to nearest. White at alpha 150 over 0xFF808080 gives
// 255 * 150/255 + 128 * 105/255 = 202.7, so 0xFFCBCBCB.
std::uint32_t over(ARGB colour, std::uint32_t opaque) {
  const double a = (colour >> 24) / 255.0;
  std::uint32_t result = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const double s = (colour >> shift) & 0xFF;
    const double d = (opaque >> shift) & 0xFF;
    result |= static_cast<std::uint32_t>(std::lround(s * a + d * (1 - a))) << shift;
  }
  return result;
}
