// A person at a terminal, through a pseudo-terminal: the suite edits the line
// being typed and keeps a history of the lines typed before, Ctrl-C ends it
// as `quit` does and leaves the terminal as it found it; input from a pipe is
// taken as it comes, editing keys and all.

// Linux: Windows has no pseudo-terminal, and no line editing of ours.
#if !defined(_WIN32)

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "SuiteProcess.h"

extern char** environ;

namespace console::testing {
namespace {

constexpr auto kDeadline = std::chrono::seconds(60);

// The arrow keys as a terminal sends them.
constexpr char kLeft[] = "\x1b[D";
constexpr char kUp[] = "\x1b[A";

class TerminalSuite {
 public:
  explicit TerminalSuite(std::vector<std::string> arguments) {
    std::vector<std::string> words{SuitePath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string_view text(*variable);
      if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") || text.starts_with("TERM=")) continue;
      variables.emplace_back(text);
    }
    variables.emplace_back("TERM=xterm");
    // Everything the child needs is made before the fork.
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    winsize size{};
    size.ws_row = 60;
    size.ws_col = 120;
    pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    EXPECT_GT(pid_, 0) << "forkpty failed";
    if (pid_ > 0) {
      EXPECT_EQ(tcgetattr(terminal_, &at_start_), 0);
    }
  }

  ~TerminalSuite() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
  }

  // Waits until the terminal has shown `text` `times` times.
  bool WaitFor(const std::string& text, int times = 1) {
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
      if (Count(text) >= times) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
  }

  void Type(const std::string& keys) { ASSERT_EQ(write(terminal_, keys.data(), keys.size()), ssize_t(keys.size())); }

  // The program's exit code once it has ended; -1 at the deadline.
  int Ended() {
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      // What the program still writes keeps it from blocking on a full terminal.
      ReadSome(20);
    }
    return -1;
  }

  int Count(const std::string& text) const {
    int count = 0;
    for (std::size_t at = shown_.find(text); at != std::string::npos; at = shown_.find(text, at + 1)) ++count;
    return count;
  }
  const std::string& Shown() const { return shown_; }
  int Terminal() const { return terminal_; }
  const termios& AtStart() const { return at_start_; }

 private:
  bool ReadSome(int milliseconds) {
    pollfd watched{terminal_, POLLIN, 0};
    if (poll(&watched, 1, milliseconds) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(terminal_, buffer, sizeof buffer);
    if (n <= 0) return false;
    shown_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int terminal_ = -1;
  termios at_start_{};
  std::string shown_;
};

TEST(SuiteTerminal, EditingKeysAndTheHistoryWorkAndCtrlCEndsTheSuite) {
  TerminalSuite suite({"--console", "--no-open"});
  ASSERT_TRUE(suite.WaitFor("> ")) << suite.Shown();
  // "wit", back two characters, "a": the line is "wait".
  suite.Type(std::string("wit") + kLeft + kLeft + "a\r");
  ASSERT_TRUE(suite.WaitFor("== wait\r\n")) << suite.Shown();
  ASSERT_TRUE(suite.WaitFor("> ", 2)) << suite.Shown();
  // The line before, brought back from the history.
  suite.Type(std::string(kUp) + "\r");
  ASSERT_TRUE(suite.WaitFor("== wait\r\n", 2)) << suite.Shown();
  EXPECT_EQ(suite.Count("unknown command"), 0) << suite.Shown();
  ASSERT_TRUE(suite.WaitFor("> ", 3)) << suite.Shown();

  // Ctrl-C in the middle of a line: the terminal sends SIGINT.
  suite.Type("hel\x03");
  EXPECT_EQ(suite.Ended(), 128 + SIGINT) << suite.Shown();
  termios after{};
  ASSERT_EQ(tcgetattr(suite.Terminal(), &after), 0);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), suite.AtStart().c_lflag & (ICANON | ECHO | ISIG))
      << "the terminal was left in the editor's mode";
}

TEST(SuiteTerminal, PipedInputIsTakenAsItComes) {
  const SuiteRun run = RunSuite({"--console", "--no-open"}, std::string("wit") + kLeft + kLeft + "a\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("== wit\\u001b[D\\u001b[Da\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("error: unknown command"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("> "), std::string::npos) << "no prompt for a pipe";
}

}  // namespace
}  // namespace console::testing

#endif
