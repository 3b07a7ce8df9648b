/*
 * Keeps a byte string with a caret and an anchor counted in characters, and turns typed bytes,
 * keys, pastes and mouse positions into changes of the three. A typed byte goes through classify
 * to insert or delete_chars, and from there to after_edit, which measures, moves both positions,
 * bounds the scroll, places the caret and redraws. A paste classifies its bytes the same way but
 * works on a split copy and calls after_edit once. Placing the caret first scrolls by the caret_x_
 * left by the placement before it, so the order of these calls matters.
 */
#include "toolkit/elements/edit_text.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr float EPSILON = 1e-7f;

// Bytes that make a character: the printable range the filter knows, and
// every byte from 128 on.
bool character_byte(unsigned c) { return (c >= 31 && c <= 126) || c >= 128; }
bool digit(unsigned c) { return c >= '0' && c <= '9'; }

}  // namespace

// On a single-byte code page the answer is false for any byte, so each character is then one byte.
bool ansi_lead_byte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

// `at` must lie below the size. The result is at least 1, which is what lets the loops that add it
// come to an end.
int char_size_at(const std::string& bytes, std::size_t at, LeadByteRule rule) {
  return rule(static_cast<unsigned char>(bytes[at])) && at + 1 < bytes.size() ? 2 : 1;
}

// ---- Characters --------------------------------------------------------------------------

int char_count(const Text& text, LeadByteRule rule) {
  const std::string& s = text.str();
  int count = 0;
  // The walk has to start at byte 0: a second byte may itself satisfy the rule, so a byte in the
  // middle does not tell where a character begins.
  for (std::size_t at = 0; at < s.size(); at += char_size_at(s, at, rule)) ++count;
  return count;
}

int count_double_byte_chars(const Text& text, LeadByteRule rule) {
  const std::string& s = text.str();
  int count = 0;
  for (std::size_t at = 0; at < s.size();) {
    const int size = char_size_at(s, at, rule);
    // A lead byte that ends the text has size 1 and is not counted.
    if (size == 2) ++count;
    at += size;
  }
  return count;
}

int char_byte_offset(const Text& text, int n, LeadByteRule rule) {
  const std::string& s = text.str();
  std::size_t at = 0;
  for (int walked = 0; walked < n && at < s.size(); ++walked) at += char_size_at(s, at, rule);
  return static_cast<int>(at);
}

int char_index_to_byte(const Text& text, int n, LeadByteRule rule) {
  // 0 can mean "none" because real results start at 1: for "abc", n = 0 gives 1, n = 2 gives 3 and
  // n = 3 gives 0.
  if (n < 0 || n >= char_count(text, rule)) return 0;
  return char_byte_offset(text, n, rule) + 1;
}

Text mbcs_substring(const Text& text, int a, int b, LeadByteRule rule, ByteRange* range) {
  const int lo = std::max(std::min(a, b), 0);
  const int hi = std::max(a, b);
  // A position past the end yields nothing rather than a shortened piece, so has_selection is
  // false for it. `range` is left untouched here.
  if (a == b || hi > char_count(text, rule)) return {};
  const int first = char_byte_offset(text, lo, rule);
  const int end = char_byte_offset(text, hi, rule);
  // For "abcd" with a = 3 and b = 1 the offsets are 1 and 3, the range is {2, 4} and the result is
  // "bc".
  if (range) *range = {first + 1, end + 1};
  return Text(text.str().substr(first, end - first));
}

int whole_chars_within(const Text& text, int bytes, LeadByteRule rule) {
  const std::string& s = text.str();
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t next = at + char_size_at(s, at, rule);
    // A negative limit is raised to 0 first, since the cast would turn it into a huge one. With
    // two two-byte characters and a limit of 3, the result is 2.
    if (next > static_cast<std::size_t>(std::max(bytes, 0))) break;
    at = next;
  }
  return static_cast<int>(at);
}

// ---- State ---------------------------------------------------------------------------------

Text EditText::selected_text() const { return mbcs_substring(text_, anchor_, caret_, rule_); }

std::pair<int, int> EditText::selection() const {
  return {std::min(anchor_, caret_), std::max(anchor_, caret_)};
}

// A text 130 wide in a rectangle of 100 can scroll to -30; one that is 80 wide stays at 0.
float EditText::scroll_min() const { return std::min(0.0f, rect_width_ - text_width_); }

void EditText::set_text(const Text& text) {
  text_ = text;
  pending_lead_ = 0;
  // Cut before measuring, so that the width belongs to the text that is kept.
  enforce_max_length();
  caret_ = anchor_ = 0;
  scroll_ = 0;
  measure();
  caret_x_ = rect_left_;
  host_->edit_redraw();
}

bool EditText::set_max_length(int bytes) {
  if (bytes < 0) return false;
  max_length_ = bytes;
  return true;
}

// Makes no call to the host. Mode, maximum, rectangle and caret_x_ keep their values.
void EditText::clear() {
  text_ = {};
  caret_ = anchor_ = 0;
  scroll_ = 0;
  pending_lead_ = 0;
  text_width_ = 0;
  double_byte_count_ = 0;
}

void EditText::measure() {
  double_byte_count_ = count_double_byte_chars(text_, rule_);
  // When a text that is not empty cannot be measured, the previous width stays in force.
  const std::optional<float> width = host_->edit_measure(text_);
  if (text_.empty()) {
    text_width_ = 0;
    caret_x_ = rect_left_;
  } else if (width) {
    text_width_ = *width;
  }
}

bool EditText::measure_char(int n, float& x, float& width) {
  // Past the end GDI+ may answer with empty bounds rather than fail.
  if (n < 0 || n >= count()) return false;
  return host_->edit_measure_char(text_, n, x, width);
}

void EditText::clamp_positions() {
  const int n = count();
  caret_ = std::clamp(caret_, 0, n);
  anchor_ = std::clamp(anchor_, 0, n);
}

// ---- Editing ------------------------------------------------------------------------------

int EditText::remove_between(int anchor, int caret) {
  ByteRange range;
  if (!mbcs_substring(text_, anchor, caret, rule_, &range).empty()) {
    std::string s = text_.str();
    // Turns the 1-based range into a 0-based start and a length: {2, 4} erases two bytes from
    // offset 1.
    s.erase(range.first - 1, range.end - range.first);
    text_ = Text(std::move(s));
  }
  return std::min(anchor, caret);
}

bool EditText::enforce_max_length() {
  // The limit counts bytes, not characters: three two-byte characters under a maximum of 5 are cut
  // to two, 4 bytes.
  if (max_length_ <= 0 || text_.length() <= max_length_) return true;
  text_ = text_.left(whole_chars_within(text_, max_length_, rule_));
  return false;
}

void EditText::delete_chars() {
  if (mode_ == INPUT_READ_ONLY) {
    // Nothing is edited; this only places the caret line again.
    caret_before(caret_);
    return;
  }
  if (text_.empty()) {
    caret_before(caret_);
    return;
  }
  if (!has_selection()) {
    const int at = std::min(caret_, count());
    // At position 0 nothing is erased, and the step of -1 below ends in after_edit's branch that
    // resets both positions to 0.
    if (at > 0) {
      const int first = char_byte_offset(text_, at - 1, rule_);
      const int end = char_byte_offset(text_, at, rule_);
      std::string s = text_.str();
      s.erase(first, end - first);
      text_ = Text(std::move(s));
    }
  } else {
    // For a selection from 2 to 5, remove_between returns 2, both become 3, and the step of -1
    // leaves them at 2.
    caret_ = anchor_ = remove_between(anchor_, caret_) + 1;  // the backward step brings both back
  }
  after_edit(-1);
}

void EditText::insert(const Text& character) {
  // Must come before the byte offset is taken: it shortens the text and moves the caret to the
  // start of the removed range.
  if (has_selection()) delete_chars();
  std::string s = text_.str();
  // With a maximum of 3 and the caret at 1 in "abc", inserting X gives "aXbc", which is cut to
  // "aXb"; the caret stays at 1.
  s.insert(char_byte_offset(text_, caret_, rule_), character.str());
  text_ = Text(std::move(s));
  // Cut back to the maximum, the caret stays where it stood (within the
  // text); the box is measured and drawn either way, so it shows what it holds.
  after_edit(enforce_max_length() ? 1 : 0);
}

void EditText::after_edit(int step) {
  // Kept to work out the shift after a removal: in a rectangle of 100, a width going from 130 to
  // 120 moves a scroll of -30 to -20, the new minimum.
  const float old_width = text_width_;
  measure();
  caret_ += step;
  anchor_ += step;
  if (rect_width_ > text_width_)
    scroll_ = 0;
  else if (step < 0)
    scroll_ += old_width - text_width_;  // the text shifts right by what was removed
  scroll_ = std::clamp(scroll_, scroll_min(), 0.0f);
  // The caret is not placed in this branch. The Home key relies on that: it places the caret
  // itself and then passes a step of -1 from position 0.
  if (anchor_ < 0) {
    caret_ = anchor_ = 0;
  } else {
    clamp_positions();
    place_after_edit();
  }
  host_->edit_redraw();
}

void EditText::place_after_edit() {
  // Example with the left edge at 0, a width of 100 and scroll 0: the caret was at 95 and now ends
  // a text 107 wide. The first placement puts it at 107; the second scrolls to -7 and puts it at
  // 100.
  place_caret(caret_);
  // Each placement scrolls by the caret x it starts from.
  if (caret_x_ - (rect_left_ + rect_width_) > EPSILON) place_caret(caret_);
}

bool EditText::place_caret(int position) {
  // Position n has no character of its own to measure, so the right edge of the last one is used.
  // An empty text goes to caret_before, which handles it without measuring.
  const int n = count();
  return position == n && n != 0 ? caret_after(position) : caret_before(position);
}

// ---- Typed characters and keys ------------------------------------------------------------

bool EditText::accepts_printable(unsigned char c) const {
  if (mode_ == INPUT_DIGITS) return digit(c);
  if (mode_ == INPUT_DIGITS_DOT) return digit(c) || c == '.';
  return true;
}

EditText::Typed EditText::classify(unsigned char c) {
  if (mode_ == INPUT_READ_ONLY) return {};
  const bool pairs = mode_ == INPUT_NORMAL || mode_ == INPUT_PASSWORD;
  // A lead byte left from a mode that takes pairs must not join a byte typed in one that does not.
  if (!pairs) pending_lead_ = 0;
  if (pending_lead_ != 0) {
    // Cleared before the test, so a control code drops the lead byte too. The rule is not asked
    // about the second byte: two lead bytes in a row make one character.
    const unsigned char lead = std::exchange(pending_lead_, 0);
    if (character_byte(c)) return {Typed::Insert, {static_cast<char>(lead), static_cast<char>(c)}, 2};
    // A control code ends the character; it is handled on its own.
  }
  if (c == EDIT_CHAR_BACKSPACE) return {Typed::Backspace, {}, 0};
  if (c >= 31 && c <= 126) {
    if (!accepts_printable(c)) return {};
    return {Typed::Insert, {static_cast<char>(c)}, 1};
  }
  if (c >= 128 && pairs) {
    // Nothing is inserted until the next byte completes the pair.
    if (rule_(c)) {
      pending_lead_ = c;
      return {};
    }
    return {Typed::Insert, {static_cast<char>(c)}, 1};
  }
  return {};
}

void EditText::on_char(unsigned code, bool forwarded) {
  // Key codes and character codes overlap, so the flag has to decide: 0x25 is the Left key here
  // but '%' when typed, and 0x2E is Delete or '.'.
  if (forwarded) {
    forwarded_key(code);
    return;
  }
  // The cast below would otherwise fold larger codes onto bytes, 0x141 becoming 'A'.
  if (code > 0xFF) return;
  const Typed typed = classify(static_cast<unsigned char>(code));
  if (typed.kind == Typed::Backspace) delete_chars();
  if (typed.kind == Typed::Insert) insert(Text(typed.bytes, typed.size));
}

void EditText::forwarded_key(unsigned key) {
  const int n = count();
  switch (key) {
    case EDIT_KEY_END:
      if (host_->edit_shift_down()) {
        caret_ = n;
        scroll_to_end();
        caret_after(caret_);
        host_->edit_redraw();
      } else {
        // One past the end, so that the step of -1 in after_edit brings both to n and places the
        // caret there.
        anchor_ = caret_ = n + 1;
        caret_before(n + 1);
        after_edit(-1);
      }
      break;
    case EDIT_KEY_HOME:
      if (host_->edit_shift_down()) {
        caret_ = 0;
        scroll_ = 0;
        caret_before(0);
        host_->edit_redraw();
      } else {
        // The step of -1 below makes the anchor negative, and after_edit then sets both back to 0.
        anchor_ = caret_ = 0;
        scroll_ = 0;
        caret_before(0);
        after_edit(-1);
      }
      break;
    case EDIT_KEY_LEFT:
      if (host_->edit_shift_down()) {
        // Cancels the step of -1, which moves both positions: with both at 4, the anchor goes to 5
        // and back to 4 while the caret ends at 3. A caret at 0 is raised to 1 for the same
        // reason.
        ++anchor_;
        if (caret_ < 1) caret_ = 1;
      } else {
        anchor_ = caret_;
      }
      after_edit(-1);
      // place_after_edit repeats itself only for a caret beyond the right edge; this call scrolls
      // back when the caret came out left of the rectangle.
      caret_before(caret_);
      break;
    case EDIT_KEY_RIGHT:
      if (host_->edit_shift_down()) {
        --anchor_;
        // Leaves room for the step of +1, so the caret ends at n at most. In an empty text it goes
        // to -1 and returns to 0.
        if (caret_ > n - 1) caret_ = n - 1;
      } else {
        if (caret_ > n - 1) caret_ = n - 1;
        anchor_ = caret_;
      }
      after_edit(1);
      // At the end of a text that is not empty this fails and leaves the placement made by
      // after_edit.
      caret_before(caret_);
      break;
    case EDIT_KEY_DELETE:
      delete_chars();
      break;
    case EDIT_KEY_SELECT_ALL:
      anchor_ = 0;
      caret_ = n;
      host_->edit_redraw();
      break;
    case EDIT_KEY_COPY:
      // With nothing selected the clipboard keeps what it holds.
      if (mode_ != INPUT_PASSWORD && has_selection()) host_->edit_clipboard_set(selected_text());
      break;
    case EDIT_KEY_PASTE:
      if (mode_ != INPUT_READ_ONLY) {
        const Text pasted = host_->edit_clipboard_get();
        if (!pasted.empty()) paste(pasted);
      }
      break;
    case EDIT_KEY_CUT:
      if (mode_ != INPUT_READ_ONLY && mode_ != INPUT_PASSWORD && has_selection()) {
        // Copied first, because the deletion takes away the characters that selected_text reads.
        host_->edit_clipboard_set(selected_text());
        delete_chars();
      }
      break;
    default:
      break;
  }
}

// ---- Paste ---------------------------------------------------------------------------------

namespace {

// The text split at the caret, so that typing at the caret, taking back the
// character before it and cutting from the end each cost one step.
class CaretGap {
 public:
  // The size lists add up to the lengths of their byte sequences, and each change below must
  // update both. A caret past the last character puts the whole text in front.
  CaretGap(const Text& text, int caret, LeadByteRule rule) {
    const std::string& s = text.str();
    int walked = 0;
    for (std::size_t at = 0; at < s.size();) {
      const int size = char_size_at(s, at, rule);
      if (walked < caret) {
        before_.append(s, at, size);
        before_sizes_.push_back(size);
      } else {
        after_.insert(after_.end(), s.begin() + at, s.begin() + at + size);
        after_sizes_.push_back(size);
      }
      at += size;
      ++walked;
    }
  }

  int bytes() const { return static_cast<int>(before_.size() + after_.size()); }
  int chars() const { return static_cast<int>(before_sizes_.size() + after_sizes_.size()); }
  int caret() const { return static_cast<int>(before_sizes_.size()); }

  void type(const char* bytes, int size) {
    before_.append(bytes, size);
    before_sizes_.push_back(size);
  }
  // The last typed character goes behind the caret.
  void push_back_over_caret() {
    // Needs a character before the caret; paste calls it right after type.
    const int size = before_sizes_.back();
    after_.insert(after_.begin(), before_.end() - size, before_.end());
    after_sizes_.push_front(size);
    before_.resize(before_.size() - size);
    before_sizes_.pop_back();
  }
  void erase_before_caret() {
    before_.resize(before_.size() - before_sizes_.back());
    before_sizes_.pop_back();
  }
  // Cuts whole characters from the end until at most `bytes` remain.
  void cut_to(int bytes) {
    // With sizes 1, 1, 1, 2, 2 and a limit of 4, the total goes from 7 to 5 to 3: a pair is never
    // split.
    while (this->bytes() > bytes) {
      if (!after_sizes_.empty()) {
        after_.resize(after_.size() - after_sizes_.back());
        after_sizes_.pop_back();
      } else {
        erase_before_caret();
      }
    }
  }
  void move_caret_home() {
    after_.insert(after_.begin(), before_.begin(), before_.end());
    after_sizes_.insert(after_sizes_.begin(), before_sizes_.begin(), before_sizes_.end());
    before_.clear();
    before_sizes_.clear();
  }
  Text text() const { return Text(before_ + std::string(after_.begin(), after_.end())); }

 private:
  std::string before_;
  std::vector<int> before_sizes_;
  std::deque<char> after_;
  std::deque<int> after_sizes_;
};

}  // namespace

// The same steps as typing the bytes one by one (insert, delete_chars and
// after_edit), on a split text and without measuring or drawing between them.
void EditText::paste(const Text& bytes) {
  pending_lead_ = 0;
  // Created at the first accepted edit, so a paste that the filter rejects entirely leaves text
  // and selection alone.
  std::optional<CaretGap> gap;
  int caret = caret_;
  int anchor = anchor_;
  bool changed = false;
  bool selection = has_selection();
  // The first edit removes the selection, as delete_chars does.
  auto begin_edit = [&] {
    if (gap) return;
    if (selection) caret = anchor = remove_between(anchor, caret);
    selection = false;
    // Split after the removal, because the caret now counts characters of the shortened text.
    gap.emplace(text_, caret, rule_);
  };
  // Once the split exists, text_ is out of date until the end of the paste.
  auto text_empty = [&] { return gap ? gap->bytes() == 0 : text_.empty(); };

  for (const char byte : bytes.str()) {
    const Typed typed = classify(static_cast<unsigned char>(byte));
    if (typed.kind == Typed::None) continue;
    if (typed.kind == Typed::Backspace) {
      if (text_empty()) continue;
      // Saved because begin_edit resets the flag: a backspace that removes a selection takes no
      // further character.
      const bool had_selection = selection;
      begin_edit();
      if (!had_selection) {
        if (caret > 0) gap->erase_before_caret();
        --caret;
        --anchor;
      }
      if (anchor < 0) {
        caret = anchor = 0;
        // Keeps the split point in line with the caret, which was just set to 0.
        gap->move_caret_home();
      } else {
        caret = std::clamp(caret, 0, gap->chars());
        anchor = std::clamp(anchor, 0, gap->chars());
      }
    } else {
      begin_edit();
      gap->type(typed.bytes, typed.size);
      if (max_length_ > 0 && gap->bytes() > max_length_) {
        // Has to precede the cut, so that the new character counts as text after the caret.
        // Pasting "XY" at 1 into "abc" with a maximum of 3 gives "aXb", then "aYX", as typing
        // does.
        gap->push_back_over_caret();  // the caret does not move over a cut insertion
        gap->cut_to(max_length_);
        caret = std::min(caret, gap->chars());
        anchor = std::min(anchor, gap->chars());
      } else {
        ++caret;
        anchor = std::clamp(anchor + 1, 0, gap->chars());
      }
    }
    changed = true;
  }
  pending_lead_ = 0;
  if (!changed) return;
  text_ = gap->text();
  caret_ = caret;
  anchor_ = anchor;
  // Step 0, as the positions are already final; what remains is measuring, bounding the scroll,
  // placing the caret and redrawing.
  after_edit(0);
}

// ---- Mouse ---------------------------------------------------------------------------------

void EditText::press(float x) { anchor_ = hit_test(x); }

void EditText::release(float x, bool select_all) {
  if (select_all) {
    anchor_ = 0;
    caret_ = count();
    scroll_to_end();
    caret_after(caret_);
  } else {
    // The anchor was set by press, so releasing at the same character position selects nothing.
    caret_ = hit_test(x);
  }
  host_->edit_redraw();
}

void EditText::drag(float x) {
  caret_ = hit_test(x);
  scroll_to_caret();
  host_->edit_redraw();
}

// ---- Caret placement and scrolling -------------------------------------------------------

void EditText::scroll_to_end() { scroll_ = scroll_min(); }

void EditText::scroll_to_caret() {
  const float rx = rect_left_;
  const float rw = rect_width_;
  const float bw = text_width_;
  if (!(bw > rw)) return;
  // With the left edge at 0, a width of 100 and the caret at 107, the scroll drops by 7. caret_x_
  // itself is unchanged; caret_before and caret_after compute it anew afterwards.
  if (caret_x_ - (rx + rw) > EPSILON) {
    scroll_ -= caret_x_ - rx - rw;
    if (std::fabs(scroll_) - (bw - rw) > EPSILON) scroll_ = -(bw - rw);
  } else if (caret_x_ < rx) {
    scroll_ += rx - caret_x_;
    if (scroll_ > EPSILON) scroll_ = 0;
  }
}

bool EditText::caret_before(int n) {
  if (text_.empty()) {
    scroll_ = 0;
    host_->edit_show_caret(false);
    scroll_to_caret();
    caret_x_ = rect_left_;
    host_->edit_show_caret(true);
    return true;
  }
  float x = 0;
  float width = 0;
  // Measured before the caret line is touched, so a failure leaves it as it was.
  if (!measure_char(n, x, width)) return false;
  // Hidden while caret_x_ still holds the old place; after the change the host would act on the
  // new one.
  host_->edit_show_caret(false);
  // Uses the old caret_x_, and must come before the new x is computed because that includes the
  // scroll.
  scroll_to_caret();
  caret_x_ = rect_left_ + x + scroll_;
  host_->edit_show_caret(true);
  return true;
}

bool EditText::caret_after(int n) {
  float x = 0;
  float width = 0;
  if (!measure_char(n - 1, x, width)) return false;
  host_->edit_show_caret(false);
  scroll_to_caret();
  caret_x_ = rect_left_ + x + width + scroll_;
  host_->edit_show_caret(true);
  return true;
}

int EditText::hit_test(float x) {
  if (text_.empty()) {
    caret_x_ = rect_left_;
    return 0;
  }
  const float rx = rect_left_;
  // Moves the point into unscrolled text coordinates: client x 60 at scroll -20 becomes 80.
  const float mx = std::trunc(x - scroll_);
  const int n = count();
  // Can be 0 when characters average less than a pixel; the next line guards the division.
  const int average = static_cast<int>(text_width_ / n);
  int e = average > 0 ? static_cast<int>((mx - rx) / average) : 0;
  // The average is rounded down, so the guess can run past the end. It is merely a starting point
  // that the walk below corrects.
  if (e >= n) e -= double_byte_count_;
  e = std::clamp(e, 0, n - 1);

  // Walk one character at a time to the one that holds the point.
  int measured = -1;  // the last character measured
  float left = 0;
  float width = 0;
  int direction = 0;
  int gap_edge = -1;  // set when the point falls between two characters
  while (e >= 0 && e < n) {
    float cx = 0;
    float cw = 0;
    if (!measure_char(e, cx, cw)) break;
    measured = e;
    left = rx + cx;
    width = cw;
    if (left - mx <= EPSILON && left + cw - mx >= -EPSILON) break;
    const int step = left - mx > EPSILON ? -1 : 1;
    // Without this the walk would swing between two neighbours forever. If character 3 ends at 40,
    // character 4 starts at 42 and the point is 41, both directions give edge 4.
    if (direction != 0 && step != direction) {
      gap_edge = step < 0 ? e : e + 1;
      break;
    }
    direction = step;
    e += step;
  }
  // Otherwise the half of the character decides: with left 30 and width 10, a point at 36 lies
  // past the middle, 35, and gives the position after it.
  if (gap_edge >= 0)
    e = gap_edge;
  else if (measured < 0)
    e = 0;
  else
    e = left + width / 2 - mx < -EPSILON ? measured + 1 : measured;
  if (e >= n) {
    caret_after(n);
    return n;
  }
  // Places the caret provisionally, so that its x can be compared with the rectangle.
  caret_before(e);
  // A character only partly in view gives way to its neighbour inside.
  if (caret_x_ < rx)
    ++e;
  else if (caret_x_ - (rx + rect_width_) > EPSILON)
    --e;
  // The adjustment may have led to -1 or n; n is valid and place_caret handles it.
  e = std::clamp(e, 0, n);
  place_caret(e);
  return e;
}
