#include "host/fatal.h"

#include <windows.h>

#include <atomic>
#include <new>
#include <string>

namespace {

std::atomic<bool> g_fatal_error_shown{false};

// Composed before any memory runs out: the box for exhausted memory needs none.
constexpr char kOutOfMemoryText[] = "运行时出错!\r\n错误代码：7\r\n错误信息：内存不足";

[[noreturn]] void end_process() {
  // TerminateProcess, not exit() or ExitProcess(): neither atexit handlers
  // nor static destructors may run after a fatal fault.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
  for (;;) Sleep(INFINITE);
}

void show_box(const char* text) {
  MessageBoxA(nullptr, text, "错误", MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
}

DWORD WINAPI box_thread(void* text) {
  show_box(static_cast<const char*>(text));
  return 0;
}

// The box runs its loop on a thread of its own while the faulting thread only
// waits: no timer, no posted or sent message reaches a handler of the program
// meanwhile. A second fatal error, on any thread, ends the process at once.
[[noreturn]] void report_and_end(const char* text) {
  if (g_fatal_error_shown.exchange(true)) end_process();
  if (HANDLE thread = CreateThread(nullptr, 0, box_thread, const_cast<char*>(text), 0, nullptr)) {
    WaitForSingleObject(thread, INFINITE);
  } else {
    show_box(text);
  }
  end_process();
}

[[noreturn]] void out_of_memory() { report_and_end(kOutOfMemoryText); }

}  // namespace

std::string fatal_error_text(int code, const std::string& message) {
  std::string text = "运行时出错!";
  if (code != 0) text += "\r\n错误代码：" + std::to_string(code);
  if (!message.empty()) text += "\r\n错误信息：" + message;
  return text;
}

void fatal_error(int code, const std::string& message) {
  if (g_fatal_error_shown.load()) end_process();
  const std::string text = fatal_error_text(code, message);
  report_and_end(text.c_str());
}

void fatal_error(const std::string& message) { fatal_error(0, message); }

void fatal_index_error(long long index, long long count) {
  fatal_error(FATAL_INDEX_OUT_OF_RANGE, "下标超出范围 (" + std::to_string(index) + " / " +
                                            std::to_string(count) + ")");
}

void install_out_of_memory_handler() { std::set_new_handler(out_of_memory); }

std::string out_of_memory_text() { return kOutOfMemoryText; }
