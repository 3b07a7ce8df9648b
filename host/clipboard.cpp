#include "host/clipboard.h"

#include <cstring>

namespace {

// Another program may hold the clipboard for a moment.
constexpr int OPEN_ATTEMPTS = 5;
constexpr DWORD OPEN_RETRY_MS = 10;

bool open_clipboard(HWND owner) {
  for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(OPEN_RETRY_MS);
  }
  return false;
}

}  // namespace

Text clipboard_get_text() {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !open_clipboard(nullptr)) return {};
  Text text;
  if (const HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
      // The block may be larger than its text and need not end in a zero.
      const SIZE_T size = GlobalSize(data);
      const void* end = std::memchr(bytes, 0, size);
      const SIZE_T length = end ? static_cast<const char*>(end) - bytes : size;
      text = Text(std::string(bytes, length));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

bool clipboard_set_text(const Text& text, HWND owner) {
  if (!open_clipboard(owner)) return false;
  bool placed = false;
  if (EmptyClipboard()) {
    const SIZE_T size = static_cast<SIZE_T>(text.length()) + 1;
    if (const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size)) {
      if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, text.c_str(), size);
        GlobalUnlock(block);
        placed = SetClipboardData(CF_TEXT, block) != nullptr;
      }
      // The clipboard owns the block only once it has taken it.
      if (!placed) GlobalFree(block);
    }
  }
  CloseClipboard();
  return placed;
}
