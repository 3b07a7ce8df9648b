// The procedure every attached window is subclassed with. Each message it
// takes goes to one small handler found in a table; the handler's reply says
// whether the message then takes the common tail (message hook, then the
// window's previous procedure).
#pragma once

#include <windows.h>

#include "toolkit/core/skin_window.h"

// How a handled message ends.
enum class Reply {
  Default,           // the message hook, then the previous procedure
  HandledAfterHook,  // the message hook, else the handler's result
  AtOnce,            // the handler's result, no hook, no previous procedure
};

struct HandlerResult {
  Reply reply = Reply::Default;
  LRESULT result = 0;
};

using MessageHandler = HandlerResult (*)(SkinWindow& window, HWND hwnd, WPARAM wparam,
                                         LPARAM lparam);

// The handler of a message, null when the procedure does not take it.
MessageHandler window_message_handler(UINT message);

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// The common tail: a message hook's result unless it is -1; else `result`
// for a handled message; else the previous procedure's result.
LRESULT window_default_handling(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                LRESULT result, bool handled, MessageHook hook, WNDPROC previous);
