// Started by the fatal-error tests. "fatal DIR" reads past the end of an
// array; "finish DIR" ends normally. Each way of running code at exit writes
// its own marker file into DIR, so the test sees which of them ran.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "host/array.h"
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
void at_exit() { touch("atexit"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  g_dir = argv[2];
  std::atexit(at_exit);
  host_startup();
  set_exit_routine(exit_routine);
  if (std::string(argv[1]) == "fatal") {
    Array<int> values{1, 2, 3};
    return values[4];
  }
  return host_finish();
}
