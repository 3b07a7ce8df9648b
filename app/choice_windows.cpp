/*
 * Builds the date and program windows and turns their button presses into the choices that
 * add_task later reads from app(). A build function runs when its window is created and fills it
 * with elements; the matching callback then compares the activated element's id with those
 * buttons. A picked date lands in selected_date, an accepted file in program_path, and the window
 * is then destroyed.
 */
#include "app/choice_windows.h"

#include "app/app_globals.h"
#include "app/main_window.h"
#include "host/message_loop.h"
#include "host/window_unit.h"

namespace {

constexpr const char* kDateBoxName = "日期框1";
constexpr const char* kFileDialogName = "通用对话框1";
constexpr int kButtonsOkCancel = 1;
constexpr int kIconError = 2;
constexpr int kResultOk = 0;

// Both windows: no skin, a grey theme, caption text and close button, a fixed size.
WindowAttachOptions choice_window_look() {
  WindowAttachOptions look;
  look.theme_colour = RGB(172, 168, 153);
  look.caption_flags = CAPTION_TEXT | CAPTION_CLOSE;
  look.size_lock = 1;
  return look;
}

}  // namespace

void build_date_window() {
  AppGlobals& g = app();
  const HWND hwnd = unit_window_handle(WindowUnit::Date);
  g.date_dialog.window_set_activate_callback(on_date_window_activate);
  g.date_dialog.window_attach(hwnd, choice_window_look());
  g.date_ok_button.push_button_create(hwnd, "确  定", 40, 80, 80, 25);
}

void on_date_window_activate(HWND, int element_id, Element*, ElementType) {
  AppGlobals& g = app();
  if (element_id != g.date_ok_button.element_id()) return;
  // Read before the next call destroys the window that holds the date box. Closing the window
  // without the button leaves an earlier date standing.
  g.selected_date =
      component_datetime_property(WindowUnit::Date, kDateBoxName, DATE_BOX_VALUE_PROPERTY);
  destroy_window_unit(WindowUnit::Date);
}

void build_program_window() {
  AppGlobals& g = app();
  const HWND hwnd = unit_window_handle(WindowUnit::Program);
  // Starts with no program, so leaving this window without an accepted file makes add_task refuse
  // a run task.
  g.program_path = Text();
  g.program_dialog.window_set_activate_callback(on_program_window_activate);
  g.program_dialog.window_attach(hwnd, choice_window_look());
  g.program_browse_button.push_button_create(hwnd, "浏 览", 20, 50, 50, 25);
  g.program_path_edit.edit_box_create(hwnd, Text(), 75, 50, 280, 25);
  PushButtonOptions ok;
  ok.font_size = 15;
  g.program_ok_button.push_button_create(hwnd, "确 定", 160, 100, 80, 30, ok);
}

void on_program_window_activate(HWND, int element_id, Element*, ElementType) {
  AppGlobals& g = app();
  if (element_id == g.program_browse_button.element_id()) {
    file_dialog_open(WindowUnit::Program, kFileDialogName);
    g.chosen_file_name =
        component_text_property(WindowUnit::Program, kFileDialogName, FILE_NAME_PROPERTY);
    // The OK branch reads the path from this box, so a typed path is taken the same way as a
    // browsed one.
    g.program_path_edit.edit_box_text(g.chosen_file_name);
  } else if (element_id == g.program_ok_button.element_id()) {
    // Accepted as an absolute path: the dialog moves the current folder.
    const Text accepted = accepted_program_path(g.program_path_edit.edit_box_text());
    if (!accepted.empty()) {
      g.program_path = accepted;
      destroy_window_unit(WindowUnit::Program);
      return;
    }
    const int answer = app_message_box(unit_window_handle(WindowUnit::Program),
                                       "文件不存在,重新选择请按 取消", kButtonsOkCancel,
                                       "文件不存在", kIconError);
    // At OK the window goes and program_path stays empty; with another answer it stays open for a
    // new choice.
    if (answer == kResultOk) destroy_window_unit(WindowUnit::Program);
  }
}
