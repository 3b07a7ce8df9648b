/*
 * Reads bytes, parts and positions out of a text, turning 1-based positions into the string's
 * 0-based ones; only byte_at treats a bad position as fatal.
 */
#include "host/text.h"

#include <algorithm>

#include "host/fatal.h"

unsigned char Text::byte_at(int position) const {
  if (position < 1 || position > length()) fatal_index_error(position, length());
  return static_cast<unsigned char>(bytes_[position - 1]);
}

Text Text::mid(int position, int count) const {
  const int start = std::max(position, 1);
  if (start > length() || count <= 0) return {};
  // In a text of 5 bytes, position 4 leaves 5 - 4 + 1 = 2.
  const int available = length() - start + 1;
  return Text(bytes_.substr(start - 1, std::min(count, available)));
}

Text Text::right(int count) const {
  if (count <= 0) return {};
  return mid(std::max(length() - count + 1, 1), count);
}

int Text::find(const Text& needle, int start) const {
  if (start < 1 || needle.empty()) return 0;
  const auto at = bytes_.find(needle.bytes_, start - 1);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}
