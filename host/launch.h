// Program launching and the file-existence test.
#pragma once

#include "host/text.h"

// Starts exactly the program file at the full `path` with no arguments in a
// normal window. The path is the application name and, quoted, the whole
// command line: it is never split at blanks nor looked up on PATH or in the
// current folder. Waits at most 1000 ms for the new program to become ready
// for input and never for it to end. True when the process was created.
bool run_program(const Text& path);

// The command line that run_program hands to the new process.
Text program_command_line(const Text& path);

// True when `path` names an existing file (not a folder).
bool file_exists(const Text& path);
