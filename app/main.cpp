#include <windows.h>

#include "host/startup.h"

namespace {

void destroy_globals() {}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  host_startup();
  set_exit_routine(destroy_globals);
  return host_finish();
}
