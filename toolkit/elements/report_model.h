// The rows, columns and selection of a report list, apart from its drawing:
// column and row records, cell texts and images, row keys, searches, the
// selection list, the current row, the hot row and the scroll offsets.
// Every change costs what it changes; nothing here draws.
#pragma once

#include <optional>

#include "host/array.h"
#include "host/text.h"
#include "toolkit/core/colour.h"
#include "toolkit/core/text_paint.h"

inline constexpr int DEFAULT_COLUMN_WIDTH = 50;
// Column alignments below this are stored in their vertically centred form.
inline constexpr TextAlignment CENTRED_ALIGNMENT_BASE = 3;
// The column of report_model_find_row_by_text that stands for every column.
inline constexpr int ALL_COLUMNS = -1;

struct ListColumn {
  Text caption;
  int width = DEFAULT_COLUMN_WIDTH;
  TextAlignment alignment = CENTRED_ALIGNMENT_BASE;
  int header_image = 0;
  int header_image_flag = 0;  // non-zero: the image at the right end of the caption
};

// One row: a cell text and a cell image per column.
struct ListRow {
  Array<Text> cells;
  Array<int> images;
  ARGB text_colour = 0;  // 0: the list's text colour
  int key = 0;
  int selected = 0;
};

// A column as insert_column stores it (alignment below 3 gets 3 added).
ListColumn make_list_column(const Text& caption, std::optional<int> width,
                            std::optional<TextAlignment> alignment,
                            std::optional<int> header_image, std::optional<int> header_image_flag);

class ReportModel {
 public:
  // ---- Columns ------------------------------------------------------------------------
  int column_count() const { return columns_.size(); }
  bool valid_column(int column) const { return column >= 1 && column <= columns_.size(); }
  ListColumn& column(int column) { return columns_[column]; }
  const ListColumn& column(int column) const { return columns_[column]; }
  const Array<ListColumn>& columns() const { return columns_; }
  // At `position` (1 to count + 1), or appended without one; every row gets an
  // empty cell there. The new column's number, 0 (nothing inserted) for an
  // invalid position.
  int insert_column(std::optional<int> position, ListColumn column);
  // False for an invalid column.
  bool delete_column(int column);

  // ---- Rows ---------------------------------------------------------------------------
  int row_count() const { return rows_.size(); }
  bool valid_row(int row) const { return row >= 1 && row <= rows_.size(); }
  ListRow& row(int row) { return rows_[row]; }
  const ListRow& row(int row) const { return rows_[row]; }
  // A row of empty cells with `first_text` in cell 1, at `position` (1 to
  // count + 1) or appended. The new row's number; 0, with nothing changed,
  // when there are no columns or the position is invalid.
  int insert_row(std::optional<int> position, const Text& first_text, ARGB text_colour = 0,
                 int first_image = 0, int key = 0);
  // Removes the row; the current row, the hot row and the selection keep
  // naming the same rows (the deleted one's become 0 or leave). False for an
  // invalid row.
  bool delete_row(int row);
  // Rows, selection, current and hot row and both offsets go.
  void clear_rows();
  bool valid_cell(int row, int column) const { return valid_row(row) && valid_column(column); }

  // ---- Searches (a start row below 1 is a programming fault) --------------------------
  int find_row_by_key(int start, int key) const;
  // Exact: byte-for-byte equal; else the cell begins with the text's bytes.
  // ALL_COLUMNS tests every cell, unless `first_column_only` (then column 1).
  int find_row_by_text(const Text& text, int start, bool exact, int column,
                       bool first_column_only) const;

  // ---- Selection ----------------------------------------------------------------------
  const Array<int>& selection() const { return selection_; }
  // 1-based place of the first entry equal to the row, 0 when none.
  int find_in_selection(int row) const;
  void append_to_selection(int row) { selection_.append(row); }
  // Removes the first entry equal to the row, if any.
  void remove_from_selection(int row);
  // Keeps the first `count` entries.
  void cut_selection(int count);
  void clear_selection() { selection_.clear(); }

  int current_row = 0;
  int hot_row = 0;
  int horizontal_offset = 0;  // pixels of content scrolled off to the left
  int vertical_offset = 0;    // pixels of content scrolled off the top, never below 0

  // Drops everything (columns too).
  void reset();

 private:
  Array<ListColumn> columns_;
  Array<ListRow> rows_;
  Array<int> selection_;
};

// A number that names a row after `deleted` was removed: 0 for the deleted
// row itself, one less above it.
int row_after_delete(int row, int deleted);
