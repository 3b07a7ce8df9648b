/*
 * Converts between text and numbers and splits text, reading full-width digits as code-page-936
 * byte pairs. Bad input is not reported: a conversion to int gives 0 or the nearest int limit
 * instead.
 */
#include "host/convert.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kFullWidthZero = 0xB0;
constexpr unsigned char kFullWidthNine = 0xB9;

// A code-page-936 lead byte starts a two-byte character.
bool is_lead_byte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

Text fold_full_width_digits(const Text& text) {
  const std::string& in = text.str();
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto byte = static_cast<unsigned char>(in[i]);
    if (!is_lead_byte(byte) || i + 1 == in.size()) {
      out += in[i];
      continue;
    }
    const auto trail = static_cast<unsigned char>(in[i + 1]);
    if (byte == kFullWidthLead && trail >= kFullWidthZero && trail <= kFullWidthNine) {
      // The offset from 0xB0 is the digit: bytes A3 B5 give 5 and become "5".
      out += static_cast<char>('0' + (trail - kFullWidthZero));
    } else {
      out += in[i];
      out += in[i + 1];
    }
    // Skips the trail byte, which could itself look like a lead byte.
    ++i;
  }
  return Text(std::move(out));
}

// Reads leading blanks, a sign and digits, stopping at the first other character: " -12ab" gives
// -12, while "abc" and an empty text give 0.
int to_int(const Text& text) {
  const std::string folded = fold_full_width_digits(text).str();
  std::size_t i = 0;
  while (i < folded.size() && (folded[i] == ' ' || folded[i] == '\t')) ++i;
  bool negative = false;
  if (i < folded.size() && (folded[i] == '-' || folded[i] == '+')) negative = folded[i++] == '-';
  long long value = 0;
  for (; i < folded.size() && folded[i] >= '0' && folded[i] <= '9'; ++i) {
    value = value * 10 + (folded[i] - '0');
    // Held at INT_MAX + 1 = 2147483648 so a long digit string cannot overflow, while -2147483648
    // still comes out exactly.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

Text to_text(long long value) { return Text(std::to_string(value)); }

int real_to_int(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  // Compared as doubles before the cast, since casting a value outside int's range is undefined.
  if (truncated >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (truncated <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(truncated);
}

Array<Text> split_text(const Text& text, const Text& separator) {
  Array<Text> parts;
  // An empty separator would be found again and again at the same place, so the loop below would
  // not end.
  if (separator.empty() || text.empty()) {
    parts.append(text);
    return parts;
  }
  const std::string& s = text.str();
  const std::string& sep = separator.str();
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sep, from);
    if (at == std::string::npos) break;
    // Neighbouring separators leave an empty piece: "a,,b," split at "," gives "a", "" and "b".
    parts.append(Text(s.substr(from, at - from)));
    from = at + sep.size();
  }
  // A separator at the end adds no empty piece.
  if (from < s.size()) parts.append(Text(s.substr(from)));
  return parts;
}
