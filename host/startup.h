// Host start-up: OLE, the program's folder as the current directory, and the exit routine.
#pragma once

using ExitRoutine = void (*)();

// Reports exhausted memory through the fatal path, initialises OLE and makes
// the program's folder the current directory.
void host_startup();

// The routine that destroys the global objects; run once at a normal end,
// never after a fatal error.
void set_exit_routine(ExitRoutine routine);
// Runs the exit routine (at most once) and returns the program's exit code 0.
int host_finish();
