/*
 * Reads the performance counter and the process's memory counters, and writes lines straight to
 * the output handle, keeping no state between calls.
 */
#include "tools/bench/bench_process.h"

#include <windows.h>
#include <psapi.h>

#include <cstring>

double bench_now() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  // 25,000,000 ticks at 10,000,000 per second give 2.5; only differences between two readings mean
  // anything.
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double bench_private_bytes() {
  PROCESS_MEMORY_COUNTERS_EX memory{};
  // The size tells the call that the longer structure, with PrivateUsage, is there to fill.
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                       sizeof memory);
  return static_cast<double>(memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage);
}

void bench_write_line(const char* line) {
  DWORD written = 0;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  WriteFile(out, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
  WriteFile(out, "\n", 1, &written, nullptr);
}
