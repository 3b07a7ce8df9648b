/*
 * Starts the program, runs the message loop and returns host_finish's result.
 */
#include <windows.h>

#include "app/main_window.h"
#include "host/message_loop.h"
#include "host/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  start_program();
  run_message_loop();
  return host_finish();
}
