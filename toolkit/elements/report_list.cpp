/*
 * Draws and runs a multi-column list with a header, selectable rows and two scroll bars.
 * report_list_render_content puts captions, texts, images and vertical lines into an offscreen
 * bitmap and computes the metrics; report_list_paint lays background, bands and selection first
 * and copies the bitmap over them, so one row can change its look without new text layout. Changes
 * go through request_redraw, which in deferred mode sets dirty_ and arms a timer, and methods that
 * need current metrics call settle first. Rows, columns and element positions count from 1; 0
 * means none.
 */
#include "toolkit/elements/report_list.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/element_redraw.h"
#include "toolkit/core/image.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/startup.h"
#include "toolkit/core/text_format.h"
#include "toolkit/core/window_mouse.h"

namespace {

// Slack for comparing sizes that went through float, so that rounding noise alone does not call
// for a scroll bar or an extra row line.
constexpr double EPSILON = 1e-7;
constexpr float DEFAULT_LIST_FONT_SIZE = 12.0f;
constexpr int ROW_HEIGHT_EXTRA = 5;     // a new list's row height: font height + 5
constexpr float HEADER_EXTRA = 6;       // header height: font (or image) height + 6
constexpr float ROW_SLOT_EXTRA = 4;     // row slot: font (or image) height + 4
constexpr int BAR_THICKNESS = 14;       // both bars; the other bar's room in the offsets
constexpr int HORIZONTAL_BAR_INSET = 15;
constexpr int VERTICAL_BAR_ROOM = 14;   // the horizontal bar leaves the vertical bar's width
constexpr int TEXT_TRIMMING_ELLIPSIS = 3;
constexpr int HEADER_GRADIENT_END_ALPHA = 10;
constexpr int HOT_GRADIENT_END_ALPHA = 30;
// A pending change is drawn this long after the message that made it, at the
// earliest: once the queue has nothing more urgent.
constexpr int UPDATE_DELAY_MS = 1;

const ARGB DEFAULT_TEXT_COLOUR = make_argb(RGB(0, 0, 0), 210);
const ARGB DEFAULT_HOT_COLOUR = make_argb(RGB(255, 255, 255), 80);
const ARGB DEFAULT_GRID_COLOUR = make_argb(RGB(0, 0, 0), 70);
const ARGB ROW_FRAME_COLOUR = make_argb(RGB(255, 255, 255), 20);
constexpr int HEADER_ALPHA = 70;

int trunc_int(double value) { return static_cast<int>(std::trunc(value)); }

// The part of the content bitmap from (source_x, source_y), unscaled.
void draw_bitmap(GpGraphics* graphics, GpBitmap* bitmap, const RectF& dest, float source_x,
                 float source_y) {
  draw_image_in_rect(graphics, bitmap, dest, RectF{source_x, source_y, dest.width, dest.height});
}

// The high bit of GetKeyState means the key is down, as of the message being handled, which is
// what a click needs.
bool key_held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The bar keeps its last thumb when the content's share of the track is below
// its shortest thumb, so its thumb would depend on what the list held before.
// Binding first a content whose share is just that shortest thumb makes the
// thumb depend on this content alone.
void bind_bar_content(ScrollBar& bar, int window_index, int position, int length) {
  // The thumb's share is l * l / length. If the shortest thumb were 10, a track of 200 would reach
  // it at a length of 40000 / 10 = 4000, so a content of 9000 is bound as 4000 first and then as
  // 9000. A track hardly longer than the shortest thumb skips the first step.
  const RectF track = bar.track();
  const double l = bar.horizontal() ? track.width : track.height;
  const double shortest = ScrollBar::MIN_BOUND_THUMB;
  if (l > shortest + 1 && length > 0 && l * l / length < shortest)
    bar.scroll_bar_bind_content(window_index, position, trunc_int(std::floor(l * l / shortest)));
  bar.scroll_bar_bind_content(window_index, position, length);
}

// A bar whose range shrank below its position comes back to its end, without
// a redraw of its own: the list's paint draws it. True when it moved.
bool clamp_bar(ScrollBar& bar) {
  if (!bar.element_is_created()) return false;
  const int was = bar.scroll_bar_position();
  bar.scroll_bar_clamp();
  return bar.scroll_bar_position() != was;
}

}  // namespace

// ---- Image lists ----------------------------------------------------------------------------

Array<ImageListEntry>& image_list_registry() {
  // One registry for all lists, made at the first call.
  static Array<ImageListEntry> registry;
  return registry;
}

int image_list_find(int handle) {
  const Array<ImageListEntry>& registry = image_list_registry();
  // The array counts from 1, which leaves 0 free for "not found". Of two entries with the same
  // handle the first wins.
  for (int i = 1; i <= registry.size(); ++i)
    if (registry[i].handle == handle) return i;
  return 0;
}

int image_list_width(int handle) {
  const int at = image_list_find(handle);
  return at ? image_list_registry()[at].width : 0;
}

int image_list_height(int handle) {
  const int at = image_list_find(handle);
  return at ? image_list_registry()[at].height : 0;
}

int image_list_draw(int handle, GpGraphics* graphics, int index, int x, int y) {
  const int at = image_list_find(handle);
  if (at == 0) return 0;
  const ImageListDraw draw = image_list_registry()[at].draw;
  // An unknown handle and an entry without a draw function both draw nothing and return 0.
  return draw ? draw(handle, graphics, index, x, y) : 0;
}

// ---- Create and appearance ------------------------------------------------------------------

ReportList::~ReportList() = default;

// Stores fonts and colours, registers the element, and then works out what needs its window: the
// default header colour and a first row height. Omitted options take the defaults seen here;
// selection mode and grid are set the same for each new list.
int ReportList::report_list_create(HWND hwnd, int x, int y, int width, int height,
                                   const ReportListOptions& options) {
  if (!options.font_name && !options.font_size && !options.font_style) {
    // font_ does not own what it points at: it is either the default font or the one held by
    // own_font_.
    own_font_.reset();
    font_ = default_font();
  } else {
    own_font_.reset(create_font(options.font_name.value_or(font_family_name(default_font())),
                                options.font_size.value_or(DEFAULT_LIST_FONT_SIZE),
                                options.font_style.value_or(0)));
    font_ = own_font_.get();
  }
  text_effect_ = options.text_effect.value_or(TEXT_EFFECT_NONE);
  text_colour_ = options.text_colour.value_or(DEFAULT_TEXT_COLOUR);
  hot_colour_ = options.hot_colour.value_or(DEFAULT_HOT_COLOUR);
  // An omitted selection colour follows the hot colour, so hot_colour_ must be set first.
  selected_colour_ = options.selected_colour.value_or(hot_colour_);
  // 0 means no alternating bands; the paint then draws horizontal grid lines in their place.
  alternate_colour_ = options.alternate_colour.value_or(0);
  single_select_ = 1;
  grid_lines_ = GRID_BOTH;
  grid_colour_ = DEFAULT_GRID_COLOUR;
  border_style_ = options.border_style.value_or(BORDER_SUNKEN);
  background_colour_ = options.background_colour.value_or(0);

  const int visible = options.visible.value_or(1) != 0 ? 1 : 0;
  element_create(hwnd,
                 make_rectf(static_cast<float>(x), static_cast<float>(y),
                            static_cast<float>(width), static_cast<float>(height)),
                 ELEMENT_REPORT_LIST, visible, 1, DEFAULT_CURSOR_ID);
  if (options.header_colour) {
    header_colour_ = *options.header_colour;
  } else {
    // The theme colour can be read only now, since the window index comes with element_create.
    // Without a window object the header is black at HEADER_ALPHA.
    const SkinWindow* window = window_object(element_window_index());
    header_colour_ = make_argb(window ? window->theme_colour() : 0, HEADER_ALPHA);
  }
  float font_height = 0;
  if (font_) GdipGetFontHeight(font_, window_compose_graphics(element_window_index()), &font_height);
  // A first value until the content is rendered. For a font height of 15.6 it is 15 + 5 = 20, the
  // same as the rendering finds without row images: 15 + 4, plus 1.
  row_height_ = trunc_int(font_height) + ROW_HEIGHT_EXTRA;
  if (visible) request_redraw();
  return element_id();
}

void ReportList::report_list_set_appearance(const ReportListAppearance& appearance) {
  // Fields left out keep their value. However many are given, one redraw is requested at the end.
  if (appearance.body_off) body_off_ = *appearance.body_off;
  if (appearance.header_hidden) header_hidden_ = *appearance.header_hidden;
  if (appearance.header_image_list) header_image_list_ = *appearance.header_image_list;
  if (appearance.row_image_list) row_image_list_ = *appearance.row_image_list;
  if (appearance.grid_lines) grid_lines_ = *appearance.grid_lines;
  if (appearance.grid_colour) grid_colour_ = *appearance.grid_colour;
  request_redraw();
}

// ---- Columns -----------------------------------------------------------------------------------

int ReportList::report_list_insert_column(std::optional<int> position, const Text& caption,
                                          std::optional<int> width,
                                          std::optional<TextAlignment> alignment,
                                          std::optional<int> header_image,
                                          std::optional<int> header_image_flag) {
  const int inserted = model_.insert_column(
      position, make_list_column(caption, width, alignment, header_image, header_image_flag));
  if (inserted != 0) request_redraw();
  return inserted;
}

void ReportList::report_list_delete_column(int column) {
  if (model_.delete_column(column)) request_redraw();
}

template <typename T>
T ReportList::column_field(int column, std::optional<T> value, T ListColumn::*field, bool redraw) {
  // The shared getter and setter behind the column methods; the member pointer picks the field. An
  // invalid column gives a default value (0 or an empty text) and stores nothing.
  if (!model_.valid_column(column)) return T();
  if (value) {
    // A value stored without a redraw leaves the screen with the old one.
    if (!redraw) settle();
    model_.column(column).*field = std::move(*value);
    if (redraw) request_redraw();
  }
  return model_.column(column).*field;
}

int ReportList::report_list_column_width(int column, std::optional<int> width) {
  return column_field(column, width, &ListColumn::width, true);
}

Text ReportList::report_list_column_caption(int column, std::optional<Text> caption) {
  return column_field(column, std::move(caption), &ListColumn::caption, true);
}

int ReportList::report_list_column_image(int column, std::optional<int> index) {
  return column_field(column, index, &ListColumn::header_image, true);
}

int ReportList::report_list_column_image_flag(int column, std::optional<int> flag) {
  // Stored without a redraw: the image changes sides at the next rendering.
  return column_field(column, flag, &ListColumn::header_image_flag, false);
}

// ---- Rows and cells ------------------------------------------------------------------------------

int ReportList::report_list_insert_row(std::optional<int> position, const Text& first_text,
                                       std::optional<ARGB> text_colour,
                                       std::optional<int> first_image, std::optional<int> key) {
  // A row needs a column to hold its first text, so a list without columns takes none.
  if (model_.column_count() == 0) return 0;
  // With 3 rows the positions 1 to 4 are valid, 4 being the end.
  if (position && (*position < 1 || *position > model_.row_count() + 1)) return 0;
  // Clears the selection and the current row while the old row numbers still hold; after the
  // insertion they could stand for other rows.
  report_list_current_row(0);
  const int inserted = model_.insert_row(position, first_text, text_colour.value_or(0),
                                         first_image.value_or(0), key.value_or(0));
  request_redraw();
  return inserted;
}

int ReportList::report_list_delete_row(int row) {
  if (!model_.valid_row(row)) return 0;
  // The offset moves by the rendered row height.
  if (model_.vertical_offset > 0) settle();
  model_.delete_row(row);
  // The view moves up by one row, but not above the top: with rows of 20 px an offset of 50
  // becomes 30, and one of 10 becomes 0.
  if (model_.vertical_offset > 0)
    model_.vertical_offset = std::max(0, model_.vertical_offset - row_height_);
  request_redraw();
  return 1;
}

void ReportList::report_list_clear_rows() {
  model_.clear_rows();
  // The metrics are reset by hand because in deferred mode the next rendering comes later. Both
  // bars go now; that rendering makes the horizontal one again if the columns still need it.
  content_height_ = 0;
  first_visible_ = 0;
  last_visible_ = 0;
  horizontal_needed_ = 0;
  vertical_needed_ = 0;
  release_bars();
  request_redraw();
}

Text ReportList::report_list_cell_text(int row, int column, std::optional<Text> text) {
  // An invalid cell gives the same empty text as an empty one; report_list_check_index tells them
  // apart.
  if (!model_.valid_cell(row, column)) return Text();
  Text& cell = model_.row(row).cells[column];
  if (text) {
    cell = std::move(*text);
    request_redraw();
  }
  return cell;
}

int ReportList::report_list_cell_image(int row, int column, std::optional<int> index) {
  if (!model_.valid_cell(row, column)) return 0;
  int& image = model_.row(row).images[column];
  if (index) {
    image = *index;
    request_redraw();
  }
  return image;
}

int ReportList::report_list_row_key(int row, std::optional<int> key) {
  if (!model_.valid_row(row)) return 0;
  // The key is not drawn, so no redraw follows.
  if (key) model_.row(row).key = *key;
  return model_.row(row).key;
}

int ReportList::report_list_find_row_by_key(int key, int start) const {
  return model_.find_row_by_key(start, key);
}

int ReportList::report_list_find_row_by_text(const Text& text, int start, int exact,
                                             int column) const {
  return model_.find_row_by_text(text, start, exact != 0, column, body_off_ != 0);
}

int ReportList::report_list_ensure_visible(int row) {
  if (!model_.valid_row(row)) return 0;
  // The visible range and the row height come from the last rendering, so a pending change must be
  // drawn before they are compared.
  settle();
  if ((row < first_visible_ || row > last_visible_) && vertical_bar_.element_is_created()) {
    // The bar's position is measured along the content: row 30 at 20 px gives 600. The list turns
    // this into its offset first, and the bar is then set to the same position.
    const int p = trunc_int(static_cast<double>(row) * row_height_);
    report_list_on_vscroll(this, p);
    vertical_bar_.scroll_bar_position(p);
  }
  return 1;
}

// ---- Current row and selection ---------------------------------------------------------------------

int ReportList::report_list_current_row(std::optional<int> row) {
  if (!row) return model_.current_row;
  // Works on a copy, because the model's own selection is cleared below.
  const Array<int> selected = model_.selection();
  for (const int entry : selected) report_list_set_row_state(entry, ROW_NORMAL, true);
  // Unselected on its own as well: a click in single-select mode makes a row current without
  // adding it to the selection.
  report_list_set_row_state(model_.current_row, ROW_NORMAL, true);
  model_.clear_selection();
  // An invalid row, 0 included, leaves no current row; passing 0 is the way to clear the
  // selection.
  model_.current_row = model_.valid_row(*row) ? *row : 0;
  if (model_.current_row != 0) {
    report_list_set_row_state(model_.current_row, ROW_SELECTED, true);
    model_.append_to_selection(model_.current_row);
  }
  return model_.current_row;
}

int ReportList::report_list_single_select(std::optional<int> flag) {
  if (flag) single_select_ = *flag;
  return single_select_;
}

int ReportList::report_list_select_row(int row) {
  // Refused in single-select mode, where report_list_current_row does the selecting.
  if (!model_.valid_row(row) || single_select_ != 0) return 0;
  // Added once only, so that the selection holds no duplicates.
  if (model_.find_in_selection(row) == 0) model_.append_to_selection(row);
  report_list_set_row_state(row, ROW_SELECTED, true);
  return 1;
}

int ReportList::report_list_unselect_row(int row) {
  if (!model_.valid_row(row)) return 0;
  // The current row stays what it was, even when it is the row taken out.
  model_.remove_from_selection(row);
  report_list_set_row_state(row, ROW_NORMAL, true);
  return 1;
}

int ReportList::report_list_is_row_selected(int row) const {
  return model_.valid_row(row) ? model_.row(row).selected : 0;
}

int ReportList::report_list_check_index(std::optional<int> row, std::optional<int> column) const {
  // An omitted index counts as valid, so a call without arguments gives 1.
  if (row && !model_.valid_row(*row)) return 0;
  if (column && !model_.valid_column(*column)) return 0;
  return 1;
}

int ReportList::report_list_find_in_selection(int row, int* out_position) const {
  const int at = model_.find_in_selection(row);
  if (at == 0) return 0;
  // Written only when the row is found; otherwise the caller's variable keeps its value.
  if (out_position) *out_position = at;
  return 1;
}

int ReportList::report_list_set_row_state(int row, RowState state, bool apply) {
  // With apply, stores the selected flag and redraws that single row; without it the flag stays
  // and the whole list is redrawn. Row 0 is refused here, so callers may pass "no current row"
  // unchecked.
  if (!model_.valid_row(row)) return 0;
  settle();
  // Stored before the visibility test, so that rows scrolled out of view change too. Any state
  // other than ROW_SELECTED clears the flag.
  if (apply) model_.row(row).selected = state == ROW_SELECTED ? 1 : 0;
  if (row < first_visible_ || row > last_visible_) return 1;
  if (!apply) {
    request_redraw();
    return 1;
  }
  const int window_index = element_window_index();
  const int position = find_element_position(window_index, element_id());
  if (position != 0) report_list_draw_row(window_index, position, row, state);
  return 1;
}

// ---- Deferred drawing ----------------------------------------------------------------------------------

int ReportList::report_list_deferred_rendering(std::optional<int> flag) {
  if (flag) {
    deferred_ = *flag != 0;
    // Turning deferral off draws what is pending at once.
    if (!deferred_) report_list_update();
  }
  return deferred_ ? 1 : 0;
}

// The one way a change reaches the screen: at once, or in deferred mode through dirty_ and a
// timer.
void ReportList::request_redraw() {
  if (!deferred_) {
    element_redraw();
    return;
  }
  dirty_ = true;
  // A hidden list is drawn by the paint that shows it.
  const int window_index = element_window_index();
  const int position = find_element_position(window_index, element_id());
  const ElementRecord* record = element_record(window_index, position);
  if (!record || (record->visible & 1) == 0) return;
  // The timer is armed once for a run of changes, so a hundred inserted cell texts cost one
  // rendering.
  if (!element_timer_armed(window_index, element_id()))
    element_timer_start(window_index, position, UPDATE_DELAY_MS);
}

// Called before code reads first_visible_, last_visible_, row_height_ or view_, so that they match
// the model.
void ReportList::settle() { report_list_update(); }

void ReportList::report_list_update() {
  // The painting_ test stops a recursion: the paint draws rows, report_list_draw_row asks for the
  // row's rectangle, and that calls settle again.
  if (dirty_ && !painting_) element_redraw();
}

void ReportList::cancel_update_timer() {
  element_timers_stop(element_window_index(), element_id());
}

// ---- Scroll callbacks -------------------------------------------------------------------------------------

int ReportList::report_list_on_hscroll(Element* owner, int position) {
  auto* list = dynamic_cast<ReportList*>(owner);
  if (!list) return 0;
  // The offset is worked out from the content and view sizes, so these must be current first.
  list->settle();
  list->model_.horizontal_offset = list->horizontal_offset_at(position);
  const int window_index = list->element_window_index();
  const int at = find_element_position(window_index, list->element_id());
  if (at != 0) list->report_list_paint(window_index, at, RedrawMode::Standalone, true);
  return 0;
}

int ReportList::report_list_on_vscroll(Element* owner, int position) {
  auto* list = dynamic_cast<ReportList*>(owner);
  if (!list) return 0;
  list->settle();
  list->model_.vertical_offset = list->vertical_offset_at(position);
  list->element_redraw();
  return 0;
}

int ReportList::horizontal_offset_at(int position) const {
  // Scales a bar position, measured along the content, to the part that does not fit. With a
  // content of 1000, a view of 400 and a vertical bar, position 500 gives 500 / 1000 * (1000 - 400
  // + 14) = 307. The other bar's 14 px count because it covers content.
  const double width = content_rect_.width;
  const int other_bar = vertical_bar_.element_is_created() ? BAR_THICKNESS : 0;
  return width > EPSILON
             ? std::max(0, trunc_int(position / width * (width - view_.width + other_bar)))
             : 0;
}

int ReportList::vertical_offset_at(int position) const {
  // The same scaling for the height: a content of 2000, a view of 400 and a horizontal bar turn
  // position 500 into 0.25 * 1614 = 403.5, cut to 403. An empty content gives 0 and avoids the
  // division.
  const double height = content_height_;
  const int other_bar = horizontal_bar_.element_is_created() ? BAR_THICKNESS : 0;
  return height > EPSILON
             ? std::max(0, trunc_int(position / height * (height - view_.height + other_bar)))
             : 0;
}

bool ReportList::keep_bars_in_range() {
  if (clamp_bar(horizontal_bar_))
    model_.horizontal_offset = horizontal_offset_at(horizontal_bar_.scroll_bar_position());
  // Only a vertical move is reported. The horizontal offset takes effect when the bitmap is
  // copied, while the vertical one decides which rows are rendered into it.
  if (!clamp_bar(vertical_bar_)) return false;
  const int offset = vertical_offset_at(vertical_bar_.scroll_bar_position());
  const bool moved = offset != model_.vertical_offset;
  model_.vertical_offset = offset;
  return moved;
}

// ---- Paint and rendering --------------------------------------------------------------------------------

void ReportList::report_list_paint(int window_index, int position, RedrawMode mode, bool force) {
  if (!live()) return;
  // The old value is put back on the way out, so that a nested paint does not lift the guard of
  // the outer one.
  const bool was_painting = painting_;
  painting_ = true;
  const RectF r = element_bounds();
  const RedrawMode m = force ? RedrawMode::Standalone : mode;
  // Rendered first, so that the band and the slots below use this rendering's
  // metrics. A chained paint of a list with pending changes renders too (what
  // is composed must be current); its bars follow at the pending update.
  // The bars are made, moved or removed before the list restores its
  // rectangle, so that what they drew meanwhile is painted over once.
  if (mode == RedrawMode::Standalone || force) {
    if (report_list_render_content() == 1) {
      dirty_ = false;
      cancel_update_timer();
      report_list_update_scroll_bars(window_index, position, r);
      // Making or removing bars changes the window's elements, so the list's position is looked up
      // again. 0 means the list is no longer there.
      position = find_element_position(window_index, element_id());
      if (position == 0) {
        painting_ = was_painting;
        return;
      }
      // Rows moved with a bar brought back within its range: rendered again
      // before anything is drawn, so that they are presented once.
      if (keep_bars_in_range()) report_list_render_content();
    }
  } else if (dirty_) {
    report_list_render_content();
  }

  element_redraw_begin(window_index, position, r, 0, m);
  GpGraphics* graphics = window_compose_graphics(window_index);
  if (border_style_ != BORDER_NONE) draw_styled_rect(graphics, r, border_style_);
  // The body below the header, kept for hit tests and single rows. A list of 200 x 150 at (0, 0)
  // with a header of 20 has its view at (1, 20), 198 x 129.
  view_ = r;
  rectf_offset(view_, 1, static_cast<float>(header_height_), -2,
               -static_cast<float>(header_height_) - 1);
  if (background_colour_ != 0) rectf_fill(graphics, view_, background_colour_);
  if (body_off_ == 0) {
    if (header_hidden_ == 0) {
      const RectF band = make_rectf(r.x + 1, r.y + 1, r.width - 2, static_cast<float>(header_height_));
      fill_gradient_rect(graphics, band, header_colour_,
                         colour_with_alpha(header_colour_, HEADER_GRADIENT_END_ALPHA));
      draw_line(graphics, grid_colour_, band.x, band.y + band.height - 1, band.x + band.width - 1,
                band.y + band.height - 1);
    }
    const double bottom = static_cast<double>(view_.y) + view_.height - EPSILON;
    double y = std::trunc(view_.y);
    // i counts slots on the screen, whether or not they hold a row, so lines and bands run down to
    // the bottom of a short list. The row height test prevents a loop in which y would not move.
    for (int i = 0; row_height_ > 0 && y < bottom; ++i) {
      y = std::trunc(y + row_height_);
      const float line_y = static_cast<float>(y);
      if (alternate_colour_ == 0) {
        if ((grid_lines_ & GRID_HORIZONTAL) != 0 && y < bottom)
          draw_line(graphics, grid_colour_, view_.x, line_y, view_.x + view_.width, line_y);
      } else if (i % 2 == 1) {
        rectf_fill(graphics,
                   make_rectf(view_.x, line_y - row_height_, view_.width,
                              static_cast<float>(row_height_)),
                   alternate_colour_);
      }
    }
  }
  if (model_.valid_row(first_visible_)) {
    // Selected rows get their fill here, below the bitmap, so that the text stays on top. The
    // chained call leaves out the content, which follows in one piece.
    for (int row = first_visible_; row <= std::min(last_visible_, model_.row_count()); ++row)
      if (model_.row(row).selected != 0)
        report_list_draw_row(window_index, position, row, ROW_SELECTED, std::nullopt, true);
  }
  if (bitmap_) {
    graphics = window_compose_graphics(window_index);
    // The bitmap is as wide as the content but only as high as the view. The horizontal offset
    // therefore picks the part to copy, and the vertical start is 0 because rendering began at the
    // first visible row.
    draw_bitmap(graphics, bitmap_.get(), make_rectf(r.x + 1, r.y + 1, r.width - 2, r.height - 2),
                static_cast<float>(model_.horizontal_offset), 0);
  }
  element_redraw_end(window_index, position, r, 0, m, true);
  painting_ = was_painting;
}

int ReportList::report_list_render_content() {
  // Computes the metrics the other methods read and renders the captions and visible rows. It
  // returns 1 even when no bitmap could be made, since the metrics still hold; 0 means the list is
  // not live.
  if (!live()) return 0;
  RectF inner = element_bounds();
  rectf_offset(inner, 1, 1, -2, -2);
  bitmap_.reset();

  double content_width = 0;
  // Each column takes one pixel more for its line: widths of 100 and 150 need 252. In an inner
  // width of 300 that is below 298, so the content is widened to 300 and no horizontal bar is
  // needed.
  for (const ListColumn& column : model_.columns()) content_width += column.width + 1;
  if (content_width < inner.width - 2 - EPSILON) {
    content_width = inner.width;
    horizontal_needed_ = 0;
  } else {
    horizontal_needed_ = 1;
  }
  content_rect_ = make_rectf(0, 0, static_cast<float>(content_width), inner.height);

  // A bitmap that cannot be made (an empty or a huge list) leaves the
  // metrics computed and nothing drawn.
  GpOwner<GpGraphics> owned;
  const int bitmap_width = trunc_int(content_width);
  const int bitmap_height = trunc_int(inner.height);
  if (bitmap_width > 0 && bitmap_height > 0 &&
      GdipCreateBitmapFromScan0(bitmap_width, bitmap_height, 0, PixelFormat32bppARGB, nullptr,
                                bitmap_.out()) == Gdiplus::Ok &&
      GdipGetImageGraphicsContext(bitmap_.get(), owned.out()) == Gdiplus::Ok) {
    GdipSetSmoothingMode(owned.get(), Gdiplus::SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(owned.get(), Gdiplus::TextRenderingHintAntiAliasGridFit);
    GdipSetCompositingQuality(owned.get(), Gdiplus::CompositingQualityGammaCorrected);
  } else {
    bitmap_.reset();
    owned.reset();
  }
  // Without a bitmap the window's graphics serve to measure the font.
  GpGraphics* graphics = owned ? owned.get() : window_compose_graphics(element_window_index());
  float font_height = 0;
  if (font_ && graphics) GdipGetFontHeight(font_, graphics, &font_height);

  float header = 0;
  if (body_off_ == 0 && header_hidden_ == 0) {
    const float image_height =
        header_image_list_ != 0 ? static_cast<float>(image_list_height(header_image_list_)) : 0;
    // The taller of text and image decides. With the header hidden or the body off the height
    // stays 0 and the rows start at the top.
    header = std::max(font_height, image_height) + HEADER_EXTRA;
  }
  header_height_ = trunc_int(header);
  if (owned && header > EPSILON) draw_captions(owned.get(), header);

  const int row_images = image_list_height(row_image_list_);
  const float slot = static_cast<float>(row_image_list_ != 0 ? row_images : trunc_int(font_height)) +
                     ROW_SLOT_EXTRA;
  // A font height of 15 gives a slot of 19 and a row height of 20, the extra pixel being the grid
  // line.
  row_height_ = trunc_int(slot + 1);
  // Counts one row more than there are, which leaves room below the last one: 10 rows of 20 px
  // give 220.
  content_height_ = trunc_int(static_cast<double>(row_height_) * (model_.row_count() + 1));
  // An offset of 45 with rows of 20 px gives 45 / 20 + 1 = 3.25, so row 3 comes first. Rows start
  // on a whole row, not within one.
  first_visible_ = trunc_int(model_.vertical_offset / (slot + 1) + 1);
  const float rows_height = inner.height - header;
  vertical_needed_ = content_height_ - rows_height > EPSILON ? 1 : 0;
  // Stays 0 when no row is rendered; the visible range is then empty and the row lookups find
  // nothing.
  last_visible_ = 0;
  if (body_off_ == 0 && owned) draw_rows(owned.get(), slot, header, rows_height, row_images);
  return 1;
}

void ReportList::draw_captions(GpGraphics* graphics, float header) {
  const float image_width = static_cast<float>(image_list_width(header_image_list_));
  const float image_height = static_cast<float>(image_list_height(header_image_list_));
  float x = 0;
  for (const ListColumn& column : model_.columns()) {
    // A column without a caption gets neither image nor separator, but x still moves on below, so
    // that the captions after it keep to their columns.
    if (!column.caption.empty() && column.width > 0) {
      const RectF cell = make_rectf(x, 0, static_cast<float>(column.width), header);
      RectF text = cell;
      rectf_offset(text, 2, 2, -4, -4);
      if (header_image_list_ != 0) {
        RectF image = text;
        // A nonzero flag puts the image at the right end. In a column of 100 at x = 0 with an
        // image of 16, the image stands at 82 and the text keeps 78 px from x = 2; otherwise the
        // image stands at 3 and the text at 20, again 78 wide.
        if (column.header_image_flag != 0) {
          image.x = text.x + text.width - image_width;
          text.width -= image_width + 2;
        } else {
          image.x += 1;
          text.x += image_width + 2;
          text.width -= image_width + 2;
        }
        image.y += (image.height - image_height) / 2;
        image_list_draw(header_image_list_, graphics, column.header_image, trunc_int(image.x),
                        trunc_int(image.y));
      }
      text_paint(text, graphics, column.caption, font_, text_colour_, column.alignment,
                 TEXT_TRIMMING_ELLIPSIS, 0, FORMAT_FLAG_NO_WRAP, text_effect_);
      draw_line(graphics, grid_colour_, cell.x + cell.width, cell.y + 1, cell.x + cell.width,
                cell.y + cell.height - 3);
    }
    x += static_cast<float>(column.width + 1);
  }
}

void ReportList::draw_rows(GpGraphics* graphics, float slot, float rows_y, float rows_height,
                           int row_images) {
  if ((grid_lines_ & GRID_VERTICAL) != 0) {
    float x = 0;
    for (const ListColumn& column : model_.columns()) {
      x += static_cast<float>(column.width);
      if (column.width > 0) {
        // Drawn over the full height, so the column lines go on below the last row.
        draw_line(graphics, grid_colour_, x, rows_y, x, rows_y + rows_height - 1);
        x += 1;
      }
    }
  }
  float y = rows_y;
  // In an empty list the loop does not run and last_visible_ keeps its 0.
  for (int r = std::max(first_visible_, 1); r <= model_.row_count(); ++r) {
    const ListRow& row = model_.row(r);
    // A row colour of 0 means the list's own text colour.
    const ARGB colour = row.text_colour != 0 ? row.text_colour : text_colour_;
    float x = 0;
    for (int c = 1; c <= model_.column_count(); ++c) {
      const ListColumn& column = model_.column(c);
      const RectF cell = make_rectf(x, y, static_cast<float>(column.width), slot);
      float image_x = cell.x;
      float image_width = 0;
      float gap = 0;
      if (row_image_list_ != 0 && row.images[c] != 0) {
        gap = 2;
        image_x = cell.x + 2;
        // The image list's height is taken as the image's width too, so row images are laid out as
        // squares.
        image_width = static_cast<float>(row_images);
        image_list_draw(row_image_list_, graphics, row.images[c], trunc_int(image_x),
                        trunc_int(cell.y + (cell.height - image_width) / 2));
      }
      // In a column of 100 at x = 0 an image of 16 leaves the text 78 px from x = 20; without an
      // image it has 96 px from x = 2.
      const RectF text = make_rectf(image_x + image_width + 2, cell.y + 2,
                                    cell.width - 2 - image_width - 2 - gap, cell.height - 4);
      if (!row.cells[c].empty()) {
        // Keeps a text inside its own cell. Resetting the clip afterwards disturbs nobody, as the
        // bitmap's graphics are used for this rendering alone.
        graphics_set_clip_rect(graphics, text);
        text_paint(text, graphics, row.cells[c], font_, colour, column.alignment,
                   TEXT_TRIMMING_ELLIPSIS, 0, FORMAT_FLAG_NO_WRAP, text_effect_);
        graphics_reset_clip(graphics);
      }
      x += static_cast<float>(column.width + 1);
    }
    // Ends as the last row rendered, which may be cut off by the bottom edge.
    last_visible_ = r;
    if (y > rows_height) break;
    y += slot + 1;
  }
}

// ---- Scroll bars --------------------------------------------------------------------------------------------

void ReportList::report_list_update_scroll_bars(int window_index, int position, const RectF& r) {
  // Each bar's place follows from the list as it is now: the horizontal bar
  // leaves the vertical bar's width while that bar is there.
  const RectF horizontal = make_rectf(
      std::trunc(r.x + 1), std::trunc(r.y + r.height - HORIZONTAL_BAR_INSET),
      std::trunc(r.width - 2 - (vertical_needed_ ? VERTICAL_BAR_ROOM : 0)), BAR_THICKNESS);
  // Starts below the header and keeps clear of the border: for a list of 200 x 150 at (0, 0) with
  // a header of 20 the bar stands at (185, 21), 14 x 128.
  const RectF vertical = make_rectf(std::trunc(r.x + r.width - HORIZONTAL_BAR_INSET),
                                    std::trunc(r.y + header_height_ + 1), BAR_THICKNESS,
                                    std::trunc(content_rect_.height - header_height_));
  update_bar(horizontal_bar_, horizontal_needed_ != 0, horizontal, SCROLL_BAR_HORIZONTAL,
             report_list_on_hscroll, trunc_int(content_rect_.width), window_index, position);
  update_bar(vertical_bar_, vertical_needed_ != 0, vertical, SCROLL_BAR_VERTICAL,
             report_list_on_vscroll, content_height_, window_index, position);
}

void ReportList::update_bar(ScrollBar& bar, bool needed, const RectF& bounds, int orientation,
                            ScrollChangeHandler handler, int content_length, int window_index,
                            int position) {
  if (!needed) {
    // Removed and not just hidden, because the offset calculations take a bar's existence as the
    // sign that it covers part of the view.
    if (bar.element_is_created()) bar.element_destroy();
    return;
  }
  const WindowRecord* window = window_record(window_index);
  if (!window) return;
  if (!bar.element_is_created()) {
    bar.scroll_bar_create(window->hwnd, trunc_int(bounds.x), trunc_int(bounds.y),
                          trunc_int(bounds.width), trunc_int(bounds.height), orientation, 0, 0,
                          false);
    // Shown without the show message, then drawn.
    if (ElementRecord* record =
            element_record(window_index, find_element_position(window_index, bar.element_id())))
      record->visible = 1;
    bar.element_redraw();
    // Attached after the bar is made and drawn, so nothing up to here can scroll the list through
    // the handler.
    bar.scroll_bar_set_change_handler(handler);
  } else if (bar.element_bounds() != bounds) {
    bar.element_set_bounds(trunc_int(bounds.x), trunc_int(bounds.y), trunc_int(bounds.width),
                           trunc_int(bounds.height));
  }
  // One step of a bar is one row height, for the horizontal bar too. It is set again at each
  // update because fonts and images can change the row height.
  bar.scroll_bar_line_step(row_height_);
  bind_bar_content(bar, window_index, position, content_length);
}

void ReportList::release_bars() {
  if (horizontal_bar_.element_is_created()) horizontal_bar_.element_destroy();
  if (vertical_bar_.element_is_created()) vertical_bar_.element_destroy();
}

// ---- One row ----------------------------------------------------------------------------------------------------

void ReportList::report_list_draw_row(int window_index, int position, int row, RowState state,
                                      std::optional<bool> draw_content, bool chained) {
  // Draws one row in the given state. On its own it rebuilds the row's background, band, state,
  // content and grid line; chained, as part of a full paint, it adds just the state's frame and
  // fill.
  if (!live()) return;
  RectF rr;
  // Rows outside the visible range, 0 among them, end here, so callers need not test for "no row".
  if (report_list_row_rect(row, &rr) == 0) return;
  GpGraphics* graphics = window_compose_graphics(window_index);
  if (!graphics) return;
  const double view_bottom = static_cast<double>(view_.y) + view_.height;
  // The last row may reach below the view: one at 140 with a height of 20 is cut to 9 when the
  // view ends at 149.
  if (rr.y + rr.height > view_bottom + EPSILON) rr.height = static_cast<float>(view_bottom - rr.y);
  RectF inner = rr;
  // Leaves out the top pixel, where the grid line of the row above lies.
  rectf_offset(inner, 0, 1, 0, -1);

  if (!chained) {
    element_redraw_begin(window_index, position, inner, 0, RedrawMode::Standalone);
    if (background_colour_ != 0) rectf_fill(graphics, view_, background_colour_);
    // Has to agree with the bands of the full paint: the second visible row gives (1 + 1) % 2 == 0
    // and is filled.
    if (alternate_colour_ != 0 && (row - first_visible_ + 1) % 2 == 0)
      rectf_fill(graphics, inner, alternate_colour_);
  }
  if (state != ROW_NORMAL) draw_styled_rect(graphics, inner, ROW_FRAME_COLOUR);
  // Hot fades from the top down. Pressed uses the same two colours the other way round, and
  // selected is a flat fill.
  if (state == ROW_HOT)
    fill_gradient_rect(graphics, inner, hot_colour_,
                       colour_with_alpha(hot_colour_, HOT_GRADIENT_END_ALPHA));
  else if (state == ROW_PRESSED)
    fill_gradient_rect(graphics, inner, colour_with_alpha(hot_colour_, HOT_GRADIENT_END_ALPHA),
                       hot_colour_);
  else if (state == ROW_SELECTED)
    rectf_fill(graphics, inner, selected_colour_);
  // Turns window coordinates into bitmap ones. The bitmap's top is one pixel below the list's edge
  // and the view starts a header's height below it, hence the - 1: a row 40 px into the view under
  // a header of 20 is read from y = 40 + 20 - 1 = 59.
  if (draw_content.value_or(!chained) && bitmap_)
    draw_bitmap(graphics, bitmap_.get(), rr, rr.x - view_.x + model_.horizontal_offset,
                rr.y - view_.y + header_height_ - 1);
  if (!chained) {
    if (alternate_colour_ == 0 && (grid_lines_ & GRID_HORIZONTAL) != 0)
      draw_line(graphics, grid_colour_, rr.x, rr.y + row_height_, rr.x + inner.width,
                rr.y + row_height_);
    element_redraw_end(window_index, position, inner, 0, RedrawMode::Standalone, true);
  }
}

int ReportList::report_list_row_rect(int row, RectF* out_rect) {
  settle();
  // Returns 1 for a visible row. A null out_rect is allowed when the caller just wants to know
  // that.
  if (row < first_visible_ || row > last_visible_ || row < 1) return 0;
  if (out_rect)
    *out_rect = make_rectf(view_.x, view_.y + static_cast<float>((row - first_visible_) * row_height_),
                           view_.width, static_cast<float>(row_height_));
  return 1;
}

// ---- Hit test -------------------------------------------------------------------------------------------------------

int ReportList::report_list_row_at_point(int x, int y) {
  settle();
  // The row height test also guards the division below.
  if (!rectf_contains_point(view_, x, y) || row_height_ <= 0) return 0;
  // The distance below the header. With rows of 20 px and row 3 on top, 45 gives 45 / 20 + 3 = 5.
  // A distance of 0, the view's first pixel line, belongs to no row.
  const int d = trunc_int(y - header_height_ - static_cast<double>(element_bounds().y));
  if (d <= 0) return 0;
  const int row = d / row_height_ + first_visible_;
  // The empty space below the last row gives 0.
  return row >= 1 && row <= model_.row_count() ? row : 0;
}

int ReportList::report_list_row_at_cursor(int window_index) {
  const WindowRecord* window = window_record(window_index);
  POINT cursor{};
  // The row under the pointer at this moment, with screen coordinates turned into the window's
  // own. A failed GetCursorPos counts as no row.
  if (!window || !GetCursorPos(&cursor)) return 0;
  return report_list_row_at_point(cursor.x - window->screen_rect.left,
                                  cursor.y - window->screen_rect.top);
}

// ---- Messages ----------------------------------------------------------------------------------------------------------

LRESULT ReportList::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                               int window_index, int position, RedrawMode mode) {
  // The release point must last from button up to the activation that follows, and paints or
  // timers may come between. Another message drops it, so that a later activation by key does not
  // use an old click.
  if (message != ACTIVATE_MESSAGE && message != WM_LBUTTONUP && message != WM_PAINT &&
      message != WM_TIMER)
    release_point_.reset();
  switch (message) {
    case WM_DESTROY:
      on_destroy();
      break;
    case WM_PAINT:
      // A full paint draws no hot row. Forgetting it lets the next move draw the hot look again,
      // even over the same row.
      model_.hot_row = 0;
      report_list_paint(window_index, position, mode);
      break;
    case WM_TIMER:
      // The list's only timer is the pending update.
      element_timer_stop(hwnd, wparam);
      report_list_update();
      break;
    case WM_MOUSEMOVE:
      on_mouse_move(lparam, window_index, position);
      break;
    case WM_LBUTTONDOWN:
      on_left_down(lparam, window_index, position);
      break;
    case WM_LBUTTONUP:
      // Only remembered here; the click takes effect when the activation message arrives.
      release_point_ = POINT{loword_signed(lparam), hiword_signed(lparam)};
      break;
    case WM_RBUTTONDOWN:
      on_click(true, loword_signed(lparam), hiword_signed(lparam), window_index, position);
      break;
    case ACTIVATE_MESSAGE: {
      // Read before the reset, since click_point prefers the stored release point.
      const POINT point = click_point(window_index);
      release_point_.reset();
      on_click(false, point.x, point.y, window_index, position);
      break;
    }
    case WM_MOUSEWHEEL:
      if (vertical_bar_.element_is_created())
        element_send_message(window_index,
                             find_element_position(window_index, vertical_bar_.element_id()), hwnd,
                             message, wparam, lparam, RedrawMode::Chained);
      break;
    case ELEMENT_HIDDEN_MESSAGE:
    case ELEMENT_SHOWN_MESSAGE: {
      const int visible = message == ELEMENT_SHOWN_MESSAGE ? 1 : 0;
      // A hidden list needs no update. dirty_ stays set, so the paint that shows the list renders
      // the pending changes.
      if (visible == 0) cancel_update_timer();
      if (horizontal_bar_.element_is_created()) horizontal_bar_.element_visible(visible);
      if (vertical_bar_.element_is_created()) vertical_bar_.element_visible(visible);
      break;
    }
    default:
      break;
  }
  return 0;
}

void ReportList::on_destroy() {
  if (own_font_) {
    own_font_.reset();
    font_ = nullptr;
  }
  // Timer and flag are cleared before the rest is taken down, so that no later settle draws a list
  // that is going away.
  cancel_update_timer();
  dirty_ = false;
  model_.reset();
  first_visible_ = last_visible_ = 0;
  header_height_ = content_height_ = row_height_ = 0;
  header_image_list_ = row_image_list_ = 0;
  horizontal_needed_ = vertical_needed_ = 0;
  release_bars();
  bitmap_.reset();
}

POINT ReportList::click_point(int window_index) const {
  if (release_point_) return *release_point_;
  // A key: where the pointer was when the key message was sent.
  const DWORD at = GetMessagePos();
  const WindowRecord* window = window_record(window_index);
  // GetMessagePos packs screen coordinates into two words. They are read as signed because a
  // monitor left of or above the primary one has negative coordinates.
  POINT point{loword_signed(static_cast<LPARAM>(at)), hiword_signed(static_cast<LPARAM>(at))};
  if (window) {
    point.x -= window->screen_rect.left;
    point.y -= window->screen_rect.top;
  }
  return point;
}

void ReportList::on_mouse_move(LPARAM lparam, int window_index, int position) {
  const SkinWindow* window = window_object(window_index);
  // While the list holds the capture a button is down, and the pressed row must keep its look.
  if (window && window->captured_position() == position) return;
  settle();
  const int row = report_list_row_at_point(loword_signed(lparam), hiword_signed(lparam));
  int& hot = model_.hot_row;
  if (row == hot) return;
  // A selected row did not take on the hot look, so there is nothing to undo for it.
  if (hot != 0 && report_list_is_row_selected(hot) == 0)
    report_list_draw_row(window_index, position, hot, ROW_NORMAL);
  // Moving off the rows gives 0: the old hot row is restored and no new one drawn.
  if (row != 0 && row != model_.current_row && report_list_is_row_selected(row) == 0)
    report_list_draw_row(window_index, position, row, ROW_HOT);
  hot = row;
}

void ReportList::on_left_down(LPARAM lparam, int window_index, int position) {
  const int row = report_list_row_at_point(loword_signed(lparam), hiword_signed(lparam));
  // Only the look changes on the press; selection waits for the activation, so the user can still
  // release elsewhere.
  if (row != model_.current_row) report_list_draw_row(window_index, position, row, ROW_PRESSED);
}

void ReportList::on_click(bool right, int x, int y, int window_index, int position) {
  // Carries out a click: finds the row, updates the selection according to mode and keys, then
  // calls the handler for the button used. The handler gets row 0 for a click on empty space or
  // with the body off.
  settle();
  int row = 0;
  if (body_off_ == 0) {
    row = report_list_row_at_point(x, y);
    const int hot = model_.hot_row;
    if (row != hot && hot != 0 && report_list_is_row_selected(hot) == 0) {
      // A press released over another row: nothing is selected.
      report_list_draw_row(window_index, position, hot, ROW_NORMAL);
      return;
    }
    if (single_select_ != 0) {
      const int current = model_.current_row;
      if (current != row && current != 0) report_list_set_row_state(current, ROW_NORMAL, true);
    } else {
      // A right click inside a multiple selection keeps it whole, so that the handler can act on
      // the selected rows.
      if (right && row != 0 && report_list_is_row_selected(row) != 0) {
        if (right_click_handler_) right_click_handler_(row);
        return;
      }
      // A copy, because the loops below change the model's own list while they go through the
      // entries.
      const Array<int> selection = model_.selection();
      if (key_held(VK_SHIFT)) {
        if (selection.empty()) {
          if (row != 0) model_.append_to_selection(row);
        } else if (row != 0 && selection[1] != row) {
          // The first entry is the anchor of a Shift range. With {4, 6} selected, Shift and a
          // click on 7 unselect 6, cut the list back to 4 and add 5, 6 and 7; a click on 2 adds 3
          // and 2 instead.
          const int anchor = selection[1];
          for (int i = 2; i <= selection.size(); ++i)
            report_list_set_row_state(selection[i], ROW_NORMAL, true);
          model_.cut_selection(1);
          const int step = anchor > row ? -1 : 1;
          // Needs no end condition of its own: the anchor differs from the clicked row and the
          // step leads towards it.
          for (int r = anchor + step;; r += step) {
            report_list_set_row_state(r, ROW_SELECTED, true);
            model_.append_to_selection(r);
            if (r == row) break;
          }
        }
      } else if (key_held(VK_CONTROL)) {
        // A Ctrl click on a selected row takes it out and ends there, without a call to the click
        // handler or a change of the current row.
        if (row != 0 && report_list_is_row_selected(row) != 0) {
          report_list_set_row_state(row, ROW_NORMAL, true);
          model_.remove_from_selection(row);
          return;
        }
        if (row != 0 && model_.find_in_selection(row) == 0) model_.append_to_selection(row);
      } else {
        // A plain click replaces the whole selection; on empty space it just clears it.
        for (const int entry : selection) report_list_set_row_state(entry, ROW_NORMAL, true);
        model_.clear_selection();
        if (row != 0) model_.append_to_selection(row);
      }
    }
    if (row != 0) {
      report_list_set_row_state(row, ROW_SELECTED, true);
      model_.current_row = row;
    }
  }
  if (right) {
    if (right_click_handler_) right_click_handler_(row);
  } else if (click_handler_) {
    click_handler_(row);
  }
}
