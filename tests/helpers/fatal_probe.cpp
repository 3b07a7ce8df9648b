// Started by the fatal-error tests. "fatal DIR" reads past the end of an
// array; "finish DIR" ends normally; "memory DIR" asks for more memory than
// there is; "tick DIR" faults in the first tick of a 100 ms timer, each tick
// leaving a marker "tick_N"; "twice DIR EVENT" faults a second time from
// another thread once the first box is up and the test has set EVENT. Each
// way of running code at exit writes its own marker file into DIR, so the
// test sees which of them ran.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "host/array.h"
#include "host/fatal.h"
#include "host/startup.h"

namespace {

std::string g_dir;

void touch(const char* name) {
  const std::string path = g_dir + "\\" + name;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

struct StaticWitness {
  ~StaticWitness() {
    if (!g_dir.empty()) touch("static_destructor");
  }
} g_witness;

void exit_routine() { touch("exit_routine"); }

int g_ticks = 0;
void CALLBACK on_tick(HWND, UINT, UINT_PTR, DWORD) {
  ++g_ticks;
  touch(("tick_" + std::to_string(g_ticks)).c_str());
  Array<int> values{1};
  (void)values[g_ticks + 1];
}

// Faults once the test has seen the first box (it sets the event named in
// the third argument).
std::string g_seen_event;
DWORD WINAPI second_fault(void*) {
  HANDLE seen = OpenEventA(SYNCHRONIZE, FALSE, g_seen_event.c_str());
  if (seen) WaitForSingleObject(seen, 20000);
  fatal_error(1, "second");
}
void at_exit() { touch("atexit"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  g_dir = argv[2];
  std::atexit(at_exit);
  host_startup();
  set_exit_routine(exit_routine);
  const std::string mode = argv[1];
  if (mode == "fatal") {
    Array<int> values{1, 2, 3};
    return values[4];
  }
  if (mode == "memory") {
    volatile std::size_t size = 0x7FFFFFF0u;
    char* block = new char[size];
    return block[0];
  }
  if (mode == "tick") {
    SetTimer(nullptr, 0, 100, on_tick);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 3;
  }
  if (mode == "twice") {
    g_seen_event = argc > 3 ? argv[3] : "";
    CloseHandle(CreateThread(nullptr, 0, second_fault, nullptr, 0, nullptr));
    fatal_error(2, "first");
  }
  return host_finish();
}
