// A host for the edit model without a window: characters of fixed widths
// laid out from x 0, a clipboard in memory, a Shift key to hold, and counts
// of what the model asked for.
#pragma once

#include <optional>
#include <string>

#include "toolkit/elements/edit_text.h"

class FakeEditHost : public EditHost {
 public:
  float narrow = 6;  // width of a one-byte character
  float wide = 12;   // width of a two-byte character
  float gap = 0;     // space left between neighbouring characters
  Text clipboard;
  int clipboard_writes = 0;
  bool shift = false;
  int measures = 0;
  int redraws = 0;
  int caret_shows = 0;

  std::optional<float> edit_measure(const Text& text) override {
    ++measures;
    if (text.empty()) return std::nullopt;
    float x = 0;
    float width = 0;
    const int n = char_count(text, ansi_lead_byte);
    edit_measure_char(text, n - 1, x, width);
    return x + width;
  }
  bool edit_measure_char(const Text& text, int n, float& x, float& width) override {
    const std::string& s = text.str();
    float at = 0;
    int index = 0;
    for (std::size_t i = 0; i < s.size(); ++index) {
      const int size = char_size_at(s, i, ansi_lead_byte);
      const float w = size == 2 ? wide : narrow;
      if (index == n) {
        x = at;
        width = w - gap;
        return true;
      }
      at += w;
      i += size;
    }
    return false;
  }
  void edit_show_caret(bool show) override { caret_shows += show ? 1 : 0; }
  void edit_redraw() override { ++redraws; }
  Text edit_clipboard_get() override { return clipboard; }
  void edit_clipboard_set(const Text& text) override {
    clipboard = text;
    ++clipboard_writes;
  }
  bool edit_shift_down() override { return shift; }
};

// Plays keys on a model. Each character of `keys` is one key:
//   { Home   } End    < Left    > Right     # Delete   ~ Backspace
//   ( Shift+Home   ) Shift+End   [ Shift+Left   ] Shift+Right
//   @ Ctrl+A   ^ Ctrl+C   % Ctrl+V   $ Ctrl+X
// and any other byte is typed.
inline void play_keys(EditText& model, FakeEditHost& host, const std::string& keys) {
  for (const char k : keys) {
    auto forward = [&](unsigned key, bool shift = false) {
      host.shift = shift;
      model.on_char(key, true);
      host.shift = false;
    };
    switch (k) {
      case '{': forward(EDIT_KEY_HOME); break;
      case '}': forward(EDIT_KEY_END); break;
      case '<': forward(EDIT_KEY_LEFT); break;
      case '>': forward(EDIT_KEY_RIGHT); break;
      case '#': forward(EDIT_KEY_DELETE); break;
      case '(': forward(EDIT_KEY_HOME, true); break;
      case ')': forward(EDIT_KEY_END, true); break;
      case '[': forward(EDIT_KEY_LEFT, true); break;
      case ']': forward(EDIT_KEY_RIGHT, true); break;
      case '@': forward(EDIT_KEY_SELECT_ALL); break;
      case '^': forward(EDIT_KEY_COPY); break;
      case '%': forward(EDIT_KEY_PASTE); break;
      case '$': forward(EDIT_KEY_CUT); break;
      case '~': model.on_char(EDIT_CHAR_BACKSPACE, false); break;
      default: model.on_char(static_cast<unsigned char>(k), false); break;
    }
  }
}
