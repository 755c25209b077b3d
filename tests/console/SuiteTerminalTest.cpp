// A person at a terminal, through a pseudo-terminal: the suite edits the line
// being typed and keeps a history of the lines typed before, Ctrl-C ends it
// as `quit` does and leaves the terminal as it found it, and so does the
// terminal closing; input from a pipe is taken as it comes, editing keys and
// all.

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

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "StateQueries.h"
#include "SuiteProcess.h"

extern char** environ;

namespace console::testing {
namespace {

constexpr auto kDeadline = std::chrono::seconds(60);

// The arrow keys as a terminal sends them.
constexpr char kLeft[] = "\x1b[D";
constexpr char kUp[] = "\x1b[A";

// Where the suite's standard output and error go: to the terminal, or to
// pipes that the test reads, also once the terminal has gone.
enum class Outputs { Terminal, Pipes };

class TerminalSuite {
 public:
  explicit TerminalSuite(std::vector<std::string> arguments, Outputs outputs = Outputs::Terminal) {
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
    int out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
    if (outputs == Outputs::Pipes) {
      EXPECT_EQ(pipe2(out_pipe, O_CLOEXEC), 0);
      EXPECT_EQ(pipe2(err_pipe, O_CLOEXEC), 0);
    }
    winsize size{};
    size.ws_row = 60;
    size.ws_col = 120;
    pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      if (outputs == Outputs::Pipes) {
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    for (int* end : {&out_pipe[1], &err_pipe[1]}) {
      if (*end >= 0) close(*end);
    }
    out_ = out_pipe[0];
    err_ = err_pipe[0];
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
    for (const int fd : {terminal_, out_, err_}) {
      if (fd >= 0) close(fd);
    }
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

  // With Outputs::Pipes: waits until standard output holds `count` lines.
  bool WaitForOutLines(std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (static_cast<std::size_t>(std::count(out_text_.begin(), out_text_.end(), '\n')) < count) {
      if (std::chrono::steady_clock::now() >= until || !ReadOutputs(20)) return false;
    }
    return true;
  }

  // Closes the terminal as a terminal window that is closed does: the
  // kernel hangs it up and sends the suite, its session's leader, a SIGHUP.
  void CloseTerminal() {
    close(terminal_);
    terminal_ = -1;
  }

  // The exit code once the program has ended, sending it `number` every few
  // milliseconds meanwhile; -1 at the deadline. Its outputs are read to their
  // end.
  int EndedWhileSent(int number) {
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        while (ReadOutputs(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      kill(pid_, number);
      ReadOutputs(2);
    }
    return -1;
  }

  const std::string& Out() const { return out_text_; }
  const std::string& Err() const { return err_text_; }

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

  // Reads what the pipes hold, waiting at most `milliseconds` for it; false
  // once both have ended.
  bool ReadOutputs(int milliseconds) {
    pollfd watched[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0) return false;
    if (poll(watched, 2, milliseconds) <= 0) return true;
    for (pollfd& one : watched) {
      if (one.revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(one.fd, buffer, sizeof buffer);
      int& fd = one.fd == out_ ? out_ : err_;
      if (n <= 0) {
        close(fd);
        fd = -1;
        continue;
      }
      (&fd == &out_ ? out_text_ : err_text_).append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  pid_t pid_ = -1;
  int terminal_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string out_text_;
  std::string err_text_;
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

// The terminal that the suite reads goes away: the kernel hangs it up, and
// the shell that ran the suite sends its own SIGHUP as it goes too, at a
// moment of the ending that nobody chooses (here: every few milliseconds,
// until the suite has ended). One hang-up is one ending: KILL, the last
// state, exit 129.
TEST(SuiteTerminal, ClosingTheTerminalEndsTheSuiteOnceThroughKill) {
  const std::vector<std::string> kills = {"RQ40:KILL",  "KVB40:KILL",   "BERKO:KILL", "WUPA:KILL",
                                          "ZEPT9:KILL", "PADRENO:KILL", "NUX:KILL"};
  TerminalSuite suite({"--json"}, Outputs::Pipes);
  ASSERT_TRUE(suite.WaitForOutLines(1)) << suite.Out() << suite.Err();
  suite.CloseTerminal();
  EXPECT_EQ(suite.EndedWhileSent(SIGHUP), 128 + SIGHUP) << suite.Err();
  EXPECT_EQ(suite.Err(), "");
  SuiteRun printed;
  printed.out = suite.Out();
  const std::vector<Json> states = printed.States();
  ASSERT_EQ(states.size(), 2u) << suite.Out();
  EXPECT_TRUE(states.back()["command"].is_null());
  EXPECT_EQ(CallsEndingWith(states.back(), ":KILL"), kills);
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
