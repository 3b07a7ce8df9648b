/*
 * Keeps the one AppGlobals object behind a file-local pointer and lends it out through app().
 * construct_globals has to run before the first app() call; destroy_globals empties the pointer,
 * so a later call stops in fatal_error.
 */
#include "app/app_globals.h"

#include "app/main_window.h"
#include "host/fatal.h"
#include "resources/embedded.h"
#include "toolkit/core/startup.h"

namespace {
std::unique_ptr<AppGlobals> g_app;
}  // namespace

void construct_globals(const SystemActions& actions) {
  g_app = std::make_unique<AppGlobals>(actions);
  g_app->main_window_skin = embedded_png(EmbeddedPng::MainWindowSkin);
  g_app->shut_down_image = embedded_png(EmbeddedPng::ShutDown);
  g_app->log_off_image = embedded_png(EmbeddedPng::LogOff);
  g_app->restart_image = embedded_png(EmbeddedPng::Restart);
  g_app->run_program_image = embedded_png(EmbeddedPng::RunProgram);
}

void destroy_globals() { g_app.reset(); }

AppGlobals& app() {
  if (!g_app) fatal_error("程序对象尚未建立");
  return *g_app;
}

void destroy_all_globals() {
  destroy_globals();
  toolkit_release_globals();
}

void MainTaskListView::show_clock_text(const Text& text) { app().clock_label.label_text(text); }

void MainTaskListView::delete_row(int row) { app().task_list.report_list_delete_row(row); }

// The argument goes unused: rebuild_task_list reads the tasks from the schedule inside app().
void MainTaskListView::rebuild(const Array<TaskRecord>&) { rebuild_task_list(); }
