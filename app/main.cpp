#include <windows.h>

#include "host/startup.h"
#include "toolkit/core/startup.h"

namespace {

void destroy_globals() { toolkit_release_globals(); }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  host_startup();
  set_exit_routine(destroy_globals);
  program_start();
  return host_finish();
}
