#include "host/fatal.h"

#include <windows.h>

#include <string>

std::string fatal_error_text(int code, const std::string& message) {
  std::string text = "运行时出错!";
  if (code != 0) text += "\r\n错误代码：" + std::to_string(code);
  if (!message.empty()) text += "\r\n错误信息：" + message;
  return text;
}

void fatal_error(int code, const std::string& message) {
  MessageBoxA(nullptr, fatal_error_text(code, message).c_str(), "错误",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
  // TerminateProcess, not exit() or ExitProcess(): neither atexit handlers
  // nor static destructors may run after a fatal fault.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
  for (;;) Sleep(INFINITE);
}

void fatal_error(const std::string& message) { fatal_error(0, message); }

void fatal_index_error(long long index, long long count) {
  fatal_error(FATAL_INDEX_OUT_OF_RANGE, "下标超出范围 (" + std::to_string(index) + " / " +
                                            std::to_string(count) + ")");
}
