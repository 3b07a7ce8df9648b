// What the report-list tests share: a window with a plain grey skin,
// the task list's shape (five wide columns, its colours), clicks delivered
// to the list the way the window's mouse dispatch delivers them, and pixel
// helpers.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "tests/core_window_support.h"
#include "toolkit/elements/report_list.h"

inline constexpr ARGB SKIN_GREY = 0xFF808080;
inline constexpr int LIST_X = 10;
inline constexpr int LIST_Y = 20;
inline constexpr int LIST_WIDTH = 525;
inline constexpr int LIST_HEIGHT = 150;

// The task list's colours.
inline const ARGB LIST_BACKGROUND = make_argb(RGB(255, 255, 255), 150);
inline const ARGB LIST_HOT = make_argb(RGB(128, 128, 128), 150);
inline const ARGB LIST_SELECTED = make_argb(RGB(0, 96, 192), 100);

// An opaque, plain window of 560 x 200 with a grey skin.
std::unique_ptr<TestWindow> make_list_window();

struct ColumnSpec {
  const char* caption;
  int width;
};
// The task list's five columns (805 px in sum: the horizontal bar is always there).
std::vector<ColumnSpec> task_columns();
// Five columns that fit the list (no horizontal bar).
std::vector<ColumnSpec> narrow_columns();

// A list made as the program makes its task list, with these columns,
// single selection and the given rendering mode.
void make_task_list(ReportList& list, HWND hwnd, const std::vector<ColumnSpec>& columns,
                    bool deferred = true);
// Clear, then per row one insert and five cell texts, as the program refills.
void refill(ReportList& list, int rows);
// The text of cell (row, column) that refill writes.
Text refill_text(int row, int column);

// Messages straight to the list element, in the order the window's mouse
// dispatch sends them (client coordinates).
LRESULT send_to_list(TestWindow& window, ReportList& list, UINT message, int x, int y,
                     WPARAM wparam = 0);
void move_to(TestWindow& window, ReportList& list, int x, int y);
// Press, release (with the list holding the capture meanwhile) and the click.
void click_at(TestWindow& window, ReportList& list, int x, int y, int release_x = -1,
              int release_y = -1);
// The press, release and click, then the marked second press, the double
// click and the second release and click.
void double_click_at(TestWindow& window, ReportList& list, int x, int y);

// A point in the middle of the last column of visible slot k (0-based).
POINT slot_point(ReportList& list, int k);

// Holds Shift or Ctrl in this thread's key state for its lifetime.
class HeldKey {
 public:
  explicit HeldKey(int key);
  ~HeldKey();
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;

 private:
  int key_;
};

// Pumps this thread's messages until the list has drawn its pending changes
// (or a generous bound of rounds passes).
void pump_until_drawn(ReportList& list);

// Source over destination of a straight-alpha colour on an opaque pixel.
std::uint32_t over(ARGB colour, std::uint32_t opaque);
