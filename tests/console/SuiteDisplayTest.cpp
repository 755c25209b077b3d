// How the real program chooses where to show itself: the desktop only where
// a display answers (else the console, saying why), --gui without one a
// clear error of its own, modes that contradict each other refused, and a
// mode on the command line in place of the profile's. Each run sees a
// display name at which nothing answers and no QT_QPA_PLATFORM, as on a
// machine whose display has gone.

// Linux: X and Wayland displays.
#if !defined(_WIN32)

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "SuiteProcess.h"
#include "tests/support/TempFolder.h"

namespace console::testing {
namespace {

bool Answers(const sockaddr* address, socklen_t size) {
  const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool answers = fd >= 0 && ::connect(fd, address, size) == 0;
  if (fd >= 0) ::close(fd);
  return answers;
}

bool UnixAnswers(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t skip = abstract ? 1 : 0;  // an abstract name starts with a NUL byte
  std::memcpy(address.sun_path + skip, path.data(), path.size());
  return Answers(reinterpret_cast<const sockaddr*>(&address),
                 static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + skip + path.size()));
}

// ":99", or the next X display number at which no server listens, in any of
// the places a client looks.
std::string SilentXDisplay() {
  for (int number = 99; number < 200; ++number) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    sockaddr_in tcp{};
    tcp.sin_family = AF_INET;
    tcp.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
    tcp.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!UnixAnswers(socket, false) && !UnixAnswers(socket, true) &&
        !Answers(reinterpret_cast<const sockaddr*>(&tcp), sizeof tcp)) {
      return ":" + std::to_string(number);
    }
  }
  ADD_FAILURE() << "every X display from :99 to :199 answers";
  return ":99";
}

// DISPLAY names a display that does not answer; WAYLAND_DISPLAY too, where
// given, in a runtime folder without its socket.
SuiteStart NoDisplayAnswers(const std::string& x, const std::string& wayland = "") {
  SuiteStart start{{"QT_QPA_PLATFORM", "XDG_RUNTIME_DIR=" + ::testing::TempDir()}, ""};
  if (!x.empty()) start.environment.push_back("DISPLAY=" + x);
  if (!wayland.empty()) start.environment.push_back("WAYLAND_DISPLAY=" + wayland);
  return start;
}

// A profile in the test's own folder, which goes with the test.
std::string WriteProfile(const testsupport::TempFolder& folder, const std::string& name, const std::string& text) {
  const std::string path = folder.File(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(SuiteDisplay, WithoutAnAnsweringDisplayTheDefaultIsTheConsoleAndSaysWhy) {
  const std::string x = SilentXDisplay();
  const struct {
    SuiteStart start;
    std::string why;
  } cases[] = {
      {NoDisplayAnswers(x), "no display answers at DISPLAY=" + x},
      {NoDisplayAnswers("", "tavrix-no-wayland"), "no display answers at WAYLAND_DISPLAY=tavrix-no-wayland"},
      {NoDisplayAnswers(x, "tavrix-no-wayland"),
       "no display answers at DISPLAY=" + x + " or WAYLAND_DISPLAY=tavrix-no-wayland"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const SuiteRun run = RunSuite({"--no-open"}, "wait\n", c.start);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The text console drew its states: the start, the wait and the end.
    EXPECT_NE(run.out.find("== wait"), std::string::npos) << run.out;
    const std::string why = TAVRIX_SUITE_HAS_DESKTOP ? c.why : "this build has no desktop display";
    EXPECT_EQ(run.err, "tavrix-suite: " + why + "; using the console\n");
  }
  // JSON is for scripts and always goes to the console, without a word.
  const SuiteRun json = RunSuite({"--json", "--no-open"}, "", NoDisplayAnswers(x));
  EXPECT_EQ(json.exit_code, 0) << json.err;
  EXPECT_EQ(json.err, "");
}

TEST(SuiteDisplay, GuiWithoutAnAnsweringDisplayEndsWithOneLineAndCodeFive) {
  const std::string x = SilentXDisplay();
  SuiteStart xcb = NoDisplayAnswers(x);
  xcb.environment.push_back("QT_QPA_PLATFORM=xcb");
  const struct {
    SuiteStart start;
    std::string why;
  } cases[] = {
      {NoDisplayAnswers(x), "no display answers at DISPLAY=" + x},
      {NoDisplayAnswers(""), "no graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {xcb, "no display answers at DISPLAY=" + x + " (QT_QPA_PLATFORM=xcb)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const SuiteRun run = RunSuite({"--gui"}, "", c.start);
    EXPECT_EQ(run.exit_code, 5) << run.err;
    const std::string why = TAVRIX_SUITE_HAS_DESKTOP ? c.why : "this build has no desktop display";
    EXPECT_EQ(run.err, "tavrix-suite: --gui: " + why + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(SuiteDisplay, ContradictoryModesAreRefused) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"--gui", "--console"},
      {"--gui", "--json"},
      {"--gui", "--screenshot", "tree.png"},
      {"--console", "--gui"},
      {"--screenshot", "tree.png", "--console"},
      {"--json", "--screenshot", "tree.png"},
  };
  const std::string x = SilentXDisplay();
  const testsupport::TempFolder folder("display-contradictions");
  for (const auto& arguments : command_lines) {
    SCOPED_TRACE(arguments[0] + " " + arguments[1]);
    const SuiteRun run = RunSuite(arguments, "", NoDisplayAnswers(x));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("contradict each other"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage:"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // In a profile, the line of the second mode is named.
  const std::string path = WriteProfile(folder, "contradicting.profile", "json\nno-open\ngui = yes\n");
  const SuiteRun run = RunSuite({"--profile", path}, "", NoDisplayAnswers(x));
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "tavrix-suite: " + path + ":3: gui contradicts json on line 1: choose one\n");
  // The console and its JSON go together, and a flag set false is no mode.
  const std::string agreeing = WriteProfile(folder, "agreeing.profile", "gui = false\nconsole\njson\nno-open\n");
  const SuiteRun fine = RunSuite({"--profile", agreeing}, "", NoDisplayAnswers(x));
  EXPECT_EQ(fine.exit_code, 0) << fine.err;
  EXPECT_EQ(fine.States().size(), 2u) << fine.out;
}

TEST(SuiteDisplay, AModeOnTheCommandLineReplacesTheProfiles) {
  const std::string x = SilentXDisplay();
  const testsupport::TempFolder folder("display-modes");
  const std::string picture = folder.File("replaced-mode.png");
  const struct {
    std::string profile;
    std::vector<std::string> arguments;
    bool json;
  } cases[] = {
      {"gui\n", {"--console"}, false},
      {"gui\n", {"--json"}, true},
      {"json\n", {"--console"}, false},
      {"screenshot = " + picture + "\n", {"--json"}, true},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile + c.arguments[0]);
    const std::string path =
        WriteProfile(folder, "mode" + std::to_string(index++) + ".profile", c.profile + "no-open\n");
    std::vector<std::string> arguments = {"--profile", path};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const SuiteRun run = RunSuite(arguments, "wait\n", NoDisplayAnswers(x));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (c.json) {
      EXPECT_EQ(run.States().size(), 3u) << run.out;
    } else {
      EXPECT_NE(run.out.find("== wait"), std::string::npos) << run.out;
    }
  }
  EXPECT_FALSE(std::ifstream(picture).good()) << "the profile's picture was taken";
}

}  // namespace
}  // namespace console::testing

#endif
