/*
 * Checks that input is cut into lines in the same way from a stream and from a pipe, and that a
 * wake ends a pipe reader early. Pipe, Wake and ReaderOf give both platforms one shape, so the
 * pipe tests are written once. The reader gets raw ends which the destructors of Pipe and Wake
 * close, so the tests declare those two first and they outlive the reader. The last test covers
 * the counting, replacing, cutting and escaping of UTF-8.
 */
#include "display/console/LineReader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#if defined(_WIN32)
#include "display/console/HandleLineReader.h"
#else
#include "display/console/FdLineReader.h"
#endif
#include "display/console/Utf8.h"

namespace console {
namespace {

TEST(LineReader, KeepsNulBytesAndALastLineWithoutNewline) {
  // The length is given because a plain literal would end at the NUL; the lines take 4 + 5 + 1 + 4
  // = 14 bytes.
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

// The input of a descriptor (Linux) or of a handle (Windows): a pipe whose
// ends close with the test, and the wake-up that tells the reader to stop.
#if defined(_WIN32)
using Reader = HandleLineReader;
struct Pipe {
  Pipe() { EXPECT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0)); }
  ~Pipe() {
    CloseWriting();
    CloseHandle(read_end);
  }
  void Write(const std::string& text) const {
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(write_end, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    ASSERT_EQ(written, text.size());
  }
  // Clearing the end lets a test close it early and the destructor call this again without a
  // second close.
  void CloseWriting() {
    if (write_end != nullptr) CloseHandle(write_end);
    write_end = nullptr;
  }
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
};
struct Wake {
  ~Wake() { CloseHandle(event); }
  void Set() const { SetEvent(event); }
  // Manual reset: once set, the event stays signalled, so a wake that comes before the reader
  // waits is not lost.
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};
std::unique_ptr<Reader> ReaderOf(const Pipe& input, const Wake* wake, std::size_t max_bytes) {
  return std::make_unique<Reader>(input.read_end, wake ? wake->event : nullptr, max_bytes);
}
#else
using Reader = FdLineReader;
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
struct Wake {
  // The byte stays in the pipe until it is read, so a reader that looks later still finds the
  // wake.
  void Set() const { pipe.Write("!"); }
  Pipe pipe;
};
std::unique_ptr<Reader> ReaderOf(const Pipe& input, const Wake* wake, std::size_t max_bytes) {
  return std::make_unique<Reader>(input.ends[0], wake ? wake->pipe.ends[0] : -1, max_bytes);
}
#endif

TEST(InputLineReader, CutsAPipesInputAsTheStreamReaderCutsAStream) {
  const std::string input = std::string("one\n\0two\n\n", 10) + std::string(70000, 'x') + "\nlast";
  Pipe pipe;
  // The 70,015 bytes are more than the 65,536 a Linux pipe holds by default, so one thread has to
  // write while the other reads. Closing the end afterwards is what tells the reader that the
  // unterminated last line is complete.
  std::thread writer([&] {
    pipe.Write(input);
    pipe.CloseWriting();
  });
  const std::unique_ptr<Reader> from_pipe = ReaderOf(pipe, nullptr, 1000);
  std::istringstream stream(input);
  LineReader from_stream(stream, 1000);
  for (;;) {
    const auto read = from_pipe->Next();
    const auto expected = from_stream.Next();
    ASSERT_EQ(read.has_value(), expected.has_value());
    if (!read) break;
    EXPECT_EQ(read->text, expected->text);
    EXPECT_EQ(read->length, expected->length);
  }
  writer.join();
  EXPECT_FALSE(from_pipe->Interrupted()) << "it ended with its input";
}

TEST(InputLineReader, AWakeEndsTheReadingAtOnceEvenWithLinesWaiting) {
  Pipe input;
  Wake wake;
  input.Write("first\nsecond\n");
  const std::unique_ptr<Reader> reader = ReaderOf(input, &wake, LineSource::kDefaultMaxBytes);
  ASSERT_EQ(reader->Next()->text, "first");
  wake.Set();
  EXPECT_FALSE(reader->Next()) << "a line was handed out after the wake";
  EXPECT_TRUE(reader->Interrupted());
}

TEST(InputLineReader, AWakeEndsAReadThatWaitsForInput) {
  Pipe input;
  Wake wake;
  const std::unique_ptr<Reader> reader = ReaderOf(input, &wake, LineSource::kDefaultMaxBytes);
  // The wake may come before or after this thread starts to wait; either order must end the read.
  auto next = std::async(std::launch::async, [&] { return reader->Next(); });
  // Nothing comes, and the writing end stays open: only the wake ends it.
  wake.Set();
  ASSERT_EQ(next.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the wake did not end the read";
  EXPECT_FALSE(next.get());
  EXPECT_TRUE(reader->Interrupted());
}

TEST(Utf8, CountsAndReplacesIllFormedParts) {
  // The count equals the number of U+FFFD put in. E2 82 begins a valid sequence and gets one for
  // both bytes, while in C0 AF and ED A0 80 no byte can join the one before it, which gives two
  // and three.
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
  // The limit is in bytes: 3 would split the two-byte character, so it is dropped whole, while 4,
  // checked below, just holds it.
  EXPECT_EQ(Utf8Prefix("ab\xC3\xB1", 3), "ab");
  EXPECT_EQ(Escaped("a\x1b[1m\t\xC2\x9B\x7F\xC3\xB1\xFF"), "a\\u001b[1m\\t\\u009b\\u007f\xC3\xB1\xEF\xBF\xBD");
  EXPECT_EQ(EscapedLatin1("\x1b\x9B\xF1\n"), "\\u001b\\u009b\xF1\\n");
  EXPECT_EQ(Utf8Prefix("ab\xC3\xB1", 4), "ab\xC3\xB1");
}

}  // namespace
}  // namespace console
