// The host's message loops: the program's loop, the nested loop of a modal
// window, and the deferred destruction of declared windows.
#pragma once

#include <windows.h>

#include "host/window_declarations.h"

// Marks the unit's window for destruction once the current message has been
// handled, from whichever loop runs then (also loops that are not the host's:
// the work reaches a window of the host's own). Marking the start window ends
// the program: every loop ends, the stacks unwind, and the host's loop
// destroys the windows that are left.
void destroy_window_unit(WindowUnit unit);

// Opens `unit` modal over `owner`: the other open declared windows are
// disabled and a nested loop runs until the window has gone or the program
// ends; the disabled windows are enabled again however the window goes.
void load_window(WindowUnit unit, WindowUnit owner);

// Runs the program's loop until no declared window is open or the program
// ends; then destroys the declared windows left. Returns the exit code 0.
int run_message_loop();

// True once the program is ending (the start window is marked for destruction).
bool host_ending();

// Carries out the deferred work: when the program is ending, asks every loop
// to end; else destroys the marked windows. Every loop of the host runs it
// after each message.
void run_deferred_work();

// A declared window is closing or being destroyed: the windows its modal
// opening disabled are enabled again first, so that the owner is activated.
void modal_window_going(HWND hwnd);
