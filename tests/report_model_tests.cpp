// The list's model: rows, columns, the current row, the hot row and the
// selection through insertions, deletions and clearing; the invalid
// positions; the searches; the row keys.
#include <gtest/gtest.h>

#include "tests/report_support.h"
#include "toolkit/elements/report_model.h"

namespace {

// Five rows "r1".."r5", three columns, current 4, hot 2, selection [5, 2, 4].
ReportModel five_rows() {
  ReportModel model;
  // Columns come before rows because a row gets one cell per column.
  for (const char* caption : {"a", "b", "c"}) model.insert_column(std::nullopt, make_list_column(caption, {}, {}, {}, {}));
  for (int i = 1; i <= 5; ++i) model.insert_row(std::nullopt, Text("r" + std::to_string(i)));
  // Set once all rows are in, so that these numbers are final and no insertion shifts them.
  model.current_row = 4;
  model.hot_row = 2;
  // Deliberately out of order, so a change that sorted the selection would be noticed. The list of
  // entries and the mark in each row are separate, and both are filled here.
  for (const int row : {5, 2, 4}) {
    model.append_to_selection(row);
    model.row(row).selected = 1;
  }
  return model;
}

std::vector<int> entries(const Array<int>& selection) {
  return std::vector<int>(selection.begin(), selection.end());
}

// The first cell of each row named by the numbers: the numbers follow their rows.
Text first_cell(const ReportModel& model, int row) {
  // Cells count from 1. An invalid row, such as the 0 that stands for no current or hot row, gives
  // "-".
  return model.valid_row(row) ? model.row(row).cells[1] : Text("-");
}

// Rows are compared by their text, not their number. Deleting row 1 turns current 4 into 3 and the
// selection 5, 2, 4 into 4, 1, 3, yet they must still read r4 and r5, r2, r4.
TEST(ReportModel, RowChangesKeepCurrentHotAndSelectionOnTheirRows) {
  struct Case {
    const char* what;
    void (*change)(ReportModel&);
    const char* current;
    const char* hot;
    std::vector<const char*> selection;
  };
  // The expected selection keeps the order 5, 2, 4 in which it was built, less a deleted row.
  // Inserting at 3 leaves r2 at row 2 but moves r4 to 5 and r5 to 6.
  const Case cases[] = {
      {"delete a row above all", [](ReportModel& m) { m.delete_row(1); }, "r4", "r2", {"r5", "r2", "r4"}},
      {"delete the hot row", [](ReportModel& m) { m.delete_row(2); }, "r4", "-", {"r5", "r4"}},
      {"delete the current row", [](ReportModel& m) { m.delete_row(4); }, "-", "r2", {"r5", "r2"}},
      {"delete the last row", [](ReportModel& m) { m.delete_row(5); }, "r4", "r2", {"r2", "r4"}},
      {"insert before all", [](ReportModel& m) { m.insert_row(1, "new"); }, "r4", "r2", {"r5", "r2", "r4"}},
      {"insert between", [](ReportModel& m) { m.insert_row(3, "new"); }, "r4", "r2", {"r5", "r2", "r4"}},
      {"append", [](ReportModel& m) { m.insert_row(std::nullopt, "new"); }, "r4", "r2", {"r5", "r2", "r4"}},
      {"clear", [](ReportModel& m) { m.clear_rows(); }, "-", "-", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportModel model = five_rows();
    c.change(model);
    EXPECT_EQ(first_cell(model, model.current_row), Text(c.current));
    EXPECT_EQ(first_cell(model, model.hot_row), Text(c.hot));
    std::vector<Text> selection;
    for (const int row : entries(model.selection())) selection.push_back(first_cell(model, row));
    EXPECT_EQ(selection, std::vector<Text>(c.selection.begin(), c.selection.end()));
    // Covers the inserted row too: given only one text, it must still have all three cells.
    for (int r = 1; r <= model.row_count(); ++r) EXPECT_EQ(model.row(r).cells.size(), 3);
  }
}

TEST(ReportModel, DeleteAndInsertColumnsKeepOneCellPerColumn) {
  ReportModel model = five_rows();
  model.row(2).cells[2] = "b2";
  // The new first column pushes "b2" from cell 2 to cell 3, and deleting it brings the text back
  // to cell 2. Three columns remain, so deleting column 4 is refused.
  EXPECT_EQ(model.insert_column(1, make_list_column("new", {}, {}, {}, {})), 1);
  EXPECT_EQ(model.row(2).cells[1], Text());
  EXPECT_EQ(model.row(2).cells[3], Text("b2"));
  EXPECT_TRUE(model.delete_column(1));
  EXPECT_FALSE(model.delete_column(4));
  EXPECT_EQ(model.row(2).cells[2], Text("b2"));
  // Images are stored beside the cells and must grow and shrink with them.
  EXPECT_EQ(model.row(2).images.size(), 3);
}

TEST(ReportModel, ColumnAlignmentIsStoredVerticallyCentred) {
  // The horizontal part of the alignment is kept and the vertical part becomes middle; with none
  // given, the text is near-aligned. An omitted width takes the default.
  EXPECT_EQ(make_list_column("c", {}, {}, {}, {}).alignment, TEXT_ALIGN_NEAR_MIDDLE);
  EXPECT_EQ(make_list_column("c", {}, TEXT_ALIGN_CENTRE, {}, {}).alignment, TEXT_ALIGN_CENTRE_MIDDLE);
  EXPECT_EQ(make_list_column("c", {}, TEXT_ALIGN_FAR_MIDDLE, {}, {}).alignment, TEXT_ALIGN_FAR_MIDDLE);
  EXPECT_EQ(make_list_column("c", {}, {}, {}, {}).width, DEFAULT_COLUMN_WIDTH);
}

// ---- Through the list ---------------------------------------------------------------------

class ReportListModel : public testing::Test {
 protected:
  void SetUp() override {
    window = make_list_window();
    make_task_list(list, window->hwnd(), task_columns());
    refill(list, 5);
    // 0 turns single selection off, so that several rows can be selected at once.
    list.report_list_single_select(0);
  }
  std::unique_ptr<TestWindow> window;
  ReportList list;
};

TEST_F(ReportListModel, InvalidPositionsInsertNothingAndKeepTheSelection) {
  list.report_list_current_row(2);
  list.report_list_select_row(4);
  // With five rows and five columns, 6 is the last valid position, since it appends, and 7 the
  // first one beyond it. The same three values therefore serve for rows and columns.
  for (const int position : {0, -1, 7}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(list.report_list_insert_row(position, "x"), 0);
    EXPECT_EQ(list.report_list_row_count(), 5);
    EXPECT_EQ(list.report_list_current_row(), 2);
    // Row 2 is in the selection because making a row current also selects it; row 4 was then
    // added.
    EXPECT_EQ(entries(list.report_list_selection()), (std::vector<int>{2, 4}));
    EXPECT_EQ(list.report_list_is_row_selected(4), 1);
    EXPECT_EQ(list.report_list_insert_column(position, "x"), 0);
    EXPECT_EQ(list.report_list_column_count(), 5);
  }
  // Count + 1 appends, and an insertion clears the selection and the current row.
  EXPECT_EQ(list.report_list_insert_row(6, "x"), 6);
  // This differs from ReportModel::insert_row, which carries the current row and the selection
  // along with their rows.
  EXPECT_EQ(list.report_list_current_row(), 0);
  EXPECT_EQ(list.report_list_selection_count(), 0);
  EXPECT_EQ(list.report_list_is_row_selected(4), 0);
  EXPECT_EQ(list.report_list_insert_column(6, "x"), 6);
  EXPECT_EQ(list.report_list_cell_text(3, 6), Text());
}

TEST_F(ReportListModel, NoColumnsNoRows) {
  ReportList empty;
  make_task_list(empty, window->hwnd(), {});
  // A row without columns would have no cells, so the insertion is refused with 0.
  EXPECT_EQ(empty.report_list_insert_row(), 0);
  EXPECT_EQ(empty.report_list_row_count(), 0);
}

TEST_F(ReportListModel, DeletingRowsKeepsTheCurrentRecord) {
  list.report_list_current_row(4);
  EXPECT_EQ(list.report_list_delete_row(2), 1);
  // The row deleted lay above the current one, so 4 becomes 3 and still names the same record.
  // Deleting the current row itself leaves none; the next row does not take its place.
  EXPECT_EQ(list.report_list_current_row(), 3);
  EXPECT_EQ(list.report_list_cell_text(3, 1), refill_text(4, 1));
  EXPECT_EQ(list.report_list_delete_row(3), 1);
  EXPECT_EQ(list.report_list_current_row(), 0);
  EXPECT_EQ(list.report_list_delete_row(9), 0);
  EXPECT_EQ(list.report_list_delete_row(0), 0);
}

TEST_F(ReportListModel, CurrentRowReplacesTheSelection) {
  list.report_list_select_row(1);
  list.report_list_select_row(3);
  // Both 0 and a row past the end clear the current row and the selection. Row 2 is made current
  // again in each pass so that there is something to clear.
  for (const int row : {0, 6}) {
    list.report_list_current_row(2);
    EXPECT_EQ(list.report_list_current_row(row), 0);
    EXPECT_EQ(list.report_list_selection_count(), 0);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(list.report_list_is_row_selected(r), 0) << r;
  }
  list.report_list_single_select(1);
  list.report_list_current_row(2);
  // In single selection a further row is refused, and the current row is not disturbed.
  EXPECT_EQ(list.report_list_select_row(3), 0);
  EXPECT_EQ(list.report_list_is_row_selected(3), 0);
  // Unselecting unmarks but keeps the row current.
  EXPECT_EQ(list.report_list_unselect_row(2), 1);
  EXPECT_EQ(list.report_list_is_row_selected(2), 0);
  EXPECT_EQ(list.report_list_current_row(), 2);
}

TEST_F(ReportListModel, FindRowByText) {
  list.report_list_cell_text(2, 4, "关机");
  list.report_list_cell_text(4, 4, "关闭");
  list.report_list_cell_text(5, 1, "关机");
  list.report_list_cell_text(3, 4, "");
  // Each of these characters takes two bytes in code page 936, so three bytes hold one and a half.
  const Text cut = Text("关机").left(3);  // ends inside the second character
  struct Case {
    Text text;
    int start, exact, column;
    int found;
  };
  // The start row is included in the search, and 0 means not found. Over all columns the search
  // goes row by row: row 2 matches in column 4 before row 5 does in column 1.
  const Case cases[] = {
      {"关机", 1, 1, 4, 2},
      {"关机", 3, 1, 4, 0},
      {cut, 1, 1, 4, 0},   // exact: a cut text equals no cell
      {cut, 1, 0, 4, 2},   // prefix: compares bytes, also inside a character
      {cut, 3, 0, 4, 0},   // "关闭" shares only the first character
      {Text("关机").left(2), 3, 0, 4, 4},
      {"", 3, 0, 4, 3},    // an empty prefix matches at the start row
      {"", 1, 1, 4, 3},    // an empty cell equals the empty text
      {"关机", 1, 1, ALL_COLUMNS, 2},
      {"关机", 6, 1, ALL_COLUMNS, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.exact << " " << c.column);
    EXPECT_EQ(list.report_list_find_row_by_text(c.text, c.start, c.exact, c.column), c.found);
  }
  // With the body off, every column means the first.
  list.report_list_set_appearance({.body_off = 1});
  // Row 2 has the text only in column 4, which is no longer searched, so the answer is row 5.
  EXPECT_EQ(list.report_list_find_row_by_text("关机", 1, 1, ALL_COLUMNS), 5);
}

TEST_F(ReportListModel, RowKeys) {
  // With a second argument the key is set and returned, without one it is read; a missing row
  // gives 0. Keys need not be unique: a search finds the first match from its start row on.
  EXPECT_EQ(list.report_list_row_key(2, 77), 77);
  EXPECT_EQ(list.report_list_row_key(4, 77), 77);
  EXPECT_EQ(list.report_list_row_key(2), 77);
  EXPECT_EQ(list.report_list_row_key(9, 5), 0);
  EXPECT_EQ(list.report_list_find_row_by_key(77), 2);
  EXPECT_EQ(list.report_list_find_row_by_key(77, 3), 4);
  EXPECT_EQ(list.report_list_find_row_by_key(78), 0);
  // Keys travel with their rows.
  list.report_list_delete_row(1);
  // Row 2 has moved up to 1 and brought its key along.
  EXPECT_EQ(list.report_list_find_row_by_key(77), 1);
}

TEST_F(ReportListModel, CellsAndColumnsOutOfRange) {
  EXPECT_EQ(list.report_list_cell_text(6, 1, "x"), Text());
  EXPECT_EQ(list.report_list_cell_text(1, 6), Text());
  EXPECT_EQ(list.report_list_cell_image(1, 0, 3), 0);
  EXPECT_EQ(list.report_list_column_width(7, 10), 0);
  EXPECT_EQ(list.report_list_column_caption(0), Text());
  // The arguments are row, then column, and one left out is not checked. So no arguments at all
  // count as valid, while an explicit column 0 does not, because columns count from 1.
  EXPECT_EQ(list.report_list_check_index(5, 5), 1);
  EXPECT_EQ(list.report_list_check_index(6), 0);
  EXPECT_EQ(list.report_list_check_index(std::nullopt, 0), 0);
  EXPECT_EQ(list.report_list_check_index(), 1);
  EXPECT_EQ(list.report_list_ensure_visible(0), 0);
  EXPECT_EQ(list.report_list_set_row_state(6, ROW_SELECTED, true), 0);
}

}  // namespace
