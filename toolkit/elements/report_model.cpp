/*
 * Stores a list's columns, rows and selection in arrays numbered from 1, where 0 stands for none.
 * Inserting or deleting a column changes the cells and images of each row with it, so a valid
 * column number can index any row. Inserting or deleting a row renumbers the current row, the hot
 * row and the selection entries, since these hold plain row numbers. Invalid positions are turned
 * down before anything changes.
 */
#include "toolkit/elements/report_model.h"

ListColumn make_list_column(const Text& caption, std::optional<int> width,
                            std::optional<TextAlignment> alignment,
                            std::optional<int> header_image, std::optional<int> header_image_flag) {
  ListColumn column;
  column.caption = caption;
  column.width = width.value_or(DEFAULT_COLUMN_WIDTH);
  column.alignment = alignment.value_or(0);
  // Alignments 0 to 2 become 3 to 5, so 1 is stored as 4; 3 and above stay as given.
  if (column.alignment < CENTRED_ALIGNMENT_BASE) column.alignment += CENTRED_ALIGNMENT_BASE;
  column.header_image = header_image.value_or(0);
  column.header_image_flag = header_image_flag.value_or(0);
  return column;
}

int row_after_delete(int row, int deleted) {
  if (row == deleted) return 0;
  return row > deleted ? row - 1 : row;
}

// ---- Columns --------------------------------------------------------------------------

int ReportModel::insert_column(std::optional<int> position, ListColumn column) {
  const int at = position.value_or(columns_.size() + 1);
  // Count + 1 is valid and appends: with 3 columns, 1 to 4 are accepted.
  if (at < 1 || at > columns_.size() + 1) return 0;
  columns_.insert(at, std::move(column));
  for (ListRow& row : rows_) {
    row.cells.insert(at, Text());
    row.images.insert(at, 0);
  }
  return at;
}

bool ReportModel::delete_column(int column) {
  if (!valid_column(column)) return false;
  columns_.remove(column);
  for (ListRow& row : rows_) {
    row.cells.remove(column);
    row.images.remove(column);
  }
  return true;
}

// ---- Rows --------------------------------------------------------------------------------

int ReportModel::insert_row(std::optional<int> position, const Text& first_text, ARGB text_colour,
                            int first_image, int key) {
  // Without columns the new row would have no cell 1 to take the text and image below.
  if (columns_.empty()) return 0;
  const int at = position.value_or(rows_.size() + 1);
  if (at < 1 || at > rows_.size() + 1) return 0;
  ListRow row;
  for (int c = 1; c <= columns_.size(); ++c) {
    row.cells.append(Text());
    row.images.append(0);
  }
  row.cells[1] = first_text;
  row.images[1] = first_image;
  row.text_colour = text_colour;
  row.key = key;
  rows_.insert(at, std::move(row));
  // Numbers at and after the new row move up one, so they keep their rows.
  if (at <= rows_.size() - 1) {
    // The row is already in, so size - 1 is the old count and an append skips this. Inserting at 2
    // turns a current row of 3 into 4; a 0 stays 0 because the position is at least 1.
    if (current_row >= at) ++current_row;
    if (hot_row >= at) ++hot_row;
    for (int& entry : selection_)
      if (entry >= at) ++entry;
  }
  return at;
}

bool ReportModel::delete_row(int row) {
  if (!valid_row(row)) return false;
  rows_.remove(row);
  // The deleted row's entry leaves before the higher ones shift: with 4, 5, 3 selected, deleting
  // row 3 gives 4, 5 and then 3, 4.
  remove_from_selection(row);
  current_row = row_after_delete(current_row, row);
  hot_row = row_after_delete(hot_row, row);
  for (int& entry : selection_)
    if (entry > row) --entry;
  return true;
}

void ReportModel::clear_rows() {
  selection_.clear();
  rows_.clear();
  current_row = 0;
  hot_row = 0;
  horizontal_offset = 0;
  vertical_offset = 0;
}

void ReportModel::reset() {
  clear_rows();
  columns_.clear();
}

// ---- Searches -------------------------------------------------------------------------------

int ReportModel::find_row_by_key(int start, int key) const {
  for (int r = start; r <= rows_.size(); ++r)
    if (rows_[r].key == key) return r;
  return 0;
}

namespace {

// Without exact, a cell shorter than the text cannot match, and an empty text matches any cell.
bool cell_matches(const Text& cell, const Text& text, bool exact) {
  if (exact) return cell == text;
  // Byte-based: a text cut inside a double-byte character still compares its bytes.
  return cell.view().substr(0, text.view().size()) == text.view();
}

}  // namespace

int ReportModel::find_row_by_text(const Text& text, int start, bool exact, int column,
                                  bool first_column_only) const {
  // The column is not checked here, so apart from ALL_COLUMNS it must be a valid one. A start past
  // the last row finds nothing.
  if (column == ALL_COLUMNS && first_column_only) column = 1;
  for (int r = start; r <= rows_.size(); ++r) {
    const ListRow& row = rows_[r];
    if (column == ALL_COLUMNS) {
      for (const Text& cell : row.cells)
        if (cell_matches(cell, text, exact)) return r;
    } else if (cell_matches(row.cells[column], text, exact)) {
      return r;
    }
  }
  return 0;
}

// ---- Selection --------------------------------------------------------------------------------

int ReportModel::find_in_selection(int row) const {
  for (int i = 1; i <= selection_.size(); ++i)
    if (selection_[i] == row) return i;
  return 0;
}

void ReportModel::remove_from_selection(int row) {
  if (const int at = find_in_selection(row)) selection_.remove(at);
}

// Entries go from the end, so the kept ones hold their places.
void ReportModel::cut_selection(int count) {
  while (selection_.size() > count) selection_.remove(selection_.size());
}
