// The main window: the task kind, date, time, program and remark of the next
// task, the add button with its checks, and the task list.
#pragma once

#include <windows.h>

#include "app/system_actions.h"
#include "host/text.h"
#include "toolkit/core/element.h"

// The created event of the start window.
void build_main_window();
// The activation callback of the main window.
void on_main_window_activate(HWND hwnd, int element_id, Element* element, ElementType type);
// The add button: the four checks, each failing one with its message, then the task.
void add_task();
// Refills the task list from the tasks: row i shows task i.
void rebuild_task_list();
// Bound to the task list's double click: deletes the task of the row under the pointer.
void on_task_list_double_click(int window_index, int position, WPARAM wparam, LPARAM lparam,
                               RedrawMode mode);
// The clock's tick.
void on_clock_tick();

// The cells of a task's row, by column.
Text task_kind_text(int kind);
Text task_item_text(int kind, const Text& program_path);

// The path of an existing program file that a run task may start, made
// absolute; empty when the path names none.
Text accepted_program_path(const Text& path);

// The message boxes of the application: (owner, text, button set, title,
// icon code); returns the code of the pressed button.
using AppMessageBox = int (*)(HWND owner, const Text& text, int buttons, const Text& title,
                              int icon);
// Tests put their own in place; null puts the toolkit's box back.
void set_app_message_box(AppMessageBox box);
int app_message_box(HWND owner, const Text& text, int buttons, const Text& title, int icon);

// Binds the created events of the three windows and the clock's tick.
void bind_application_events();

// The program's start, in its order: the host, the globals over `actions`,
// the exit routine, the toolkit, the events and the start window, whose
// handle it returns (null when it cannot be made).
HWND start_program(const SystemActions& actions = real_system_actions());
