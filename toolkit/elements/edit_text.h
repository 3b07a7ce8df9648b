// The text model of the edit box, apart from any window: its bytes in the
// ANSI code page, caret and anchor (the selection lies between them), the
// input filter, the maximum length, the walk over one- and two-byte
// characters, insertion and deletion, the key table, the horizontal scroll
// and the hit test. What it needs from outside (measuring, the caret line,
// redrawing, the clipboard and the Shift key) comes through an EditHost.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "host/text.h"

// ---- Input modes -------------------------------------------------------------------

using InputMode = int;
inline constexpr InputMode INPUT_NORMAL = 0;
inline constexpr InputMode INPUT_READ_ONLY = 1;
inline constexpr InputMode INPUT_PASSWORD = 2;
inline constexpr InputMode INPUT_DIGITS = 3;
inline constexpr InputMode INPUT_DIGITS_DOT = 4;

// ---- Forwarded keys (virtual-key codes) and typed codes --------------------------------

inline constexpr unsigned EDIT_KEY_END = 0x23;
inline constexpr unsigned EDIT_KEY_HOME = 0x24;
inline constexpr unsigned EDIT_KEY_LEFT = 0x25;
inline constexpr unsigned EDIT_KEY_RIGHT = 0x27;
inline constexpr unsigned EDIT_KEY_DELETE = 0x2E;
inline constexpr unsigned EDIT_KEY_SELECT_ALL = 'A';  // with Ctrl
inline constexpr unsigned EDIT_KEY_COPY = 'C';
inline constexpr unsigned EDIT_KEY_PASTE = 'V';
inline constexpr unsigned EDIT_KEY_CUT = 'X';
inline constexpr unsigned EDIT_CHAR_BACKSPACE = 8;

// ---- Characters --------------------------------------------------------------------------

// Whether a byte starts a two-byte character in the code page in force.
using LeadByteRule = bool (*)(unsigned char byte);
// The rule of the system's ANSI code page (IsDBCSLeadByte).
bool ansi_lead_byte(unsigned char byte);

// A character is one byte, or a lead byte and the byte after it whatever its
// value; a lead byte that ends the text is a character of one byte.
// The size of the character that starts at 0-based byte `at`.
int char_size_at(const std::string& bytes, std::size_t at, LeadByteRule rule);
int char_count(const Text& text, LeadByteRule rule);
int count_double_byte_chars(const Text& text, LeadByteRule rule);
// 0-based offset of the first byte of character n (the length for n at or
// past the character count; 0 for n below 1).
int char_byte_offset(const Text& text, int n, LeadByteRule rule);
// The 1-based byte right after the first n characters, 0 when that lies past
// the end of the text.
int char_index_to_byte(const Text& text, int n, LeadByteRule rule);
// The characters between positions a and b (either order), and the 1-based
// byte range [first, end) they cover; empty, with no range, when a equals b
// or the larger position passes the character count.
struct ByteRange {
  int first = 0;
  int end = 0;
};
Text mbcs_substring(const Text& text, int a, int b, LeadByteRule rule,
                    ByteRange* range = nullptr);
// The bytes of the longest run of whole characters from the start that has
// at most `bytes` bytes.
int whole_chars_within(const Text& text, int bytes, LeadByteRule rule);

// ---- What the model needs from its surroundings --------------------------------------------

class EditHost {
 public:
  virtual ~EditHost() = default;
  // Measures the whole text (also the empty one, for its line height); the
  // width of its bounds, nothing when it cannot be measured.
  virtual std::optional<float> edit_measure(const Text&) { return std::nullopt; }
  // The x and width of character n (0 <= n < count), laid out like the whole
  // text; false when it cannot be measured.
  virtual bool edit_measure_char(const Text&, int, float&, float&) { return false; }
  // Shows or hides the caret line at the model's caret x.
  virtual void edit_show_caret(bool) {}
  virtual void edit_redraw() {}
  virtual Text edit_clipboard_get() { return {}; }
  virtual void edit_clipboard_set(const Text&) {}
  virtual bool edit_shift_down() { return false; }
};

// ---- The model ----------------------------------------------------------------------------

class EditText {
 public:
  explicit EditText(EditHost& host, LeadByteRule rule = ansi_lead_byte)
      : host_(&host), rule_(rule) {}

  // The text rectangle's left edge and width, in the same pixels as the
  // hit test's x and the host's measurements.
  void set_text_rect(float left, float width) {
    rect_left_ = left;
    rect_width_ = width;
  }

  // ---- State --------------------------------------------------------------------------
  const Text& text() const { return text_; }
  int caret() const { return caret_; }
  int anchor() const { return anchor_; }
  // The characters between anchor and caret: what is highlighted. Whatever
  // brings the two together leaves nothing selected.
  Text selected_text() const;
  bool has_selection() const { return !selected_text().empty(); }
  InputMode input_mode() const { return mode_; }
  int max_length() const { return max_length_; }
  unsigned char pending_lead() const { return pending_lead_; }
  float scroll() const { return scroll_; }
  float caret_x() const { return caret_x_; }
  float text_width() const { return text_width_; }
  int count() const { return char_count(text_, rule_); }
  LeadByteRule lead_rule() const { return rule_; }
  // min(anchor, caret) and max(anchor, caret).
  std::pair<int, int> selection() const;
  // The scroll's range: from min(0, rect width - text width) to 0.
  float scroll_min() const;

  // ---- Setters ------------------------------------------------------------------------
  // Replaces the text: selection empty, pending lead dropped, cut to the
  // maximum, caret, anchor and scroll 0, measured, caret x at the left edge
  // and redrawn.
  void set_text(const Text& text);
  void set_input_mode(InputMode mode) { mode_ = mode; }
  // A negative maximum is refused (false, the old one stays); 0 is no limit.
  // It takes effect at the next insertion or text replacement.
  bool set_max_length(int bytes);
  // A lead byte waiting for its second byte is forgotten.
  void drop_pending_lead() { pending_lead_ = 0; }
  // WM_DESTROY: texts empty, positions and scroll 0.
  void clear();

  // ---- Input --------------------------------------------------------------------------
  // A typed character code, or with `forwarded` a key of the key table.
  void on_char(unsigned code, bool forwarded);
  // The bytes of a paste, filtered and inserted as if typed one by one, from
  // and to a state without a pending lead byte; measured and drawn once.
  void paste(const Text& bytes);
  // Backspace and Delete: the selection, else the character before the caret.
  void delete_chars();
  // One character at the caret, after removing the selection. Cut back to
  // the maximum, it leaves the caret where it stood.
  void insert(const Text& character);
  // Measure, move caret and anchor by `step`, keep the scroll in range,
  // place the caret, redraw.
  void after_edit(int step);
  // Cuts the text to the maximum on a character boundary; false when it cut.
  bool enforce_max_length();

  // ---- Mouse --------------------------------------------------------------------------
  void press(float x);
  void release(float x, bool select_all);
  void drag(float x);

  // ---- Caret placement and scrolling -------------------------------------------------------
  // The caret's x at the left edge of character n, or the right edge of
  // character n - 1; false, changing nothing, when it cannot be measured.
  bool caret_before(int n);
  bool caret_after(int n);
  // Brings the scroll towards the current caret x when the text is wider
  // than its rectangle.
  void scroll_to_caret();
  // Re-measures the text (width and double-byte count).
  void measure();
  // The character position under client x, placing the caret's x there.
  int hit_test(float x);

 private:
  // What one typed byte amounts to, after the filter and the pending lead byte.
  struct Typed {
    enum Kind { None, Backspace, Insert } kind = None;
    char bytes[2] = {};
    int size = 0;
  };
  Typed classify(unsigned char c);
  bool accepts_printable(unsigned char c) const;
  void forwarded_key(unsigned key);
  bool place_caret(int position);  // after the last character or before `position`
  void place_after_edit();
  void scroll_to_end();
  void clamp_positions();
  bool measure_char(int n, float& x, float& width);
  // Cuts out the characters between anchor and caret; the first position.
  int remove_between(int anchor, int caret);

  EditHost* host_;
  LeadByteRule rule_;
  Text text_;
  int caret_ = 0;
  int anchor_ = 0;
  InputMode mode_ = INPUT_NORMAL;
  int max_length_ = 0;
  unsigned char pending_lead_ = 0;
  float scroll_ = 0;
  float caret_x_ = 0;
  float text_width_ = 0;
  int double_byte_count_ = 0;
  float rect_left_ = 0;
  float rect_width_ = 0;
};
