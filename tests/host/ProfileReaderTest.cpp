#include "apps/host/ProfileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace hostkit {
namespace {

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
      "version = \"  padded  \"\n"
      "control = ?Button1= d\n"
      "json\n"
      "empty =\n"
      "read-rights = 1 # not a comment\n"
      "last = no newline");
  ASSERT_EQ(entries.size(), 9u);
  const struct {
    std::string key;
    std::optional<std::string> value;
    int line;
  } expected[] = {
      {"user", "ANA", 2},
      {"deny", "BERKO:BRWARH", 4},
      {"deny", "ADM070", 5},
      {"version", "  padded  ", 6},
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
    std::string text;
    int line;
    std::string says;
  } cases[] = {
      {"user = ANA\n= value\n", 2, "no key"},        {"user = ANA\nuser name = ANA\n", 2, "is not a key"},
      {"\n\nversion = \"open\n", 3, "closing"},      {"version = \"\n", 1, "closing"},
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
  const std::string path = ::testing::TempDir() + "profile_reader_test.profile";
  {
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

}  // namespace
}  // namespace hostkit
