// The suite's settings as a person gives them: malformed options and profile
// files stop the program with exit code 2 before anything runs.

#include <gtest/gtest.h>

#include <fstream>

#include "SuiteProcess.h"

namespace console::testing {
namespace {

std::string WriteProfile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(SuiteOptions, MalformedOptionsPrintUsageAndExitTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-option"},
      {"--flags", "1,1,1"},
      {"--flags", "1,1,1,256"},
      {"--flags", "a,b,c,d"},
      {"--request", "256"},
      {"--request", "-1"},
      {"--request"},
      {"--application", "THIRTEEN-CHAR"},
      {"--group", "TOOLONG"},
      {"--boton", "SS"},
      {"--control", "?Button1"},
      {"--control", "?Button1=abc"},
      {"--user", "\xE2\x82\xAC"},  // the euro sign is not ISO 8859-1
      {"--deny", ""},
      {"stray-argument"},
      {"--profile"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments[0] + (arguments.size() > 1 ? " " + arguments[1] : ""));
    const SuiteRun run = RunSuite(arguments, "");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("Usage:"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST(SuiteOptions, HelpListsEverySettingAndExitsZero) {
  const SuiteRun run = RunSuite({"--help"}, "");
  EXPECT_EQ(run.exit_code, 0);
  for (const char* option : {"--user", "--application", "--group", "--process", "--hide-after-launch", "--boton",
                             "--flags", "--request", "--version", "--allow", "--deny", "--read-rights", "--control",
                             "--console", "--json", "--no-open", "--profile"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST(SuiteOptions, AMalformedProfileNamesItsFileAndLineAndExitsTwo) {
  const struct {
    std::string text;
    int line;
    std::string says;
  } cases[] = {
      {"user = ANA\nno-such-setting = 1\n", 2, "unknown setting \"no-such-setting\""},
      {"# fine\n\nflags = 1,1\n", 3, "flags: expects four numbers"},
      {"user\n", 1, "user: expects \"user = NAME\""},
      {"json = perhaps\n", 1, "json: expects true or false"},
      {"user = ANA\n= 3\n", 2, "no key"},
      {"profile = other.profile\n", 1, "cannot name another profile"},
      {"request = 300\n", 1, "request: \"300\" is not a number"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = WriteProfile("malformed" + std::to_string(index++) + ".profile", c.text);
    const SuiteRun run = RunSuite({"--profile", path}, "");
    EXPECT_EQ(run.exit_code, 2);
    const std::string where = path + ":" + std::to_string(c.line) + ": ";
    EXPECT_NE(run.err.find(where), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  const SuiteRun missing = RunSuite({"--profile", ::testing::TempDir() + "no-such.profile"}, "");
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("no-such.profile: cannot be read"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace console::testing
