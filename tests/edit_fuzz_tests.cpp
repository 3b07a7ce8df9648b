// A seeded fuzz of the edit model: random typing of any byte, pastes of
// random bytes, keys, selections, maximum-length and mode changes. Each
// typed byte is checked against the typing rules and each key against the
// key table, both written out here apart from the model's own code; a paste
// equals typing its bytes one by one. After every step no character is
// split, caret and anchor lie within the text, the scroll within its range,
// an insertion respects the maximum, and the waiting lead byte is the one
// the rules expect.
//
// KESTRUNE_FUZZ_SEED and KESTRUNE_FUZZ_STEPS choose another run (tools/fuzz.sh).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/edit_model_host.h"
#include "toolkit/elements/edit_text.h"

namespace {

constexpr unsigned DEFAULT_SEED = 20261221;
constexpr long DEFAULT_STEPS = 20000;
constexpr float RECT_WIDTH = 50;

long env_number(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// ---- The rules, written out apart from the model --------------------------------------------

// Code page 936: a byte from 0x81 to 0xFE starts a two-byte character, and
// the byte after it belongs to it whatever its value; a lead byte that ends
// the text is a character of its own.
bool gbk_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

using Chars = std::vector<std::string>;

Chars split_chars(const std::string& s) {
  Chars chars;
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t size =
        gbk_lead(static_cast<unsigned char>(s[at])) && at + 1 < s.size() ? 2 : 1;
    chars.push_back(s.substr(at, size));
    at += size;
  }
  return chars;
}

std::string join(const Chars& chars, std::size_t from = 0, std::size_t to = std::string::npos) {
  std::string s;
  for (std::size_t i = from; i < chars.size() && i < to; ++i) s += chars[i];
  return s;
}

// What typing one byte does: nothing, Backspace, or one character to insert.
struct Expected {
  enum Kind { None, Backspace, Insert } kind = None;
  std::string character;
};

// The typing rules of the box, with the lead byte waiting for its second:
// - read-only: no byte does anything, and a waiting lead byte keeps waiting;
// - digits ("0" to "9") and digits-and-point (also "."): those bytes are
//   inserted and Backspace (8) deletes; every other byte is dropped, and so
//   is a waiting lead byte;
// - normal and password: Backspace deletes; a printable byte (31 to 126) is
//   inserted; a lead byte waits; any other byte from 128 (0x80, 0xFF) is a
//   character of one byte; the other control codes do nothing. A waiting
//   lead byte and the next printable byte or byte from 128 make one
//   two-byte character; a control code drops the lead byte and then acts
//   on its own.
class TypingRules {
 public:
  unsigned char pending = 0;  // the lead byte waiting for its second

  Expected type(InputMode mode, unsigned char c) {
    switch (mode) {
      case INPUT_READ_ONLY:
        return {};
      case INPUT_DIGITS:
      case INPUT_DIGITS_DOT:
        pending = 0;
        if (c == 8) return {Expected::Backspace, {}};
        if ((c >= '0' && c <= '9') || (mode == INPUT_DIGITS_DOT && c == '.')) return one(c);
        return {};
      case INPUT_NORMAL:
      case INPUT_PASSWORD:
        return type_text(c);
      default:
        ADD_FAILURE() << "no typing rule for mode " << mode;
        return {};
    }
  }

 private:
  static Expected one(unsigned char c) {
    return {Expected::Insert, std::string(1, static_cast<char>(c))};
  }

  Expected type_text(unsigned char c) {
    const bool control = c < 31 || c == 127;
    if (pending != 0) {
      const char lead = static_cast<char>(pending);
      pending = 0;
      if (!control) return {Expected::Insert, std::string{lead, static_cast<char>(c)}};
    }
    if (c == 8) return {Expected::Backspace, {}};
    if (control) return {};
    if (gbk_lead(c)) {
      pending = c;
      return {};
    }
    return one(c);
  }
};

// The text and caret after Backspace or one insertion: a selection goes
// first, else Backspace takes the character before the caret; an insertion
// cut back to the maximum leaves the caret where it stood.
struct Edit {
  std::string text;
  int caret = 0;
};
Edit expected_edit(const EditText& before, const Expected& typed) {
  Chars chars = split_chars(before.text().str());
  const int lo = std::min(before.anchor(), before.caret());
  const int hi = std::max(before.anchor(), before.caret());
  int caret = before.caret();
  if (lo != hi) {
    chars.erase(chars.begin() + lo, chars.begin() + hi);
    caret = lo;
  } else if (typed.kind == Expected::Backspace && caret > 0) {
    chars.erase(chars.begin() + caret - 1);
    --caret;
  }
  if (typed.kind == Expected::Insert) {
    chars.insert(chars.begin() + caret, typed.character);
    const int max = before.max_length();
    if (max > 0 && static_cast<int>(join(chars).size()) > max) {
      while (static_cast<int>(join(chars).size()) > max) chars.pop_back();
      caret = std::min(caret, static_cast<int>(chars.size()));
    } else {
      ++caret;
    }
  }
  return {join(chars), caret};
}

// The characters between anchor and caret.
std::string selection_of(const EditText& model) {
  const Chars chars = split_chars(model.text().str());
  return join(chars, std::min(model.anchor(), model.caret()),
              std::max(model.anchor(), model.caret()));
}

std::string hex(unsigned char c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", c);
  return buffer;
}

std::string visible(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    out += c >= 32 && c < 127 ? std::string(1, ch) : "\\x" + hex(c).substr(2);
  }
  return out + "\"";
}

// The state before a step, for failure messages.
std::string describe(const EditText& model) {
  return visible(model.text().str()) + " (mode " + std::to_string(model.input_mode()) + ", caret " +
         std::to_string(model.caret()) + ", anchor " + std::to_string(model.anchor()) + ", max " +
         std::to_string(model.max_length()) + ", lead " + hex(model.pending_lead()) + ")";
}

// ---- Random input -----------------------------------------------------------------------------------

std::string random_bytes(std::mt19937& rng, int length) {
  std::string s;
  for (int i = 0; i < length; ++i) {
    const unsigned kind = rng() % 10;
    unsigned char c;
    if (kind < 4)
      c = static_cast<unsigned char>(' ' + rng() % 95);
    else if (kind < 7)
      c = static_cast<unsigned char>(0x80 + rng() % 128);
    else if (kind < 8)
      c = 8;
    else
      c = static_cast<unsigned char>(rng() % 256);
    s += static_cast<char>(c);
  }
  return s;
}

// A text made of whole characters only, as an application hands one over.
std::string random_text(std::mt19937& rng) {
  std::string s;
  const int n = static_cast<int>(rng() % 12);
  for (int i = 0; i < n; ++i) {
    if (rng() % 3 == 0)
      s += std::string{static_cast<char>(0x81 + rng() % 126), static_cast<char>(0x40 + rng() % 190)};
    else
      s += static_cast<char>('0' + rng() % 60);
  }
  return s;
}

struct Tally {
  long typed = 0, pastes = 0, keys = 0, mouse = 0, settings = 0, checks = 0;
};

// After every step: caret and anchor within the text, the scroll within its
// range, no character split at the end, an insertion within the maximum,
// and the lead byte the rules say is waiting.
void check_state(const EditText& model, long step, bool inserted, const TypingRules& rules) {
  const std::string& s = model.text().str();
  const int n = static_cast<int>(split_chars(s).size());
  ASSERT_EQ(model.count(), n) << "step " << step << ": " << describe(model);
  ASSERT_TRUE(model.caret() >= 0 && model.caret() <= n)
      << "step " << step << ": " << describe(model);
  ASSERT_TRUE(model.anchor() >= 0 && model.anchor() <= n)
      << "step " << step << ": " << describe(model);
  ASSERT_TRUE(model.scroll() <= 0 && model.scroll() >= model.scroll_min() - 1e-3f)
      << "step " << step << " scroll " << model.scroll();
  // A lead byte never ends the text on its own: no character was split.
  if (!s.empty()) {
    const Chars chars = split_chars(s);
    ASSERT_FALSE(chars.back().size() == 1 && gbk_lead(static_cast<unsigned char>(chars.back()[0])))
        << "step " << step << ": split character at the end of " << describe(model);
  }
  if (inserted && model.max_length() > 0) {
    ASSERT_LE(static_cast<int>(s.size()), model.max_length()) << "step " << step;
  }
  ASSERT_EQ(hex(model.pending_lead()), hex(rules.pending))
      << "step " << step << ": the lead byte waiting in " << describe(model);
}

// One typed byte against the typing rules.
void check_typed(EditText& model, FakeEditHost& host, TypingRules& rules, unsigned char c,
                 long step, bool& inserted) {
  const EditText before = model;
  const std::string where =
      "step " + std::to_string(step) + ": " + hex(c) + " typed into " + describe(before) + ": ";
  const Expected expected = rules.type(before.input_mode(), c);
  const int redraws = host.redraws;
  model.on_char(c, false);
  if (expected.kind == Expected::None ||
      (expected.kind == Expected::Backspace && before.text().empty())) {
    ASSERT_EQ(model.text().str(), before.text().str()) << where << "should change nothing";
    ASSERT_EQ(model.caret(), before.caret()) << where << "should move nothing";
    ASSERT_EQ(model.anchor(), before.anchor()) << where << "should move nothing";
    return;
  }
  const Edit edit = expected_edit(before, expected);
  ASSERT_EQ(model.text().str(), edit.text)
      << where
      << (expected.kind == Expected::Insert ? "should insert " + visible(expected.character)
                                            : std::string("should be Backspace"));
  ASSERT_EQ(model.caret(), edit.caret) << where << "the caret";
  ASSERT_EQ(model.anchor(), edit.caret) << where << "the anchor";
  ASSERT_GT(host.redraws, redraws) << where << "should redraw the box";
  inserted = expected.kind == Expected::Insert;
}

// One forwarded key against the key table.
void check_key(EditText& model, FakeEditHost& host, unsigned key, bool shift, long step) {
  const EditText before = model;
  const std::string where = "step " + std::to_string(step) + ": key " + std::to_string(key) +
                            (shift ? " with Shift" : "") + " on " + describe(before) + ": ";
  const Text clipboard = host.clipboard;
  const int writes = host.clipboard_writes;
  const int n = before.count();
  const std::string selected = selection_of(before);
  host.shift = shift;
  model.on_char(key, true);
  host.shift = false;
  bool copies = false;
  switch (key) {
    case EDIT_KEY_END:
    case EDIT_KEY_HOME:
    case EDIT_KEY_LEFT:
    case EDIT_KEY_RIGHT: {
      const int caret = key == EDIT_KEY_END    ? n
                        : key == EDIT_KEY_HOME ? 0
                        : key == EDIT_KEY_LEFT ? std::max(before.caret() - 1, 0)
                                               : std::min(before.caret() + 1, n);
      ASSERT_EQ(model.caret(), caret) << where << "the caret";
      // Without Shift the selection collapses onto the caret.
      ASSERT_EQ(model.anchor(), shift ? before.anchor() : caret) << where << "the anchor";
      ASSERT_EQ(model.text().str(), before.text().str()) << where;
      break;
    }
    case EDIT_KEY_DELETE:
      if (!before.text().empty() && before.input_mode() != INPUT_READ_ONLY) {
        const Edit edit = expected_edit(before, {Expected::Backspace, {}});
        ASSERT_EQ(model.text().str(), edit.text) << where;
        ASSERT_EQ(model.caret(), edit.caret) << where << "the caret";
      } else {
        ASSERT_EQ(model.text().str(), before.text().str()) << where;
      }
      break;
    case EDIT_KEY_SELECT_ALL:
      ASSERT_EQ(model.anchor(), 0) << where;
      ASSERT_EQ(model.caret(), n) << where;
      ASSERT_EQ(model.selected_text().str(), model.text().str()) << where;
      break;
    case EDIT_KEY_COPY:
      copies = before.input_mode() != INPUT_PASSWORD && !selected.empty();
      ASSERT_EQ(model.text().str(), before.text().str()) << where;
      break;
    case EDIT_KEY_CUT:
      copies = before.input_mode() != INPUT_READ_ONLY && before.input_mode() != INPUT_PASSWORD &&
               !selected.empty();
      ASSERT_EQ(model.text().str(), copies ? expected_edit(before, {Expected::Backspace, {}}).text
                                           : before.text().str())
          << where;
      break;
    default:
      break;
  }
  if (copies) {
    ASSERT_EQ(host.clipboard_writes, writes + 1) << where << "the clipboard";
    ASSERT_EQ(host.clipboard.str(), selected) << where << "the clipboard";
  } else {
    ASSERT_EQ(host.clipboard_writes, writes) << where << "should leave the clipboard alone";
    ASSERT_EQ(host.clipboard.str(), clipboard.str()) << where;
  }
  ASSERT_EQ(model.selected_text().str(), selection_of(model)) << where;
}

void run_fuzz(unsigned seed, long steps, Tally& tally) {
  ASSERT_EQ(GetACP(), 936u) << "the typing rules are those of code page 936";
  std::mt19937 rng(seed);
  FakeEditHost host;
  host.narrow = 6.4f;
  host.wide = 12.25f;
  EditText model(host);
  model.set_text_rect(2, RECT_WIDTH);
  TypingRules rules;
  const unsigned keys[] = {EDIT_KEY_END,    EDIT_KEY_HOME,       EDIT_KEY_LEFT, EDIT_KEY_RIGHT,
                           EDIT_KEY_DELETE, EDIT_KEY_SELECT_ALL, EDIT_KEY_COPY, EDIT_KEY_CUT};
  for (long step = 0; step < steps; ++step) {
    if (model.text().length() > 60) {
      model.set_text(Text(random_text(rng)));
      rules.pending = 0;
    }
    const unsigned what = rng() % 100;
    bool inserted = false;
    if (what < 45) {
      const unsigned char c = static_cast<unsigned char>(random_bytes(rng, 1)[0]);
      check_typed(model, host, rules, c, step, inserted);
      if (testing::Test::HasFatalFailure()) return;
      ++tally.typed;
    } else if (what < 60) {
      // A paste, against typing the same bytes one by one.
      const std::string bytes = random_bytes(rng, 1 + static_cast<int>(rng() % 12));
      EditText typed = model;
      typed.drop_pending_lead();
      for (const char b : bytes) typed.on_char(static_cast<unsigned char>(b), false);
      typed.drop_pending_lead();
      host.clipboard = Text(bytes);
      const std::string where = "step " + std::to_string(step) + ": " + visible(bytes) +
                                " pasted into " + describe(model);
      model.on_char(EDIT_KEY_PASTE, true);
      ++tally.pastes;
      ASSERT_EQ(model.text().str(), typed.text().str()) << where;
      ASSERT_EQ(model.caret(), typed.caret()) << where;
      ASSERT_EQ(model.anchor(), typed.anchor()) << where;
      ASSERT_EQ(model.selected_text().str(), typed.selected_text().str()) << where;
      if (model.input_mode() != INPUT_READ_ONLY) {
        // A paste starts and ends without a waiting lead byte.
        rules.pending = 0;
        TypingRules pasted;
        for (const char b : bytes)
          if (pasted.type(model.input_mode(), static_cast<unsigned char>(b)).kind ==
              Expected::Insert)
            inserted = true;
      }
    } else if (what < 85) {
      const unsigned key = keys[rng() % (sizeof keys / sizeof keys[0])];
      check_key(model, host, key, rng() % 2 == 0, step);
      if (testing::Test::HasFatalFailure()) return;
      ++tally.keys;
    } else if (what < 93) {
      const float x = static_cast<float>(static_cast<int>(rng() % 90) - 20);
      const unsigned kind = rng() % 3;
      if (kind == 0) model.press(x);
      if (kind == 1) model.release(x, rng() % 4 == 0);
      if (kind == 2) model.drag(x);
      ++tally.mouse;
    } else if (what < 97) {
      const int max = rng() % 3 == 0 ? 0 : static_cast<int>(rng() % 16) - 3;
      const int old = model.max_length();
      ASSERT_EQ(model.set_max_length(max), max >= 0);
      ASSERT_EQ(model.max_length(), max >= 0 ? max : old);
      ++tally.settings;
    } else if (what < 99) {
      model.set_input_mode(static_cast<InputMode>(rng() % 5));
      ++tally.settings;
    } else {
      model.set_text(Text(random_text(rng)));
      rules.pending = 0;
      inserted = true;
      ++tally.settings;
    }
    check_state(model, step, inserted, rules);
    if (testing::Test::HasFatalFailure()) return;
    ++tally.checks;
  }
}

TEST(EditFuzz, TheModelKeepsItsRulesUnderRandomInput) {
  const unsigned seed = static_cast<unsigned>(env_number("KESTRUNE_FUZZ_SEED", DEFAULT_SEED));
  const long steps = env_number("KESTRUNE_FUZZ_STEPS", DEFAULT_STEPS);
  Tally tally;
  run_fuzz(seed, steps, tally);
  std::printf(
      "edit fuzz: seed %u, %ld steps clean of %ld: %ld typed bytes (each against the typing "
      "rules), %ld pastes (each against the same bytes typed), %ld keys (each against the key "
      "table), %ld mouse actions, %ld setting changes; after each step: no split character, "
      "caret and anchor within the text, scroll within its range, an insertion within the "
      "maximum, the waiting lead byte the rules expect\n",
      seed, tally.checks, steps, tally.typed, tally.pastes, tally.keys, tally.mouse,
      tally.settings);
}

}  // namespace
