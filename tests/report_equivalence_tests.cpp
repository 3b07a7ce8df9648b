// Drawing changes later, once, gives the picture that drawing every change at
// once gives: the same calls on two lists, one deferring and one redrawing at
// every call, end in the same pixels.
#include <gtest/gtest.h>

#include "tests/report_support.h"

namespace {

// The program's double-click binding, for whichever list it is bound to.
void delete_current(int window_index, int position, WPARAM, LPARAM, RedrawMode) {
  // Looked up from the handler's arguments, not from a global, so one function serves both the
  // eager and the deferred list. A current row of 0 means there is none, and nothing is deleted.
  auto* list = dynamic_cast<ReportList*>(element_at(window_index, position));
  if (list && list->report_list_current_row() > 0)
    list->report_list_delete_row(list->report_list_current_row());
}

using Sequence = void (*)(TestWindow& window, ReportList& list);

// Slots count visible rows from 0, so slot 2 is row 3 only while the list is unscrolled. The move
// comes first so that hot tracking runs before the press.
void click_slot(TestWindow& window, ReportList& list, int k) {
  const POINT p = slot_point(list, k);
  move_to(window, list, p.x, p.y);
  click_at(window, list, p.x, p.y);
}

void wheel(TestWindow& window, ReportList& list, int notches) {
  // The delta travels in the high word: -120 is packed as 0xFF88 and reads back as -120 when taken
  // as a signed 16-bit value.
  for (int i = 0; i < notches; ++i)
    send_to_list(window, list, WM_MOUSEWHEEL, 0, 0, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
}

// The calls run twice, once per list, so they may depend on nothing but their arguments; a lambda
// with captures would not convert to Sequence.
struct Case {
  const char* what;
  std::vector<ColumnSpec> (*columns)();
  Sequence calls;
  bool pump;  // let the message loop draw, rather than asking for the update
};

const Case CASES[] = {
    {"refills, growing and shrinking", task_columns,
     [](TestWindow&, ReportList& list) {
       refill(list, 3);
       refill(list, 25);
       refill(list, 12);
     },
     true},
    {"growing after a drawing, without clearing", task_columns,
     [](TestWindow&, ReportList& list) {
       refill(list, 12);
       // Both lists now hold a drawn picture of 12 rows, so the 18 rows that follow must extend an
       // existing rendering.
       list.report_list_update();
       for (int i = 13; i <= 30; ++i) {
         const int row = list.report_list_insert_row();
         for (int c = 1; c <= 5; ++c) list.report_list_cell_text(row, c, refill_text(i, c));
       }
     },
     true},
    {"clicks, double clicks and deletions", task_columns,
     [](TestWindow& window, ReportList& list) {
       list.element_bind_event(WM_LBUTTONDBLCLK, delete_current);
       refill(list, 12);
       click_slot(window, list, 2);
       const POINT p = slot_point(list, 4);
       double_click_at(window, list, p.x, p.y);
       // An insertion clears the current row and the selection, which is why row 3 is made current
       // again below.
       list.report_list_insert_row(2, "插入");
       list.report_list_cell_text(2, 3, "运  行");
       list.report_list_delete_row(6);
       list.report_list_current_row(3);
       const POINT q = slot_point(list, 1);
       move_to(window, list, q.x, q.y);
       // Placed after the move on purpose: a repaint drops the hot row, so both lists should end
       // without one.
       list.report_list_cell_text(1, 2, "改");
     },
     false},
    {"scrolling and deleting", narrow_columns,
     [](TestWindow& window, ReportList& list) {
       refill(list, 25);
       // The deferred list has not drawn its 25 rows yet, but the wheel must scroll it exactly as
       // far as the eager one.
       wheel(window, list, 3);
       list.report_list_ensure_visible(20);
       list.report_list_delete_row(1);
       list.report_list_delete_row(1);
       list.report_list_cell_text(5, 1, "x");
       wheel(window, list, 1);
       while (list.report_list_row_count() > 4) list.report_list_delete_row(list.report_list_row_count());
     },
     true},
    {"columns and appearance", task_columns,
     [](TestWindow&, ReportList& list) {
       refill(list, 8);
       list.report_list_set_appearance({.grid_lines = GRID_HORIZONTAL});
       list.report_list_column_width(2, 80);
       list.report_list_insert_column(2, "新", 60);
       // Column 2 is the one just inserted. The old columns 2 to 5 are now 3 to 6, so deleting
       // column 5 below removes the old column 4.
       list.report_list_cell_text(3, 2, "新的");
       list.report_list_delete_column(5);
       list.report_list_column_caption(1, "时间");
       list.report_list_set_appearance({.header_hidden = 1});
       list.report_list_set_appearance({.header_hidden = 0, .grid_colour = 0x80FF0000});
       for (int i = 0; i < 12; ++i) list.report_list_insert_row(std::nullopt, "尾");
     },
     false},
    {"multiple selection and clearing", narrow_columns,
     [](TestWindow& window, ReportList& list) {
       list.report_list_single_select(0);
       refill(list, 20);
       click_slot(window, list, 1);
       {
         // Shift is held for this block only. The click extends the selection from the anchor, row
         // 2, to row 5.
         HeldKey shift(VK_SHIFT);
         click_slot(window, list, 4);
       }
       list.report_list_select_row(7);
       list.report_list_unselect_row(3);
       list.report_list_clear_rows();
       for (int i = 1; i <= 5; ++i) list.report_list_insert_row(std::nullopt, refill_text(i, 1));
       list.report_list_select_row(2);
     },
     true},
};

TEST(ReportEquivalence, DeferredDrawingEndsInTheSamePixels) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    auto eager_window = make_list_window();
    auto deferred_window = make_list_window();
    // Declared after the windows, so the lists are destroyed before the windows they live in.
    ReportList eager, deferred;
    make_task_list(eager, eager_window->hwnd(), c.columns(), false);
    make_task_list(deferred, deferred_window->hwnd(), c.columns(), true);
    c.calls(*eager_window, eager);
    c.calls(*deferred_window, deferred);
    if (c.pump)
      pump_until_drawn(deferred);
    else
      deferred.report_list_update();
    // Pixels of a list with changes still pending would prove nothing, so the test stops here.
    ASSERT_FALSE(deferred.report_list_dirty());

    EXPECT_EQ(deferred.report_list_row_count(), eager.report_list_row_count());
    EXPECT_EQ(deferred.report_list_current_row(), eager.report_list_current_row());
    EXPECT_EQ(deferred.vertical_offset(), eager.vertical_offset());
    EXPECT_EQ(deferred.first_visible_row(), eager.first_visible_row());
    EXPECT_EQ(deferred.vertical_bar().element_bounds(), eager.vertical_bar().element_bounds());
    EXPECT_EQ(deferred.horizontal_bar().element_bounds(), eager.horizontal_bar().element_bounds());
    // An id of 0 means the bar does not exist, and then there is no thumb to compare.
    if (eager.vertical_bar().element_id() != 0)
      EXPECT_EQ(deferred.vertical_bar().thumb_length(), eager.vertical_bar().thumb_length());
    const WindowBuffer& a = eager_window->record().compose;
    const WindowBuffer& b = deferred_window->record().compose;
    int differing = 0;
    POINT first{-1, -1};
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0) first = {x, y};
    // The message is built only on failure, when first holds a real pixel; its initial -1, -1 is
    // never read from the buffers.
    EXPECT_EQ(differing, 0) << "first at " << first.x << ", " << first.y << ": "
                            << Hex{a.pixel(first.x, first.y)} << " eager, "
                            << Hex{b.pixel(first.x, first.y)} << " deferred";
  }
}

}  // namespace
