// ReportList: the multi-column list element: a header of columns, rows of
// cell texts, single or multiple selection, two embedded scroll bars and the
// click and right-click events. The rows live in a ReportModel; the header
// captions and the visible rows are rendered into an off-screen content
// bitmap that paints and single-row redraws reuse.
//
// Changes do not draw at once: they mark the list dirty, and one rendering
// and present follow once the current message has been handled (a window
// timer of the list), at the list's next paint, or before anything reads
// what rendering computes (the hit test, the visible rows). The picture is
// the same as if every change had redrawn the list on its own.
#pragma once

#include <windows.h>

#include <optional>

#include "host/array.h"
#include "host/text.h"
#include "toolkit/core/draw.h"
#include "toolkit/core/element.h"
#include "toolkit/core/gdiplus.h"
#include "toolkit/core/text_paint.h"
#include "toolkit/elements/report_model.h"
#include "toolkit/elements/scroll_bar.h"

// GridLineFlags.
using GridLineFlags = int;
inline constexpr GridLineFlags GRID_HORIZONTAL = 1;  // row-slot lines, only without stripes
inline constexpr GridLineFlags GRID_VERTICAL = 2;    // dividers after each column
inline constexpr GridLineFlags GRID_BOTH = 3;

// RowState: how one row is drawn.
using RowState = int;
inline constexpr RowState ROW_NORMAL = 0;
inline constexpr RowState ROW_HOT = 1;
inline constexpr RowState ROW_PRESSED = 2;
inline constexpr RowState ROW_SELECTED = 3;

// Called with the row clicked (0 when the click hit no row).
using ListClickHandler = void (*)(int row);
using ListRightClickHandler = void (*)(int row);

// What report_list_create is given; an omitted value takes its default.
struct ReportListOptions {
  std::optional<ARGB> text_colour;
  std::optional<ARGB> background_colour;
  std::optional<ARGB> alternate_colour;
  std::optional<ARGB> header_colour;
  std::optional<ARGB> hot_colour;
  std::optional<ARGB> selected_colour;
  std::optional<Text> font_name;
  std::optional<float> font_size;
  std::optional<int> font_style;
  std::optional<TextEffect> text_effect;
  std::optional<BorderStyle> border_style;
  std::optional<int> visible;
};

// What report_list_set_appearance stores; an omitted value stays.
struct ReportListAppearance {
  std::optional<int> body_off;
  std::optional<int> header_hidden;
  std::optional<int> header_image_list;
  std::optional<int> row_image_list;
  std::optional<GridLineFlags> grid_lines;
  std::optional<ARGB> grid_colour;
};

// ---- Image lists ---------------------------------------------------------------------

// An image list's draw routine: (handle, graphics, image index, x, y).
using ImageListDraw = int (*)(int handle, GpGraphics* graphics, int index, int x, int y);
struct ImageListEntry {
  int handle = 0;
  ImageListDraw draw = nullptr;
  int width = 0;
  int height = 0;
};
// The registered image lists; nothing in the program adds one.
Array<ImageListEntry>& image_list_registry();
// 1-based place of the entry with that handle, 0 when none.
int image_list_find(int handle);
// The image size of a registered list, 0 when it is not registered.
int image_list_width(int handle);
int image_list_height(int handle);
// The routine's result, 0 with nothing drawn when the list is not registered.
int image_list_draw(int handle, GpGraphics* graphics, int index, int x, int y);

class ReportList : public Element {
 public:
  ReportList() = default;
  ~ReportList() override;

  // Registers the list (ElementType 8, focusable) with its font, colours and
  // row height, and draws it when visible. Returns its element id.
  int report_list_create(HWND hwnd, int x, int y, int width, int height,
                         const ReportListOptions& options = {});
  void report_list_set_appearance(const ReportListAppearance& appearance);

  // ---- Columns ------------------------------------------------------------------------
  // The new column's number; 0, with nothing changed, for a position outside
  // 1 to count + 1.
  int report_list_insert_column(std::optional<int> position, const Text& caption,
                                std::optional<int> width = std::nullopt,
                                std::optional<TextAlignment> alignment = std::nullopt,
                                std::optional<int> header_image = std::nullopt,
                                std::optional<int> header_image_flag = std::nullopt);
  void report_list_delete_column(int column);
  int report_list_column_count() const { return model_.column_count(); }
  // Each returns the value in force (0 or the empty text for an invalid
  // column); a given value is stored first.
  int report_list_column_width(int column, std::optional<int> width = std::nullopt);
  Text report_list_column_caption(int column, std::optional<Text> caption = std::nullopt);
  int report_list_column_image(int column, std::optional<int> index = std::nullopt);
  int report_list_column_image_flag(int column, std::optional<int> flag = std::nullopt);

  // ---- Rows and cells -----------------------------------------------------------------
  // Clears the selection and the current row, then inserts. The new row's
  // number; 0, with nothing changed, without columns or for a position
  // outside 1 to count + 1.
  int report_list_insert_row(std::optional<int> position = std::nullopt,
                             const Text& first_text = Text(),
                             std::optional<ARGB> text_colour = std::nullopt,
                             std::optional<int> first_image = std::nullopt,
                             std::optional<int> key = std::nullopt);
  // 1, or 0 for an invalid row.
  int report_list_delete_row(int row);
  void report_list_clear_rows();
  int report_list_row_count() const { return model_.row_count(); }
  // A copy of the cell's text (empty when invalid); a given text is stored first.
  Text report_list_cell_text(int row, int column, std::optional<Text> text = std::nullopt);
  int report_list_cell_image(int row, int column, std::optional<int> index = std::nullopt);
  int report_list_row_key(int row, std::optional<int> key = std::nullopt);
  int report_list_find_row_by_key(int key, int start = 1) const;
  // exact 0: the cell begins with the text's bytes. Column ALL_COLUMNS: every
  // column (the first only while the body is off).
  int report_list_find_row_by_text(const Text& text, int start = 1, int exact = 1,
                                   int column = 1) const;
  // Scrolls a row outside the visible rows towards the view. 1 for a valid row.
  int report_list_ensure_visible(int row);

  // ---- Current row and selection --------------------------------------------------------
  // With a row: the selection is replaced by that row (none for an invalid one).
  int report_list_current_row(std::optional<int> row = std::nullopt);
  int report_list_single_select(std::optional<int> flag = std::nullopt);
  // 1 when selected; 0 for an invalid row or in single-selection mode.
  int report_list_select_row(int row);
  int report_list_unselect_row(int row);
  Array<int> report_list_selection() const { return model_.selection(); }
  int report_list_selection_count() const { return model_.selection().size(); }
  int report_list_is_row_selected(int row) const;
  void report_list_set_click_handler(ListClickHandler handler) { click_handler_ = handler; }
  void report_list_set_right_click_handler(ListRightClickHandler handler) {
    right_click_handler_ = handler;
  }
  // 1 when each given number is valid.
  int report_list_check_index(std::optional<int> row = std::nullopt,
                              std::optional<int> column = std::nullopt) const;
  // 1 and the entry's 1-based place, or 0.
  int report_list_find_in_selection(int row, int* out_position = nullptr) const;
  // With apply the selected flag follows (state 3 marks); a visible row is
  // drawn in the state (with apply) or the list redrawn (without). 0 for an
  // invalid row.
  int report_list_set_row_state(int row, RowState state, bool apply);

  // ---- Drawing --------------------------------------------------------------------------
  // The scroll bars' change handlers (the list is their owner).
  static int report_list_on_hscroll(Element* owner, int position);
  static int report_list_on_vscroll(Element* owner, int position);
  void report_list_paint(int window_index, int position, RedrawMode mode, bool force = false);
  // 1 when rendered, 0 when the element is not live.
  int report_list_render_content();
  void report_list_update_scroll_bars(int window_index, int position, const RectF& bounds);
  void report_list_draw_row(int window_index, int position, int row, RowState state,
                            std::optional<bool> draw_content = std::nullopt, bool chained = false);
  // 1 and the row's rectangle when it is visible.
  int report_list_row_rect(int row, RectF* out_rect);
  // The row under the mouse cursor now, 0 if none.
  int report_list_row_at_cursor(int window_index);
  // The row under a point in window coordinates, 0 if none.
  int report_list_row_at_point(int x, int y);

  // Renders and presents now what changes are pending; nothing when none are.
  void report_list_update();
  // 1 (the default): changes are drawn once, later; 0: each change redraws at once.
  int report_list_deferred_rendering(std::optional<int> flag = std::nullopt);
  bool report_list_dirty() const { return dirty_; }

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  // ---- State, for the tests ---------------------------------------------------------------
  const ReportModel& model() const { return model_; }
  int header_height() const { return header_height_; }
  int row_height() const { return row_height_; }
  int content_height() const { return content_height_; }
  int first_visible_row() const { return first_visible_; }
  int last_visible_row() const { return last_visible_; }
  RectF view_rect() const { return view_; }
  int vertical_offset() const { return model_.vertical_offset; }
  int horizontal_offset() const { return model_.horizontal_offset; }
  int hot_row() const { return model_.hot_row; }
  GpBitmap* content_bitmap() const { return bitmap_.get(); }
  GpFont* font() const { return font_; }
  ScrollBar& horizontal_bar() { return horizontal_bar_; }
  ScrollBar& vertical_bar() { return vertical_bar_; }
  ARGB header_colour() const { return header_colour_; }
  ARGB selected_colour() const { return selected_colour_; }

 private:
  // The getter and setter of one column field; 0 or empty for an invalid column.
  template <typename T>
  T column_field(int column, std::optional<T> value, T ListColumn::*field, bool redraw);
  // A change that callers expect to see drawn.
  void request_redraw();
  // Before anything reads what rendering computes: a pending change is drawn.
  void settle();
  void cancel_update_timer();
  void on_destroy();
  void release_bars();
  void on_mouse_move(LPARAM lparam, int window_index, int position);
  void on_left_down(LPARAM lparam, int window_index, int position);
  void on_click(bool right, int x, int y, int window_index, int position);
  // The point of a click: the release that led to it, else the position of
  // the message being handled (a key).
  POINT click_point(int window_index) const;
  // The offsets that a bar at `position` scrolls to.
  int horizontal_offset_at(int position) const;
  int vertical_offset_at(int position) const;
  // After the content shrank, a bar past the end of its new range comes back
  // to that end and its offset follows it. True when the rows to render moved.
  bool keep_bars_in_range();
  void update_bar(ScrollBar& bar, bool needed, const RectF& bounds, int orientation,
                  ScrollChangeHandler handler, int content_length, int window_index,
                  int position);
  void draw_captions(GpGraphics* graphics, float header_height);
  void draw_rows(GpGraphics* graphics, float slot, float rows_y, float rows_height, int row_images);

  ReportModel model_;
  BorderStyle border_style_ = BORDER_SUNKEN;
  ARGB background_colour_ = 0;
  GpFont* font_ = nullptr;
  GpOwner<GpFont> own_font_;  // set when the list made its font
  TextEffect text_effect_ = TEXT_EFFECT_NONE;
  int body_off_ = 0;
  int header_hidden_ = 0;
  int header_image_list_ = 0;
  int row_image_list_ = 0;
  GridLineFlags grid_lines_ = GRID_BOTH;
  int single_select_ = 1;
  ARGB hot_colour_ = 0;
  ARGB selected_colour_ = 0;
  ARGB text_colour_ = 0;
  ARGB header_colour_ = 0;
  ARGB alternate_colour_ = 0;
  ARGB grid_colour_ = 0;
  RectF view_;
  RectF content_rect_;
  int header_height_ = 0;
  int content_height_ = 0;
  int row_height_ = 0;
  int first_visible_ = 0;
  int last_visible_ = 0;
  GpOwner<GpBitmap> bitmap_;
  ScrollBar horizontal_bar_;
  ScrollBar vertical_bar_;
  int horizontal_needed_ = 0;
  int vertical_needed_ = 0;
  ListClickHandler click_handler_ = nullptr;
  ListRightClickHandler right_click_handler_ = nullptr;

  bool deferred_ = true;
  bool dirty_ = false;
  bool painting_ = false;
  std::optional<POINT> release_point_;  // the last left release, until the click it ends
};
