/*
 * Tests how profile text becomes settings, first with ParseProfile on strings in memory and then
 * with ReadProfileFile on real files, a pipe, a folder and devices. Both return a variant holding
 * either the entries in file order or one ProfileError, so a test settles which it got before
 * reading it. Errors found while parsing carry a line number counted from 1, while errors of the
 * file as a whole give only its path. Files are made in a TempFolder belonging to the test.
 */
#include "apps/host/ProfileReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/TempFolder.h"

namespace hostkit {
namespace {

// For text that should parse: an error is recorded as a test failure with its message, and the
// empty list returned then spares callers an exception from std::get.
std::vector<ProfileEntry> Entries(std::string_view text) {
  ProfileResult result = ParseProfile(text, "suite.profile");
  if (const auto* error = std::get_if<ProfileError>(&result)) {
    ADD_FAILURE() << error->Text();
    return {};
  }
  return std::get<std::vector<ProfileEntry>>(result);
}

TEST(ProfileReader, ReadsKeysValuesAndTheirLines) {
  const auto entries = Entries(
      "\xEF\xBB\xBF# the user\n"
      "user = ANA\n"
      "\n"
      "  Deny=BERKO:BRWARH  \r\n"
      "deny = ADM070\n"
      "suite-version = \"  padded  \"\n"
      "control = ?Button1= d\n"
      "json\n"
      "empty =\n"
      "read-rights = 1 # not a comment\n"
      "last = no newline");
  // Must stop the test on a mismatch, since the loop below indexes `expected` by the number of
  // entries read.
  ASSERT_EQ(entries.size(), 9u);
  const struct {
    std::string key;
    // No value means the line had no "=", as with "json"; "empty =" gives an empty string instead.
    std::optional<std::string> value;
    int line;
  } expected[] = {
      {"user", "ANA", 2},
      {"deny", "BERKO:BRWARH", 4},
      {"deny", "ADM070", 5},
      {"suite-version", "  padded  ", 6},
      {"control", "?Button1= d", 7},
      {"json", std::nullopt, 8},
      {"empty", "", 9},
      {"read-rights", "1 # not a comment", 10},
      {"last", "no newline", 11},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].key, expected[i].key);
    EXPECT_EQ(entries[i].value, expected[i].value);
    EXPECT_EQ(entries[i].line, expected[i].line);
  }
  EXPECT_TRUE(Entries("").empty());
  EXPECT_TRUE(Entries("# only\n\n   \n").empty());
}

TEST(ProfileReader, NamesTheFileAndLineOfAMalformedLine) {
  const struct {
    // The text with a NUL is built with its length, 12, because a plain literal would end at the
    // NUL and leave the valid "user = A".
    std::string text;
    int line;
    std::string says;
  } cases[] = {
      {"user = ANA\n= value\n", 2, "no key"},        {"user = ANA\nuser name = ANA\n", 2, "is not a key"},
      {"\n\nuser = \"open\n", 3, "closing"},         {"user = \"\n", 1, "closing"},
      {std::string("user = A\0NA\n", 12), 1, "NUL"}, {"ok = 1\nuser = \xC3\x28\n", 2, "UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ProfileResult result = ParseProfile(c.text, "suite.profile");
    const auto* error = std::get_if<ProfileError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, c.line);
    EXPECT_NE(error->reason.find(c.says), std::string::npos) << error->reason;
    EXPECT_EQ(error->Text().rfind("suite.profile:" + std::to_string(c.line) + ": ", 0), 0u) << error->Text();
  }
}

TEST(ProfileReader, ReadsAFileAndNamesOneThatCannotBeRead) {
  const testsupport::TempFolder folder("profile-reader");
  const std::string path = folder.File("suite.profile");
  {
    // The inner block closes the stream, so its bytes are in the file before it is read.
    std::ofstream out(path, std::ios::binary);
    out << "user = JOSE\ngroup = G1\n";
  }
  const ProfileResult read = ReadProfileFile(path);
  ASSERT_TRUE(std::holds_alternative<std::vector<ProfileEntry>>(read));
  EXPECT_EQ(std::get<std::vector<ProfileEntry>>(read).size(), 2u);
  std::remove(path.c_str());

  const ProfileResult missing = ReadProfileFile(path);
  const auto* error = std::get_if<ProfileError>(&missing);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->line, 0);
  EXPECT_EQ(error->Text().rfind(path + ": cannot be read", 0), 0u) << error->Text();
}

// Comment lines of at most `line` bytes each (without the "\n"), after a
// first setting, `size` bytes in all.
std::string ProfileOfSize(std::size_t size, std::size_t line) {
  std::string text = "user = ANA\n";
  while (text.size() < size) {
    // One byte is kept for the line end. For 1048576 bytes and lines of 65536, the 11 bytes of the
    // setting are followed by 15 full lines and one of 65509, which fits exactly.
    const std::size_t room = std::min(line, size - text.size() - 1);
    text += "#" + std::string(room > 0 ? room - 1 : 0, 'x') + "\n";
  }
  // With a single byte left, the loop adds "#" and a line end, one byte too many, which is cut
  // here.
  text.resize(size, '\n');
  return text;
}

TEST(ProfileReader, ReadsAFileUpToTheLimitsAndRefusesOnePastThem) {
  // The limit on a line leaves out its CR LF: "#" and 65535 letters just fit, and one more letter
  // is refused.
  const struct {
    std::string name;
    std::string text;
    std::string refused;  // empty: read
  } cases[] = {
      {"most bytes", ProfileOfSize(kMaxProfileBytes, kMaxProfileLineBytes), ""},
      {"one byte more", ProfileOfSize(kMaxProfileBytes + 1, kMaxProfileLineBytes), "is longer than 1048576 bytes"},
      {"longest line, CR LF after it", "user = ANA\n#" + std::string(kMaxProfileLineBytes - 1, 'x') + "\r\n", ""},
      {"a line one byte longer", "user = ANA\n#" + std::string(kMaxProfileLineBytes, 'x') + "\nok = 1\n",
       "line 2 is longer than 65536 bytes (64 KiB)"},
  };
  const testsupport::TempFolder folder("profile-limits");
  const std::string path = folder.File("suite.profile");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of this statement, before the read, and truncation
    // removes the previous case's text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    const ProfileResult read = ReadProfileFile(path);
    if (c.refused.empty()) {
      ASSERT_TRUE(std::holds_alternative<std::vector<ProfileEntry>>(read)) << std::get<ProfileError>(read).Text();
      EXPECT_EQ(std::get<std::vector<ProfileEntry>>(read).size(), 1u);
    } else {
      const auto* error = std::get_if<ProfileError>(&read);
      ASSERT_NE(error, nullptr);
      // Only the refusal for total size ends in "bytes" in the table, so only it gets " (1 MiB)"
      // added.
      EXPECT_EQ(error->Text(), path + ": " + c.refused + (c.refused.ends_with("bytes") ? " (1 MiB)" : ""));
    }
  }
}

// Named pipes and devices of Linux.
#if !defined(_WIN32)
TEST(ProfileReader, ReadsANamedPipeAndRefusesFoldersAndDevices) {
  const testsupport::TempFolder folder("profile-fifo");
  const std::string fifo = folder.File("suite.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The writer's open waits for the reader's.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    const std::string text = "user = JOSE\ngroup = G1\n";
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  });
  const ProfileResult read = ReadProfileFile(fifo);
  // Joined before the assertions, because a failed ASSERT returns at once and destroying a thread
  // still joinable would terminate the program.
  writer.join();
  ASSERT_TRUE(std::holds_alternative<std::vector<ProfileEntry>>(read)) << std::get<ProfileError>(read).Text();
  EXPECT_EQ(std::get<std::vector<ProfileEntry>>(read).size(), 2u);

  const std::pair<std::string, std::string> refused[] = {
      {::testing::TempDir(), "is a folder, not a file"},
      {"/dev/zero", "is a device, not a file"},
      {"/dev/null", "is a device, not a file"},
  };
  for (const auto& [path, says] : refused) {
    const ProfileResult result = ReadProfileFile(path);
    const auto* error = std::get_if<ProfileError>(&result);
    ASSERT_NE(error, nullptr) << path;
    EXPECT_EQ(error->Text(), path + ": " + says);
  }
}
#endif

}  // namespace
}  // namespace hostkit
