// Text: a byte string in the system ANSI code page. The empty text is the
// null text; lengths and positions count bytes and start at 1.
#pragma once

#include <string>
#include <string_view>

class Text {
 public:
  Text() = default;
  Text(const char* s) : bytes_(s ? s : "") {}  // NOLINT: texts convert freely from literals
  Text(std::string s) : bytes_(std::move(s)) {}  // NOLINT
  Text(std::string_view s) : bytes_(s) {}        // NOLINT
  Text(const char* s, int length) : bytes_(s, length > 0 ? length : 0) {}

  int length() const { return static_cast<int>(bytes_.size()); }
  bool empty() const { return bytes_.empty(); }
  const char* c_str() const { return bytes_.c_str(); }
  const std::string& str() const { return bytes_; }
  std::string_view view() const { return bytes_; }

  // The byte at 1-based position; a position outside 1..length() is a fatal fault.
  unsigned char byte_at(int position) const;
  // Up to `count` bytes from 1-based `position`, clamped to the text.
  Text mid(int position, int count) const;
  Text left(int count) const { return mid(1, count); }
  Text right(int count) const;
  // 1-based position of `needle` at or after `start`, or 0.
  int find(const Text& needle, int start = 1) const;

  Text& operator+=(const Text& other) {
    bytes_ += other.bytes_;
    return *this;
  }
  friend Text operator+(Text a, const Text& b) { return a += b; }
  friend bool operator==(const Text& a, const Text& b) = default;

 private:
  std::string bytes_;
};

// Length of a text in bytes.
inline int text_length(const Text& text) { return text.length(); }
