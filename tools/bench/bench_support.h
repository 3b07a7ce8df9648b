// What the benchmarks share: a clock, the median of repeated runs, the BENCH
// line format that tools/bench.sh collects, and a shown skinned window.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "toolkit/core/skin_window.h"

// Seconds on the performance counter.
double bench_now();
// The median time in milliseconds of `runs` calls of `work`.
double bench_median_ms(int runs, const std::function<void()>& work);
// One figure: "BENCH <name> <value> <unit> (goal <goal>)" and what the
// reader needs beside it. `goal` is a comparison and a number, as "<= 10".
void bench_print(const std::string& name, double value, const std::string& unit,
                 const std::string& goal, const std::string& detail = {});

// The toolkit started as the program starts it.
void bench_start_toolkit();

// A shown top-level window of the toolkit's class with its SkinWindow.
class BenchWindow {
 public:
  BenchWindow(int width, int height);
  ~BenchWindow();
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;
  HWND hwnd() const { return hwnd_; }
  SkinWindow skin;

 private:
  HWND hwnd_ = nullptr;
};

// Handles this thread's queued messages.
void bench_pump_messages();
