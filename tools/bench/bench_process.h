// What a benchmark process needs of the platform alone, shared with the
// bare window program: the clock, its private bytes, a line on its output.
#pragma once

// Seconds on the performance counter, comparable across processes.
double bench_now();

// The private bytes of this process: PrivateUsage, or where that reads 0
// (Wine) PagefileUsage, which there counts the committed private memory.
double bench_private_bytes();

// Writes a line to the standard output handle (also from a GUI program).
void bench_write_line(const char* line);
