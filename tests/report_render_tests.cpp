// The list's rendering: metrics from the real font, grid lines, the row
// states' colours in the compose buffer, the scroll bars, the reuse of the
// content bitmap and the deferred drawing of changes.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/report_support.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/window_mouse.h"

namespace {

class ReportRender : public testing::Test {
 protected:
  void SetUp() override { window = make_list_window(); }
  void make(const std::vector<ColumnSpec>& columns, int rows) {
    make_task_list(list, window->hwnd(), columns);
    refill(list, rows);
    list.report_list_update();
  }
  std::uint32_t pixel(float x, float y) const {
    return window->compose_pixel(static_cast<int>(x), static_cast<int>(y));
  }
  // The row area's colour with nothing on it.
  std::uint32_t row_base() const { return over(LIST_BACKGROUND, SKIN_GREY); }
  float font_height() const {
    float height = 0;
    GdipGetFontHeight(list.font(), window->record().compose.graphics, &height);
    return height;
  }
  std::unique_ptr<TestWindow> window;
  ReportList list;
};

TEST_F(ReportRender, MetricsComeFromTheFont) {
  make_task_list(list, window->hwnd(), task_columns());
  const float fh = font_height();
  ASSERT_GT(fh, 5.0f);
  // Before the first rendering: the font height + 5, and no header.
  EXPECT_EQ(list.row_height(), static_cast<int>(fh) + 5);
  EXPECT_EQ(list.header_height(), 0);
  refill(list, 10);
  list.report_list_update();
  EXPECT_EQ(list.header_height(), static_cast<int>(fh + 6));
  EXPECT_EQ(list.row_height(), static_cast<int>(fh) + 5);
  EXPECT_EQ(list.content_height(), list.row_height() * 11);
  const RectF view = list.view_rect();
  EXPECT_EQ(view, make_rectf(LIST_X + 1, static_cast<float>(LIST_Y + list.header_height()),
                             LIST_WIDTH - 2,
                             static_cast<float>(LIST_HEIGHT - list.header_height() - 1)));
  EXPECT_EQ(list.first_visible_row(), 1);
  // Rows are drawn down to the view's bottom edge and no further.
  const int shown = list.last_visible_row();
  EXPECT_GE((shown - 1) * list.row_height(), view.height - 2 * list.row_height());
  EXPECT_LE((shown - 1) * list.row_height(), view.height);
  // The header band ends in a grid line, the first slot starts below it.
  EXPECT_NE(pixel(LIST_X + 320, LIST_Y + list.header_height()), pixel(LIST_X + 320, view.y + 3));
  EXPECT_TRUE(colour_near(pixel(LIST_X + 320, view.y + 3), row_base(), 2))
      << Hex{pixel(LIST_X + 320, view.y + 3)};
}

TEST_F(ReportRender, GridLinesFollowTheirFlags) {
  make(narrow_columns(), 0);
  const RectF view = list.view_rect();
  const float line_y = std::trunc(view.y) + list.row_height();
  const float free_x = LIST_X + 1 + 120 + 120 + 60 + 100 + 40;  // inside the last column
  const float divider_x = LIST_X + 1 + 120;                      // after the first column
  const float slot_y = line_y + list.row_height() / 2.0f;
  for (const GridLineFlags flags : {0, GRID_HORIZONTAL, GRID_VERTICAL, GRID_BOTH}) {
    SCOPED_TRACE(flags);
    list.report_list_set_appearance({.grid_lines = flags});
    list.report_list_update();
    EXPECT_EQ(pixel(free_x, line_y) != pixel(free_x, line_y + 3),
              (flags & GRID_HORIZONTAL) != 0);
    EXPECT_EQ(pixel(divider_x, slot_y) != pixel(divider_x + 3, slot_y),
              (flags & GRID_VERTICAL) != 0);
    EXPECT_TRUE(colour_near(pixel(free_x, line_y + 3), row_base(), 2));
  }
  // Stripes instead of lines: every second slot, also below the last row.
  const ARGB stripe = make_argb(RGB(255, 255, 0), 120);
  list.element_destroy();
  ReportList striped;
  ReportListOptions options;
  options.background_colour = LIST_BACKGROUND;
  options.alternate_colour = stripe;
  striped.report_list_create(window->hwnd(), LIST_X, LIST_Y, LIST_WIDTH, LIST_HEIGHT, options);
  striped.report_list_insert_column(std::nullopt, "a", 100);
  striped.report_list_update();
  const float y0 = striped.view_rect().y + striped.row_height() / 2.0f;
  const float x = LIST_X + 200;
  for (int k = 0; k < 5; ++k) {
    const std::uint32_t expected = k % 2 ? over(stripe, row_base()) : row_base();
    EXPECT_TRUE(colour_near(pixel(x, y0 + k * striped.row_height()), expected, 3))
        << k << " " << Hex{pixel(x, y0 + k * striped.row_height())};
  }
}

TEST_F(ReportRender, RowStatesHaveTheirColours) {
  make(task_columns(), 5);
  RectF rect;
  ASSERT_EQ(list.report_list_row_rect(2, &rect), 1);
  const float x = LIST_X + 1 + 310;  // left part of the third column: no text
  const float top = rect.y + 3;       // inside the row's 1-pixel frame
  const float bottom = rect.y + rect.height - 3;
  const int window_index = window->index();
  const int position = find_element_position(window_index, list.element_id());
  const std::uint32_t base = row_base();
  EXPECT_TRUE(colour_near(pixel(x, top), base, 2)) << Hex{pixel(x, top)};
  struct Case {
    RowState state;
    std::uint32_t top, bottom;
    int tolerance;
  };
  const ARGB faint_hot = colour_with_alpha(LIST_HOT, 30);
  const Case cases[] = {
      {ROW_HOT, over(LIST_HOT, base), over(faint_hot, base), 12},
      {ROW_PRESSED, over(faint_hot, base), over(LIST_HOT, base), 12},
      {ROW_SELECTED, over(LIST_SELECTED, base), over(LIST_SELECTED, base), 3},
      {ROW_NORMAL, base, base, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    list.report_list_draw_row(window_index, position, 2, c.state);
    EXPECT_TRUE(colour_near(pixel(x, top), c.top, c.tolerance)) << Hex{pixel(x, top)};
    EXPECT_TRUE(colour_near(pixel(x, bottom), c.bottom, c.tolerance)) << Hex{pixel(x, bottom)};
  }
  // The selected mark survives a repaint of the whole list.
  list.report_list_current_row(2);
  list.report_list_column_width(5, 201);
  list.report_list_update();
  EXPECT_TRUE(colour_near(pixel(x, top), over(LIST_SELECTED, base), 3)) << Hex{pixel(x, top)};
}

TEST_F(ReportRender, BarsAppearWhenRowsOverflowAndGoWhenCleared) {
  make(narrow_columns(), 3);
  EXPECT_EQ(list.vertical_bar().element_id(), 0);
  EXPECT_EQ(list.horizontal_bar().element_id(), 0);
  refill(list, 20);
  list.report_list_update();
  ASSERT_NE(list.vertical_bar().element_id(), 0);
  EXPECT_EQ(list.horizontal_bar().element_id(), 0);
  EXPECT_EQ(list.vertical_bar().element_bounds(),
            make_rectf(LIST_X + LIST_WIDTH - 15, static_cast<float>(LIST_Y + list.header_height() + 1),
                       14, static_cast<float>(LIST_HEIGHT - 2 - list.header_height())));
  EXPECT_EQ(list.vertical_bar().scroll_bar_maximum(), list.content_height());
  list.report_list_clear_rows();
  EXPECT_EQ(list.vertical_bar().element_id(), 0);
  list.report_list_update();
  EXPECT_EQ(list.vertical_bar().element_id(), 0);

  // Wide columns always need the horizontal bar; it leaves room for the
  // vertical one while that is there, whatever came first.
  ReportList wide;
  make_task_list(wide, window->hwnd(), task_columns());
  refill(wide, 3);
  wide.report_list_update();
  ASSERT_NE(wide.horizontal_bar().element_id(), 0);
  EXPECT_EQ(wide.horizontal_bar().element_bounds(),
            make_rectf(LIST_X + 1, LIST_Y + LIST_HEIGHT - 15, LIST_WIDTH - 2, 14));
  EXPECT_EQ(wide.horizontal_bar().scroll_bar_maximum(), 800 + 5);
  refill(wide, 20);
  wide.report_list_update();
  EXPECT_EQ(wide.horizontal_bar().element_width(), LIST_WIDTH - 16);
  while (wide.report_list_row_count() > 3) wide.report_list_delete_row(1);
  wide.report_list_update();
  EXPECT_EQ(wide.vertical_bar().element_id(), 0);
  EXPECT_EQ(wide.horizontal_bar().element_width(), LIST_WIDTH - 2);
}

// Counts the paints the list is sent.
class CountedList : public ReportList {
 public:
  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override {
    if (message == WM_PAINT) ++paints;
    return ReportList::on_message(hwnd, message, wparam, lparam, window_index, position, mode);
  }
  int paints = 0;
};

// Rows deleted or a column narrowed while a bar stands at its end: the bar
// comes back within its shorter range, the content's end stays at the view's
// end (beside the other bar) and the next wheel notch scrolls back.
TEST_F(ReportRender, ABarAtItsEndStaysInRangeWhenTheContentShrinks) {
  constexpr int OTHER_BAR = 14;
  struct Case {
    const char* what;
    bool vertical;
    void (*shrink)(ReportList&);
  };
  const Case cases[] = {
      {"the first five rows deleted", true,
       [](ReportList& l) {
         for (int i = 0; i < 5; ++i) l.report_list_delete_row(1);
       }},
      {"the last five rows deleted", true,
       [](ReportList& l) {
         for (int i = 0; i < 5; ++i) l.report_list_delete_row(l.report_list_row_count());
       }},
      // The bar, at its end before the rows came, is past the new end; the
      // rows, scrolled back by one row per deletion, are not at it.
      {"five rows added, then six deleted", true,
       [](ReportList& l) {
         for (int i = 0; i < 5; ++i) l.report_list_cell_text(l.report_list_insert_row(), 1, "new");
         for (int i = 0; i < 6; ++i) l.report_list_delete_row(1);
       }},
      {"a column narrowed by 100", false,
       [](ReportList& l) { l.report_list_column_width(4, 100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountedList counted;
    make_task_list(counted, window->hwnd(), task_columns());
    refill(counted, 30);
    counted.report_list_update();
    ScrollBar& bar = c.vertical ? counted.vertical_bar() : counted.horizontal_bar();
    ASSERT_NE(counted.vertical_bar().element_id(), 0);
    ASSERT_NE(counted.horizontal_bar().element_id(), 0);
    // The wheel as the window forwards it: over the rows, or over the horizontal bar.
    const RECT& screen = window->record().screen_rect;
    const RectF over = c.vertical ? counted.view_rect() : bar.element_bounds();
    const int x = screen.left + static_cast<int>(over.x + over.width / 2);
    const int y = screen.top + static_cast<int>(over.y + over.height / 2);
    const auto notch = [&](int delta) {
      window_forward_screen_mouse(window->skin, window->hwnd(), WM_MOUSEWHEEL,
                                  MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(x, y));
      counted.report_list_update();
    };
    const auto offset = [&] {
      return c.vertical ? counted.vertical_offset() : counted.horizontal_offset();
    };
    const auto view_length = [&] {
      return c.vertical ? counted.view_rect().height : counted.view_rect().width;
    };
    for (int i = 0; i < 100 && bar.scroll_bar_position() < bar.scroll_bar_maximum(); ++i)
      notch(-WHEEL_DELTA);
    ASSERT_EQ(bar.scroll_bar_position(), bar.scroll_bar_maximum());
    const int old_maximum = bar.scroll_bar_maximum();

    c.shrink(counted);
    counted.paints = 0;
    counted.report_list_update();
    EXPECT_EQ(counted.paints, 1) << "the rows that now show are drawn once";
    ASSERT_LT(bar.scroll_bar_maximum(), old_maximum);
    EXPECT_EQ(bar.scroll_bar_position(), bar.scroll_bar_maximum());
    const RectF track = bar.track();
    const float track_end = c.vertical ? track.y + track.height : track.x + track.width;
    EXPECT_LE(bar.scroll_bar_position_to_pixel(bar.scroll_bar_position()) + bar.thumb_length(),
              track_end)
        << "the thumb lies inside the track";
    // The content ends where the view ends, less the other bar.
    EXPECT_EQ(offset() + view_length() - OTHER_BAR, bar.scroll_bar_maximum());
    if (c.vertical) {
      EXPECT_EQ(counted.first_visible_row(), offset() / counted.row_height() + 1)
          << "the rows shown are those of the offset";
      const int last = counted.report_list_row_count();
      RectF row;
      const bool shown = counted.report_list_row_rect(last, &row) == 1;
      EXPECT_TRUE(shown) << "the last row shows";
      const RectF view = counted.view_rect();
      if (shown) {
        EXPECT_LE(row.y + row.height, view.y + view.height - OTHER_BAR);
        EXPECT_GE(row.y + row.height, view.y + view.height - OTHER_BAR - 2 * counted.row_height());
      }
    }

    const int at_end = offset();
    notch(WHEEL_DELTA);
    EXPECT_LT(offset(), at_end) << "one notch back scrolls the content";
    counted.element_destroy();
  }
}

TEST_F(ReportRender, ChainedPaintReusesTheBitmap) {
  make(task_columns(), 5);
  GpBitmap* rendered = list.content_bitmap();
  ASSERT_NE(rendered, nullptr);
  const std::uint32_t cell = pixel(LIST_X + 80, list.view_rect().y + list.row_height() / 2.0f);
  // A chained paint draws over what lies beneath, as the window composes.
  const WindowRecord& record = window->record();
  BitBlt(record.compose.dc, 0, 0, record.compose.width, record.compose.height,
         record.background.dc, 0, 0, SRCCOPY);
  const int position = find_element_position(window->index(), list.element_id());
  element_send_message(window->index(), position, window->hwnd(), WM_PAINT, 0, PAINT_PLAIN,
                       RedrawMode::Chained);
  EXPECT_EQ(list.content_bitmap(), rendered);
  EXPECT_FALSE(list.report_list_dirty());
  EXPECT_EQ(pixel(LIST_X + 80, list.view_rect().y + list.row_height() / 2.0f), cell);
}

TEST_F(ReportRender, ChangesAreDrawnOnceWhenTheMessageLoopRuns) {
  make(task_columns(), 0);
  ASSERT_FALSE(list.report_list_dirty());
  const GpBitmap* before = list.content_bitmap();
  refill(list, 200);
  // Nothing rendered yet: the metrics are still those clearing left.
  EXPECT_TRUE(list.report_list_dirty());
  EXPECT_EQ(list.content_bitmap(), before);
  EXPECT_EQ(list.content_height(), 0);
  EXPECT_EQ(list.vertical_bar().element_id(), 0);
  pump_until_drawn(list);
  EXPECT_FALSE(list.report_list_dirty());
  EXPECT_EQ(list.content_height(), list.row_height() * 201);
  EXPECT_NE(list.vertical_bar().element_id(), 0);
  EXPECT_EQ(element_timer_owner(window->index(),
                                element_timer_id(window->index(), find_element_position(
                                                                      window->index(), list.element_id()))),
            0);
}

// The pending update's timer is the list's wherever it was armed: a removal
// below the list moves it down, and hiding it then still stops that timer.
TEST_F(ReportRender, HidingStopsTheUpdateTimerArmedBeforeTheListMoved) {
  ProbeElement below(1, 0xFF00FF00);
  below.create(window->hwnd(), 540, 180, 10, 10);  // clear of the list and its bars
  make(task_columns(), 3);
  const int armed_at = find_element_position(window->index(), list.element_id());
  list.report_list_cell_text(1, 1, "changed");
  ASSERT_TRUE(list.report_list_dirty());
  const UINT_PTR timer = element_timer_id(window->index(), armed_at);
  ASSERT_EQ(element_timer_owner(window->index(), timer), list.element_id());
  below.element_destroy();
  ASSERT_EQ(find_element_position(window->index(), list.element_id()), armed_at - 1);
  list.element_visible(0);
  EXPECT_FALSE(element_timer_armed(window->index(), list.element_id()));
  EXPECT_FALSE(KillTimer(window->hwnd(), timer)) << "the timer armed before the move still runs";
}

TEST_F(ReportRender, AListTooSmallForABitmapDrawsNoContent) {
  ReportList tiny;
  tiny.report_list_create(window->hwnd(), 5, 5, 2, 40);
  tiny.report_list_update();
  EXPECT_EQ(tiny.content_bitmap(), nullptr);
  EXPECT_FALSE(tiny.report_list_dirty());
  // Scrolling over a content of no width or height leaves the offsets at 0.
  ReportList::report_list_on_hscroll(&tiny, 50);
  EXPECT_EQ(tiny.horizontal_offset(), 0);
}

TEST_F(ReportRender, CreateDefaults) {
  ReportList plain, sized;
  ReportListOptions hot_only;
  hot_only.hot_colour = LIST_HOT;
  plain.report_list_create(window->hwnd(), 0, 0, 100, 50, hot_only);
  EXPECT_EQ(plain.selected_colour(), LIST_HOT);
  EXPECT_EQ(plain.font(), default_font());
  EXPECT_EQ(plain.header_colour(), make_argb(window->skin.theme_colour(), 70));
  ReportListOptions size_only;
  size_only.font_size = 20;
  sized.report_list_create(window->hwnd(), 0, 60, 100, 50, size_only);
  ASSERT_NE(sized.font(), nullptr);
  EXPECT_NE(sized.font(), default_font());
  EXPECT_EQ(font_family_name(sized.font()), font_family_name(default_font()));
  EXPECT_GT(sized.row_height(), plain.row_height());
}

TEST_F(ReportRender, AStateWithoutApplyRedrawsWithoutMarking) {
  make(task_columns(), 5);
  EXPECT_EQ(list.report_list_set_row_state(2, ROW_SELECTED, false), 1);
  EXPECT_EQ(list.report_list_is_row_selected(2), 0);
  EXPECT_TRUE(list.report_list_dirty());
  EXPECT_EQ(list.report_list_set_row_state(2, ROW_SELECTED, true), 1);
  EXPECT_EQ(list.report_list_is_row_selected(2), 1);
}

}  // namespace
