/*
 * Times callables by their median, prints the figures and provides a window to draw in. A
 * BenchWindow can be created only once its window class is registered.
 */
#include "tools/bench/bench_support.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "toolkit/core/startup.h"

double bench_median_ms(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = bench_now();
    work();
    times.push_back((bench_now() - start) * 1000.0);
  }
  std::sort(times.begin(), times.end());
  // The middle of the sorted times: index 150 of 301. An even count gives the upper middle one,
  // and runs must be at least 1.
  return times[times.size() / 2];
}

BenchPair bench_paired_median_ms(int runs, const std::function<void()>& first,
                                 const std::function<void()>& second) {
  std::vector<double> a, b;
  for (int i = 0; i < runs; ++i) {
    double start = bench_now();
    first();
    a.push_back((bench_now() - start) * 1000.0);
    start = bench_now();
    second();
    b.push_back((bench_now() - start) * 1000.0);
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  // Each side is sorted on its own, so the two medians may come from different runs.
  return {a[a.size() / 2], b[b.size() / 2]};
}

void bench_print(const std::string& name, double value, const std::string& unit,
                 const std::string& goal, const std::string& detail) {
  std::printf("BENCH %s %.2f %s (goal %s)%s%s\n", name.c_str(), value, unit.c_str(), goal.c_str(),
              detail.empty() ? "" : "  ", detail.c_str());
  std::fflush(stdout);
}

void bench_start_toolkit() {
  INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&init);
  toolkit_startup();
}

BenchWindow::BenchWindow(int width, int height) {
  hwnd_ = CreateWindowExA(0, TOOLKIT_WINDOW_CLASS, "bench", WS_POPUP | WS_SYSMENU, 40, 40, width,
                          height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Attached while the window is still hidden, so the messages that showing it brings already find
  // the skin.
  skin.window_attach(hwnd_, {});
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  bench_pump_messages();
}

BenchWindow::~BenchWindow() {
  // The window may already be gone. This body runs before the skin member is destroyed, so the
  // skin outlives the window's destruction messages.
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void bench_pump_messages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
