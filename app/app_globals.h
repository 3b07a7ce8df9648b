// The application's global objects: the three skinned windows with their
// elements, the choices for the next task and the schedule. Built before the
// start routine runs and destroyed by the exit routine.
#pragma once

#include <memory>
#include <optional>

#include "app/task_schedule.h"
#include "host/array.h"
#include "host/datetime.h"
#include "host/text.h"
#include "toolkit/core/picture_box.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/elements/edit_box.h"
#include "toolkit/elements/label.h"
#include "toolkit/elements/push_button.h"
#include "toolkit/elements/radio_button.h"
#include "toolkit/elements/report_list.h"

// What the schedule shows, on the main window's clock label and task list.
class MainTaskListView : public TaskListView {
 public:
  void show_clock_text(const Text& text) override;
  void delete_row(int row) override;
  void rebuild(const Array<TaskRecord>& tasks) override;
};

struct AppGlobals {
  explicit AppGlobals(const SystemActions& actions) : schedule{task_list_view, actions} {}

  // The main window and its elements, in creation order.
  SkinWindow main_window;
  Label clock_label;
  RadioButton shut_down_option;
  RadioButton log_off_option;
  RadioButton restart_option;
  RadioButton run_option;
  PictureBox task_kind_picture;
  PushButton choose_date_button;
  EditBox hour_edit;
  Label hour_label;
  EditBox minute_edit;
  Label minute_label;
  EditBox second_edit;
  Label second_label;
  PushButton choose_program_button;
  ReportList task_list;
  EditBox remark_edit;
  Label remark_label;
  PushButton add_task_button;

  // The pictures of the task kinds and the main window's skin.
  ByteSet main_window_skin;
  ByteSet shut_down_image;
  ByteSet log_off_image;
  ByteSet restart_image;
  ByteSet run_program_image;

  // The next task's choices.
  TaskKind selected_task_kind = 0;
  // The date picked in the date window; none until one is, and a task then
  // takes the day it is added on.
  std::optional<DateTime> selected_date;
  Text program_path;

  MainTaskListView task_list_view;
  TaskSchedule schedule;

  // The date and program windows, attached afresh at each opening.
  SkinWindow date_dialog;
  PushButton date_ok_button;
  SkinWindow program_dialog;
  PushButton program_browse_button;
  EditBox program_path_edit;
  PushButton program_ok_button;
  Text chosen_file_name;
};

// Builds the objects (the images from the program's constant data); the
// schedule reaches the system through `actions`.
void construct_globals(const SystemActions& actions = real_system_actions());
// Frees them; after it app() is a fatal fault.
void destroy_globals();
AppGlobals& app();
// The exit routine: the application's objects, then the toolkit's.
void destroy_all_globals();
