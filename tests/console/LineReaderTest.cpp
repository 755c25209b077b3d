#include "display/console/LineReader.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>

#if !defined(_WIN32)
#include "display/console/FdLineReader.h"
#endif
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

#if !defined(_WIN32)
// A pipe whose ends close with the test.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0); }
  ~Pipe() {
    CloseWriting();
    ::close(ends[0]);
  }
  void Write(const std::string& text) const {
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), ssize_t(text.size()));
  }
  void CloseWriting() {
    if (ends[1] >= 0) ::close(ends[1]);
    ends[1] = -1;
  }
  int ends[2] = {-1, -1};
};

TEST(FdLineReader, CutsADescriptorsInputAsTheStreamReaderCutsAStream) {
  const std::string input = std::string("one\n\0two\n\n", 10) + std::string(5000, 'x') + "\nlast";
  Pipe pipe;
  pipe.Write(input);
  pipe.CloseWriting();
  FdLineReader from_fd(pipe.ends[0], -1, 1000);
  std::istringstream stream(input);
  LineReader from_stream(stream, 1000);
  for (;;) {
    const auto read = from_fd.Next();
    const auto expected = from_stream.Next();
    ASSERT_EQ(read.has_value(), expected.has_value());
    if (!read) break;
    EXPECT_EQ(read->text, expected->text);
    EXPECT_EQ(read->length, expected->length);
  }
  EXPECT_FALSE(from_fd.Interrupted()) << "it ended with its input";
}

TEST(FdLineReader, AWakeEndsTheReadingAtOnceEvenWithLinesWaiting) {
  Pipe input, wake;
  input.Write("first\nsecond\n");
  FdLineReader reader(input.ends[0], wake.ends[0]);
  ASSERT_EQ(reader.Next()->text, "first");
  wake.Write("!");
  EXPECT_FALSE(reader.Next()) << "a line was handed out after the wake";
  EXPECT_TRUE(reader.Interrupted());
}

TEST(FdLineReader, AWakeEndsAReadThatWaitsForInput) {
  Pipe input, wake;
  FdLineReader reader(input.ends[0], wake.ends[0]);
  auto next = std::async(std::launch::async, [&] { return reader.Next(); });
  // Nothing comes, and the writing end stays open: only the wake ends it.
  wake.Write("!");
  ASSERT_EQ(next.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the wake did not end the read";
  EXPECT_FALSE(next.get());
  EXPECT_TRUE(reader.Interrupted());
}

#endif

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
