// The list's input: the selection rules in single and multiple mode, the
// cancelled press, hot tracking, the wheel, the click events, and the
// double-click road of the program (delete the row under the pointer).
#include <gtest/gtest.h>

#include <set>

#include "tests/report_support.h"

namespace {

std::vector<int>& click_log() {
  static std::vector<int> log;
  return log;
}
std::vector<int>& right_click_log() {
  static std::vector<int> log;
  return log;
}
void on_click(int row) { click_log().push_back(row); }
void on_right_click(int row) { right_click_log().push_back(row); }

class ReportInput : public testing::Test {
 protected:
  void SetUp() override {
    click_log().clear();
    right_click_log().clear();
    window = make_list_window();
    make_task_list(list, window->hwnd(), task_columns());
    list.report_list_set_click_handler(on_click);
    list.report_list_set_right_click_handler(on_right_click);
  }
  void fill(int rows) {
    refill(list, rows);
    list.report_list_update();
  }
  POINT slot(int k) { return slot_point(list, k); }
  void click_slot(int k) { click_at(*window, list, slot(k).x, slot(k).y); }
  void right_press_slot(int k) { send_to_list(*window, list, WM_RBUTTONDOWN, slot(k).x, slot(k).y); }
  std::set<int> marked() const {
    std::set<int> rows;
    for (int r = 1; r <= list.report_list_row_count(); ++r)
      if (list.report_list_is_row_selected(r)) rows.insert(r);
    return rows;
  }
  std::vector<int> selection() const {
    const Array<int> entries = list.report_list_selection();
    return std::vector<int>(entries.begin(), entries.end());
  }
  std::uint32_t row_pixel(int k) {
    const POINT p = slot(k);
    return window->compose_pixel(LIST_X + 1 + 310, p.y);
  }
  std::uint32_t base() const { return over(LIST_BACKGROUND, SKIN_GREY); }

  std::unique_ptr<TestWindow> window;
  ReportList list;
};

TEST_F(ReportInput, SingleSelection) {
  fill(3);
  struct Step {
    const char* what;
    bool right;
    int slot;  // 0-based visible slot; 5 lies below the three rows
    int current;
    std::set<int> marked;
    std::vector<int> clicks, right_clicks;
  };
  const Step steps[] = {
      {"click row 2", false, 1, 2, {2}, {2}, {}},
      {"click row 1", false, 0, 1, {1}, {2, 1}, {}},
      {"click below the rows", false, 5, 1, {}, {2, 1, 0}, {}},
      {"right press on row 3", true, 2, 3, {3}, {2, 1, 0}, {3}},
      {"click row 3 again", false, 2, 3, {3}, {2, 1, 0, 3}, {3}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.right) {
      move_to(*window, list, slot(step.slot).x, slot(step.slot).y);
      right_press_slot(step.slot);
    } else {
      move_to(*window, list, slot(step.slot).x, slot(step.slot).y);
      click_slot(step.slot);
    }
    EXPECT_EQ(list.report_list_current_row(), step.current);
    EXPECT_EQ(marked(), step.marked);
    EXPECT_EQ(click_log(), step.clicks);
    EXPECT_EQ(right_click_log(), step.right_clicks);
  }
  // Clicks leave the selection list as the last call of the interface did.
  EXPECT_EQ(list.report_list_selection_count(), 0);
  EXPECT_TRUE(colour_near(row_pixel(2), over(LIST_SELECTED, base()), 3)) << Hex{row_pixel(2)};
  EXPECT_TRUE(colour_near(row_pixel(0), base(), 2)) << Hex{row_pixel(0)};
}

TEST_F(ReportInput, MultipleSelectionWithShiftAndCtrl) {
  fill(12);
  list.report_list_single_select(0);
  {
    HeldKey ctrl(VK_CONTROL);
    click_slot(1);
    click_slot(5);
  }
  EXPECT_EQ(selection(), (std::vector<int>{2, 6}));
  {
    HeldKey shift(VK_SHIFT);
    click_slot(3);  // down from the anchor
  }
  EXPECT_EQ(selection(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(marked(), (std::set<int>{2, 3, 4}));
  EXPECT_EQ(list.report_list_current_row(), 4);
  {
    HeldKey shift(VK_SHIFT);
    click_slot(0);  // up from the anchor
  }
  EXPECT_EQ(selection(), (std::vector<int>{2, 1}));
  EXPECT_EQ(marked(), (std::set<int>{1, 2}));

  click_slot(5);  // a plain click starts again
  {
    HeldKey shift(VK_SHIFT);
    click_slot(2);
    EXPECT_EQ(selection(), (std::vector<int>{6, 5, 4, 3}));
    click_slot(5);  // the anchor itself: nothing changes but the current row
    EXPECT_EQ(selection(), (std::vector<int>{6, 5, 4, 3}));
    EXPECT_EQ(list.report_list_current_row(), 6);
  }
  click_log().clear();
  {
    HeldKey ctrl(VK_CONTROL);
    click_slot(3);  // a marked row: unmarked, out of the list, no event
  }
  EXPECT_EQ(selection(), (std::vector<int>{6, 5, 3}));
  EXPECT_EQ(marked(), (std::set<int>{3, 5, 6}));
  EXPECT_TRUE(click_log().empty());
  // A right press on a selected row only reports it.
  right_press_slot(4);
  EXPECT_EQ(right_click_log(), (std::vector<int>{5}));
  EXPECT_EQ(selection(), (std::vector<int>{6, 5, 3}));
  EXPECT_EQ(list.report_list_current_row(), 6);
}

TEST_F(ReportInput, PressReleasedOverAnotherRowCancels) {
  fill(5);
  move_to(*window, list, slot(1).x, slot(1).y);
  EXPECT_EQ(list.hot_row(), 2);
  send_to_list(*window, list, WM_LBUTTONDOWN, slot(1).x, slot(1).y);
  EXPECT_FALSE(colour_near(row_pixel(1), base(), 2));  // drawn pressed
  click_log().clear();
  click_at(*window, list, slot(1).x, slot(1).y, slot(3).x, slot(3).y);
  EXPECT_EQ(list.report_list_current_row(), 0);
  EXPECT_TRUE(marked().empty());
  EXPECT_TRUE(click_log().empty());
  EXPECT_TRUE(colour_near(row_pixel(1), base(), 2)) << Hex{row_pixel(1)};
}

TEST_F(ReportInput, HotNeverOnTheSelectedOrCurrentRow) {
  fill(5);
  list.report_list_current_row(3);
  const std::uint32_t selected = row_pixel(2);
  move_to(*window, list, slot(1).x, slot(1).y);
  EXPECT_EQ(list.hot_row(), 2);
  EXPECT_FALSE(colour_near(row_pixel(1), base(), 2));  // hot
  move_to(*window, list, slot(2).x, slot(2).y);       // onto the current row
  EXPECT_EQ(list.hot_row(), 3);
  EXPECT_TRUE(colour_near(row_pixel(1), base(), 2)) << Hex{row_pixel(1)};
  EXPECT_EQ(row_pixel(2), selected);
  move_to(*window, list, slot(3).x, slot(3).y);
  EXPECT_EQ(row_pixel(2), selected);
  // A repaint forgets the hot row.
  list.report_list_cell_text(1, 1, "x");
  list.report_list_update();
  EXPECT_EQ(list.hot_row(), 0);
}

TEST_F(ReportInput, TheWheelScrollsThroughTheVerticalBar) {
  fill(3);
  const WPARAM down = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
  send_to_list(*window, list, WM_MOUSEWHEEL, 0, 0, down);  // no bar: nothing
  EXPECT_EQ(list.vertical_offset(), 0);
  fill(30);
  ASSERT_NE(list.vertical_bar().element_id(), 0);
  for (int notch = 0; notch < 10; ++notch) send_to_list(*window, list, WM_MOUSEWHEEL, 0, 0, down);
  list.report_list_update();
  EXPECT_EQ(list.vertical_bar().scroll_bar_position(), 1 + 10 * list.row_height());
  EXPECT_GT(list.vertical_offset(), 0);
  EXPECT_GT(list.first_visible_row(), 1);
  // The rows now under the pointer are found from the scrolled view.
  EXPECT_EQ(list.report_list_row_at_point(slot(0).x, slot(0).y), list.first_visible_row());
}

// The program's double-click binding: delete the current row's task.
ReportList* bound_list = nullptr;
std::vector<Text>& deleted() {
  static std::vector<Text> log;
  return log;
}
void delete_current(int, int, WPARAM, LPARAM, RedrawMode) {
  const int row = bound_list->report_list_current_row();
  if (row <= 0) return;
  deleted().push_back(bound_list->report_list_cell_text(row, 1));
  bound_list->report_list_delete_row(row);
}

TEST_F(ReportInput, DoubleClickAfterScrollingDeletesTheRowUnderThePointer) {
  fill(12);
  bound_list = &list;
  deleted().clear();
  list.element_bind_event(WM_LBUTTONDBLCLK, delete_current);
  // Scrolled by less than a row: the first row still shows at the top.
  send_to_list(*window, list, WM_MOUSEWHEEL, 0, 0, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
  list.report_list_update();
  ASSERT_GT(list.vertical_offset(), 0);
  ASSERT_LT(list.vertical_offset(), list.row_height());
  ASSERT_EQ(list.first_visible_row(), 1);

  double_click_at(*window, list, slot(1).x, slot(1).y);
  EXPECT_EQ(deleted(), (std::vector<Text>{refill_text(2, 1)}));
  EXPECT_GE(list.vertical_offset(), 0);
  // The second click selected the row that moved into the deleted one's place.
  EXPECT_EQ(list.report_list_current_row(), 2);
  EXPECT_EQ(list.report_list_cell_text(2, 1), refill_text(3, 1));
  double_click_at(*window, list, slot(1).x, slot(1).y);
  EXPECT_EQ(deleted(), (std::vector<Text>{refill_text(2, 1), refill_text(3, 1)}));
  click_slot(0);
  EXPECT_EQ(list.report_list_current_row(), 1);
  EXPECT_EQ(list.report_list_cell_text(1, 1), refill_text(1, 1));
}

TEST_F(ReportInput, AClickHandledLateUsesWhereItHappened) {
  fill(5);
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  // The window moves so that the pointer lies over the first row ...
  const POINT first = slot(0);
  SetWindowPos(window->hwnd(), nullptr, cursor.x - first.x, cursor.y - first.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (list.report_list_row_at_cursor(window->index()) != 1) GTEST_SKIP() << "the pointer moved";
  // ... while the click being handled happened over the fourth.
  click_slot(3);
  EXPECT_EQ(list.report_list_current_row(), 4);
  EXPECT_EQ(click_log(), (std::vector<int>{4}));
}

TEST_F(ReportInput, NothingIsHitAfterTheListIsDestroyed) {
  fill(5);
  const POINT p = slot(1);
  ASSERT_EQ(list.report_list_row_at_point(p.x, p.y), 2);
  list.on_message(window->hwnd(), WM_DESTROY, 0, 0, window->index(),
                  find_element_position(window->index(), list.element_id()),
                  RedrawMode::Standalone);
  EXPECT_EQ(list.row_height(), 0);
  EXPECT_EQ(list.report_list_row_at_point(p.x, p.y), 0);
  EXPECT_EQ(list.report_list_row_count(), 0);
  EXPECT_EQ(list.vertical_bar().element_id(), 0);
  EXPECT_EQ(list.content_bitmap(), nullptr);
}

}  // namespace
