// What the benchmarks share: a clock, the median of repeated runs, the BENCH
// line format that tools/bench.sh collects, and a shown skinned window.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "toolkit/core/skin_window.h"
#include "tools/bench/bench_process.h"

// The median time in milliseconds of `runs` calls of `work`.
double bench_median_ms(int runs, const std::function<void()>& work);
// The medians of two works run by turns, `runs` times each: the two sides
// of a ratio measured side by side.
struct BenchPair {
  double first_ms;
  double second_ms;
};
BenchPair bench_paired_median_ms(int runs, const std::function<void()>& first,
                                 const std::function<void()>& second);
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
