// The host's message loop and the deferred destruction of its windows.
#pragma once

#include <windows.h>

// Marks `window` for destruction; the message loop destroys it once the
// current message has been handled.
void destroy_window_unit(HWND window);

// Runs the message loop until WM_QUIT; returns its exit code.
int run_message_loop();

// Handles a host message taken from the queue; false when it is none of the host's.
bool handle_host_message(const MSG& msg);
