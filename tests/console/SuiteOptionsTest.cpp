// The suite's settings as a person gives them: malformed options and profile
// files stop the program with exit code 2 before anything runs, --help and
// --version say what they say and exit 0, and the profile example of the
// docs runs as written.

#include <gtest/gtest.h>

#include <fstream>

#include "SuiteProcess.h"
#include "tests/support/TempFolder.h"

namespace console::testing {
namespace {

// A profile in the test's own folder, which goes with the test.
std::string WriteProfile(const testsupport::TempFolder& folder, const std::string& name, const std::string& text) {
  const std::string path = folder.File(name);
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

TEST(SuiteOptions, HelpListsEverySettingAndTheExitCodesAndExitsZero) {
  const SuiteRun run = RunSuite({"--help"}, "");
  EXPECT_EQ(run.exit_code, 0);
  for (const char* option :
       {"--user",    "--application",   "--group", "--process", "--hide-after-launch", "--boton",   "--flags",
        "--request", "--suite-version", "--allow", "--deny",    "--read-rights",       "--control", "--console",
        "--gui",     "--screenshot",    "--json",  "--no-open", "--profile",           "--version"}) {
    EXPECT_NE(run.out.find(std::string(option) + " "), std::string::npos) << option;
  }
#if defined(_WIN32)
  // Windows has its desktop, and no display servers to name.
  EXPECT_EQ(run.out.find("DISPLAY"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--gui                       show the suite on the Windows desktop"), std::string::npos)
      << run.out;
#endif
  // The codes close the help, in order, each on a line of its own.
  const std::size_t codes = run.out.find("\nExit codes:\n");
  ASSERT_NE(codes, std::string::npos) << run.out;
  std::size_t at = codes;
  for (const char* code : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ", "\n  5 ", "\n  6 ", "\n  128+n "}) {
    at = run.out.find(code, at);
    EXPECT_NE(at, std::string::npos) << code;
  }
}

TEST(SuiteOptions, VersionPrintsTheProgramsVersionAndCommitAndExitsZero) {
  const std::string commit = TAVRIX_EXPECTED_COMMIT;
  const std::string expected =
      std::string("tavrix-suite " TAVRIX_EXPECTED_VERSION) + (commit.empty() ? "" : " (commit " + commit + ")") + "\n";
  const SuiteRun run = RunSuite({"--version"}, "");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
  // The suite's configured version has a name of its own now.
  const SuiteRun suite = RunJson({"--suite-version", "7.1", "--no-open"}, "");
  ASSERT_EQ(suite.exit_code, 0) << suite.err;
  EXPECT_EQ(suite.States().at(0)["shared"]["KVB:CNFOPCION"], "7.1" + std::string(57, ' '));
}

TEST(SuiteOptions, AMalformedProfileNamesItsFileAndLineAndExitsTwo) {
  const testsupport::TempFolder folder("malformed-profiles");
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
    const std::string path = WriteProfile(folder, "malformed" + std::to_string(index++) + ".profile", c.text);
    const SuiteRun run = RunSuite({"--profile", path}, "");
    EXPECT_EQ(run.exit_code, 2);
    const std::string where = path + ":" + std::to_string(c.line) + ": ";
    EXPECT_NE(run.err.find(where), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  const SuiteRun missing = RunSuite({"--profile", folder.File("no-such.profile")}, "");
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("no-such.profile: cannot be read"), std::string::npos) << missing.err;
}

// Through a shell, with its devices and its `<(...)`: Linux only.
#if !defined(_WIN32)
// A profile is read from a regular file or a pipe, and at most 1 MiB of it:
// anything else is refused as a whole, before the program runs, and a pipe
// that never ends is refused as soon as it passed that size.
TEST(SuiteOptions, AProfileThatIsNoFileOrTooLargeIsRefusedAsAWhole) {
  const struct {
    std::string profile;  // a path, or the shell's `<(...)` that gives one
    std::string says;     // after "FILE: "
  } cases[] = {
      {::testing::TempDir(), "is a folder, not a file"},
      {"/dev/zero", "is a device, not a file"},
      {"<(exec yes '# a comment that never ends' 2>/dev/null)", "is longer than 1048576 bytes (1 MiB)"},
      {"<(head -c 1048577 /dev/zero | tr '\\0' '#' 2>/dev/null)", "is longer than 1048576 bytes (1 MiB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    const SuiteRun run =
        RunSuite({}, "", SuiteStart{{}, "exec \"$0\" --profile " + c.profile}, std::chrono::seconds(30));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.err.starts_with("tavrix-suite: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with(": " + c.says + "\n")) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(SuiteOptions, AProfileFromAPipeIsReadAsFromAFile) {
  const SuiteRun run =
      RunSuite({"--no-open"}, "", SuiteStart{{}, R"(exec "$0" "$@" --profile <(printf 'user = Ana\njson\n'))"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 2u) << run.out;
  EXPECT_EQ(states[0]["shared"]["KVB:USUARIO"], "Ana");
}

#endif

// The profile of docs/console.md ("A profile file holds" and the block after
// it), run as written: it gives what the page says it gives.
TEST(SuiteOptions, TheProfileExampleOfTheDocsWorksAsWritten) {
  const testsupport::TempFolder folder("docs-profile");
  std::ifstream page(TAVRIX_SOURCE_DIR "/docs/console.md");
  ASSERT_TRUE(page.good());
  std::string example;
  enum { Before, Fence, Inside, After } where = Before;
  for (std::string line; where != After && std::getline(page, line);) {
    if (where == Before && line.find("A profile file holds") != std::string::npos)
      where = Fence;
    else if (where == Fence && line.starts_with("```"))
      where = Inside;
    else if (where == Inside && line.starts_with("```"))
      where = After;
    else if (where == Inside)
      example += line + "\n";
  }
  ASSERT_EQ(where, After) << "no fenced block after \"A profile file holds\"";
  const std::string path = WriteProfile(folder, "docs-example.profile", example);

  const SuiteRun run = RunSuite({"--profile", path}, "");
  ASSERT_EQ(run.exit_code, 0) << run.err << "\n" << example;
  const std::vector<Json> states = run.States();  // the example asks for JSON
  ASSERT_EQ(states.size(), 2u) << run.out;
  const Json& shared = states[0]["shared"];
  EXPECT_EQ(shared["KVB:USUARIO"], "Ana");
  EXPECT_EQ(shared["KVB:APLICACION"], "CONTA       ");
  EXPECT_EQ(shared["KVB:CNFOPCION"], "  7.1  " + std::string(53, ' ')) << "the blanks the quotes keep";
  // Every key but the two it denies is granted.
  std::vector<std::string> denied;
  for (const Json& call : states[0]["events"]) {
    if (call.value("call", "") == "O_VERIFI" && call["result"] == 0) denied.push_back(call["args"][2]);
  }
  EXPECT_EQ(denied, (std::vector<std::string>{"BERKO:BRWARH", "ADM070"}));
}

}  // namespace
}  // namespace console::testing
