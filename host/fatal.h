// Fatal runtime errors: the "错误" box, then exit code -1 without the exit routine.
#pragma once

#include <string>

// Shows the error box ("运行时出错!", then the code and message lines when
// present) and ends the process with exit code -1. Nothing registered with
// atexit and no static destructor runs. While the box is up no handler of the
// program runs; a second fatal error ends the process at once.
[[noreturn]] void fatal_error(int code, const std::string& message);
[[noreturn]] void fatal_error(const std::string& message);

// An array or text index out of range: a programming fault.
[[noreturn]] void fatal_index_error(long long index, long long count);

// The text of the fatal-error box for a code (0: none) and a message (empty: none).
std::string fatal_error_text(int code, const std::string& message);

// Memory that cannot be had (operator new) goes through the fatal path with
// code FATAL_OUT_OF_MEMORY and its own message.
void install_out_of_memory_handler();
// The text of that box.
std::string out_of_memory_text();

inline constexpr int FATAL_INDEX_OUT_OF_RANGE = 9;
inline constexpr int FATAL_OUT_OF_MEMORY = 7;
