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

// The absolute form of a path (GetFullPathNameA against the current folder);
// the path itself when the system cannot make one.
Text full_path(const Text& path);

// True when `path` names an existing file that run_program starts as it is:
// a batch file (.bat, .cmd) goes through the command interpreter, which
// expands "%NAME%" even inside quotes, so a batch path holding "%" is refused.
bool launchable_file(const Text& path);

// The last part of a path after its last "\\" or "/" (a code-page-936 trail
// byte is never taken for one).
Text path_file_name(const Text& path);
