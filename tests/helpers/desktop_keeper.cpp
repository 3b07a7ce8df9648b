// Started by tools/test.sh before the tests and ended after them. While a
// process is on the Wine desktop, the desktop process stays; once the last one
// has gone it ends, and the next test process to come starts it again, handing
// it its own output, which the desktop process then holds open: ctest counts
// that test as running until the desktop is idle again. This one, started with
// no output, stays on the desktop from first to last.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  GetDesktopWindow();
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
