// A seeded fuzz of the edit model: random typing of any byte, pastes of
// random bytes, keys, selections, maximum-length and mode changes. After
// every step no character is split, caret and anchor lie within the text,
// the scroll within its range, an insertion respects the maximum, and a
// paste equals typing its bytes one by one.
//
// KESTRUNE_FUZZ_SEED and KESTRUNE_FUZZ_STEPS choose another run (tools/fuzz.sh).
#include <gtest/gtest.h>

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

using Chars = std::vector<std::string>;

Chars split_chars(const std::string& s) {
  Chars chars;
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t size = char_size_at(s, at, ansi_lead_byte);
    chars.push_back(s.substr(at, size));
    at += size;
  }
  return chars;
}

std::string join(const Chars& chars) {
  std::string s;
  for (const std::string& c : chars) s += c;
  return s;
}

// What typing one byte should do, by the rules the model states: nothing,
// Backspace, or one character to insert.
struct Expected {
  enum Kind { None, Backspace, Insert } kind = None;
  std::string character;
};
Expected expected_typing(InputMode mode, unsigned char& pending, unsigned char c) {
  if (mode == INPUT_READ_ONLY) return {};
  const bool pairs = mode == INPUT_NORMAL || mode == INPUT_PASSWORD;
  if (!pairs) pending = 0;
  if (pending != 0) {
    const unsigned char lead = pending;
    pending = 0;
    if ((c >= 31 && c <= 126) || c >= 128)
      return {Expected::Insert, std::string{static_cast<char>(lead), static_cast<char>(c)}};
  }
  if (c == 8) return {Expected::Backspace, {}};
  if (c >= 31 && c <= 126) {
    const bool digit = c >= '0' && c <= '9';
    if ((mode == INPUT_DIGITS && !digit) || (mode == INPUT_DIGITS_DOT && !digit && c != '.'))
      return {};
    return {Expected::Insert, std::string(1, static_cast<char>(c))};
  }
  if (c >= 128 && pairs) {
    if (ansi_lead_byte(c)) {
      pending = c;
      return {};
    }
    return {Expected::Insert, std::string(1, static_cast<char>(c))};
  }
  return {};
}

// The text after one Backspace or one insertion, on whole characters.
std::string expected_text(const EditText& before, const Expected& typed) {
  Chars chars = split_chars(before.text().str());
  int caret = before.caret();
  if (!before.selected_text().empty() && !chars.empty()) {
    const auto [lo, hi] = before.selection();
    chars.erase(chars.begin() + lo, chars.begin() + hi);
    caret = lo;
  } else if (typed.kind == Expected::Backspace && caret > 0) {
    chars.erase(chars.begin() + caret - 1);
  }
  if (typed.kind == Expected::Insert) {
    chars.insert(chars.begin() + caret, typed.character);
    const int max = before.max_length();
    while (max > 0 && static_cast<int>(join(chars).size()) > max) chars.pop_back();
  }
  return join(chars);
}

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

// One step on the model; false with a message on the first broken rule.
void check_state(const EditText& model, long step, bool inserted) {
  const std::string& s = model.text().str();
  const int n = model.count();
  ASSERT_TRUE(model.caret() >= 0 && model.caret() <= n) << "step " << step;
  ASSERT_TRUE(model.anchor() >= 0 && model.anchor() <= n) << "step " << step;
  ASSERT_TRUE(model.scroll() <= 0 && model.scroll() >= model.scroll_min() - 1e-3f)
      << "step " << step << " scroll " << model.scroll();
  // A lead byte never ends the text on its own: no character was split.
  if (!s.empty()) {
    const Chars chars = split_chars(s);
    ASSERT_FALSE(chars.back().size() == 1 && ansi_lead_byte(static_cast<unsigned char>(chars.back()[0])))
        << "step " << step << ": split character at the end";
  }
  if (inserted && model.max_length() > 0) {
    ASSERT_LE(static_cast<int>(s.size()), model.max_length()) << "step " << step;
  }
}

void run_fuzz(unsigned seed, long steps, Tally& tally) {
  std::mt19937 rng(seed);
  FakeEditHost host;
  host.narrow = 6.4f;
  host.wide = 12.25f;
  EditText model(host);
  model.set_text_rect(2, RECT_WIDTH);
  const unsigned keys[] = {EDIT_KEY_END,        EDIT_KEY_HOME, EDIT_KEY_LEFT, EDIT_KEY_RIGHT,
                           EDIT_KEY_DELETE,     EDIT_KEY_SELECT_ALL, EDIT_KEY_COPY,
                           EDIT_KEY_CUT};
  for (long step = 0; step < steps; ++step) {
    if (model.text().length() > 60) model.set_text(Text(random_text(rng)));
    const unsigned what = rng() % 100;
    bool inserted = false;
    if (what < 45) {
      // One typed byte, against what the rules say it does.
      const unsigned char c = static_cast<unsigned char>(random_bytes(rng, 1)[0]);
      unsigned char pending = model.pending_lead();
      const Expected expected = expected_typing(model.input_mode(), pending, c);
      const EditText before = model;
      model.on_char(c, false);
      ++tally.typed;
      ASSERT_EQ(model.pending_lead(), pending) << "step " << step;
      if (expected.kind != Expected::None && !(expected.kind == Expected::Backspace &&
                                               before.text().empty())) {
        ASSERT_EQ(model.text().str(), expected_text(before, expected)) << "step " << step;
        inserted = expected.kind == Expected::Insert;
      } else {
        ASSERT_EQ(model.text(), before.text()) << "step " << step;
      }
    } else if (what < 60) {
      // A paste, against typing the same bytes one by one.
      const std::string bytes = random_bytes(rng, 1 + static_cast<int>(rng() % 12));
      EditText typed = model;
      typed.drop_pending_lead();
      for (const char b : bytes) typed.on_char(static_cast<unsigned char>(b), false);
      typed.drop_pending_lead();
      host.clipboard = Text(bytes);
      model.on_char(EDIT_KEY_PASTE, true);
      ++tally.pastes;
      ASSERT_EQ(model.text(), typed.text()) << "step " << step;
      ASSERT_EQ(model.caret(), typed.caret()) << "step " << step;
      ASSERT_EQ(model.anchor(), typed.anchor()) << "step " << step;
      ASSERT_EQ(model.selected_text(), typed.selected_text()) << "step " << step;
      if (model.input_mode() != INPUT_READ_ONLY) {
        ASSERT_EQ(model.pending_lead(), 0) << "step " << step;
        unsigned char pending = 0;
        for (const char b : bytes)
          if (expected_typing(model.input_mode(), pending, static_cast<unsigned char>(b)).kind ==
              Expected::Insert)
            inserted = true;
      }
    } else if (what < 85) {
      const unsigned key = keys[rng() % (sizeof keys / sizeof keys[0])];
      host.shift = rng() % 2 == 0;
      const EditText before = model;
      model.on_char(key, true);
      host.shift = false;
      ++tally.keys;
      if (key == EDIT_KEY_DELETE && !before.text().empty() &&
          before.input_mode() != INPUT_READ_ONLY) {
        ASSERT_EQ(model.text().str(), expected_text(before, {Expected::Backspace, {}}))
            << "step " << step;
      }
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
      inserted = true;
      ++tally.settings;
    }
    check_state(model, step, inserted);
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
      "rules), %ld pastes (each against the same bytes typed), %ld keys, %ld mouse actions, %ld "
      "setting changes; after each step: no split character, caret and anchor within the text, "
      "scroll within its range, an insertion within the maximum\n",
      seed, tally.checks, steps, tally.typed, tally.pastes, tally.keys, tally.mouse,
      tally.settings);
}

}  // namespace
