#include "display/console/LineReader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "display/console/Utf8.h"

namespace console {
namespace {

TEST(LineReader, KeepsNulBytesAndALastLineWithoutNewline) {
  std::istringstream in(std::string("one\n\0two\n\nlast", 14));
  LineReader reader(in);
  std::vector<std::string> lines;
  while (auto line = reader.Next()) lines.push_back(line->text);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", std::string("\0two", 4), "", "last"}));
}

TEST(LineReader, KeepsOnlyTheStartOfAnOverlongLineButReadsItToItsEnd) {
  std::istringstream in(std::string(1 << 20, 'x') + "\nnext\n");
  LineReader reader(in, 1000);
  const auto long_line = reader.Next();
  ASSERT_TRUE(long_line);
  EXPECT_EQ(long_line->text.size(), 1000u);
  EXPECT_EQ(long_line->length, 1u << 20);
  EXPECT_TRUE(long_line->Cut());
  const auto next = reader.Next();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->text, "next");
  EXPECT_FALSE(next->Cut());
  EXPECT_FALSE(reader.Next());
}

TEST(Utf8, CountsAndReplacesIllFormedParts) {
  const struct {
    std::string text;
    std::size_t ill_formed;
    std::string valid;
  } cases[] = {
      {"plain", 0, "plain"},
      {"\xC3\xB1", 0, "\xC3\xB1"},
      {"\xF0\x9F\x98\x80", 0, "\xF0\x9F\x98\x80"},
      {"a\xFF"
       "b",
       1,
       "a\xEF\xBF\xBD"
       "b"},
      {"\xE2\x82", 1, "\xEF\xBF\xBD"},                              // truncated
      {"\xC0\xAF", 2, "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xED\xA0\x80", 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CountIllFormedUtf8(c.text), c.ill_formed);
    EXPECT_EQ(ValidUtf8(c.text), c.valid);
  }
  EXPECT_EQ(Utf8Prefix("ab\xC3\xB1", 3), "ab");
  EXPECT_EQ(Escaped("a\x1b[1m\t\xC2\x9B\x7F\xC3\xB1\xFF"), "a\\u001b[1m\\t\\u009b\\u007f\xC3\xB1\xEF\xBF\xBD");
  EXPECT_EQ(EscapedLatin1("\x1b\x9B\xF1\n"), "\\u001b\\u009b\xF1\\n");
  EXPECT_EQ(Utf8Prefix("ab\xC3\xB1", 4), "ab\xC3\xB1");
}

}  // namespace
}  // namespace console
