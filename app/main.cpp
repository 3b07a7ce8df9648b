#include <windows.h>

#include "app/app_globals.h"
#include "app/main_window.h"
#include "host/message_loop.h"
#include "host/startup.h"
#include "host/window_unit.h"
#include "toolkit/core/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  host_startup();
  construct_globals();
  set_exit_routine(destroy_all_globals);
  program_start();
  bind_application_events();
  create_window_unit(WindowUnit::Start);
  run_message_loop();
  return host_finish();
}
