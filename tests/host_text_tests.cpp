#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "host/convert.h"
#include "host/text.h"

struct ToIntCase {
  const char* text;
  int value;
};

TEST(HostConvert, ToIntTable) {
  const ToIntCase cases[] = {
      {"", 0},
      {"7", 7},
      {"07", 7},
      {"  42abc", 42},
      {"\t-15", -15},
      {"+8", 8},
      {"-", 0},
      {"abc", 0},
      {"12 34", 12},
      {"１２", 12},            // full-width digits
      {"  －５", 0},           // a full-width minus is no sign
      {"２3", 23},             // mixed widths
      {"时5", 0},              // a double-byte character stops the digits
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(to_int(c.text), c.value) << c.text;
}

TEST(HostConvert, FoldsOnlyWholeFullWidthCharacters) {
  // B0 after the lead byte of another character is that character's trail byte, not a digit.
  const Text text("埃啊");  // B0 A3 B0 A1: the bytes A3 B0 straddle two characters
  ASSERT_EQ(text, Text("\xB0\xA3\xB0\xA1"));
  EXPECT_EQ(fold_full_width_digits(text), text);
  EXPECT_EQ(fold_full_width_digits("ａ１"), Text("ａ1"));
}

TEST(HostConvert, ToTextAndTruncation) {
  EXPECT_EQ(to_text(0), Text("0"));
  EXPECT_EQ(to_text(-2013), Text("-2013"));
  EXPECT_EQ(real_to_int(2.9), 2);
  EXPECT_EQ(real_to_int(-2.9), -2);
  EXPECT_EQ(real_to_int(1e12), INT_MAX);
  EXPECT_EQ(real_to_int(-1e12), INT_MIN);
}

TEST(HostConvert, SplitText) {
  struct Case {
    const char* text;
    const char* separator;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"a--b----c", "--", {"a", "b", "", "c"}},  // empty pieces between separators are kept
      {"C:\\Tools\\app.exe", "\\", {"C:", "Tools", "app.exe"}},
      {"C:\\Tools\\", "\\", {"C:", "Tools"}},  // a separator at the end adds none
      {"a,,", ",", {"a", ""}},
      {",", ",", {""}},
      {"abc", "", {"abc"}},
      {"", ",", {""}},
  };
  for (const Case& c : cases) {
    const Array<Text> parts = split_text(c.text, c.separator);
    std::vector<std::string> got;
    for (const Text& part : parts) got.push_back(part.str());
    EXPECT_EQ(got, c.parts) << "\"" << c.text << "\" by \"" << c.separator << "\"";
  }
}

TEST(HostText, PositionsCountBytesFromOne) {
  const Text text("任务ab");  // two double-byte characters, then two bytes
  EXPECT_EQ(text_length(text), 6);
  EXPECT_EQ(text.byte_at(1), 0xC8);
  EXPECT_EQ(text.byte_at(6), 'b');
  EXPECT_EQ(text.mid(5, 10), Text("ab"));
  EXPECT_EQ(text.mid(7, 1), Text());
  EXPECT_EQ(text.left(2), Text("任"));
  EXPECT_EQ(text.right(2), Text("ab"));
  EXPECT_EQ(text.find("b"), 6);
  EXPECT_EQ(text.find("任", 2), 0);
  EXPECT_TRUE(Text(nullptr).empty());
  EXPECT_EQ(Text(nullptr), Text(""));
}

TEST(HostArray, InsertAndRemoveFromOne) {
  Array<int> a;
  a.append(2);
  a.insert(1, 1);
  a.insert(3, 3);  // size + 1 appends
  EXPECT_EQ(a, (Array<int>{1, 2, 3}));
  a.remove(2);
  EXPECT_EQ(a, (Array<int>{1, 3}));
  EXPECT_EQ(a[2], 3);
}
