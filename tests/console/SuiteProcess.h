#pragma once
// Runs the real tavrix-suite program, found beside the test program, with
// arguments and a script on its standard input, and collects what it prints.
// Every run has a deadline: a program that does not end in time is killed and
// the run says so.

#if !defined(_WIN32)
#include <sys/types.h>
#endif

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "display/console/Json.h"

namespace console::testing {

struct SuiteRun {
  int exit_code = -1;  // -1 when killed at the deadline or by a signal
  bool timed_out = false;
  std::string out;
  std::string err;
  std::vector<std::string> Lines() const;
  // Every line of standard output parsed as JSON; a line that is not JSON
  // fails the calling test.
  std::vector<Json> States() const;
};

std::string SuitePath();

// How the program starts besides its arguments. It sees the test's
// environment without DISPLAY and WAYLAND_DISPLAY, then `environment`:
// "NAME=VALUE" sets a variable, "NAME" removes it. With a `shell` command
// line, bash runs that line with the program as "$0" and the arguments as
// "$@", as a person's shell would start it (`exec "$0" "$@" --profile <(...)`;
// not on Windows). On Windows, where the desktop is the default, arguments
// that choose no mode, name no profile and start no subcommand get --console.
struct SuiteStart {
  std::vector<std::string> environment;
  std::string shell;
};

SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input,
                  std::chrono::milliseconds deadline = std::chrono::seconds(60));
SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input, const SuiteStart& start,
                  std::chrono::milliseconds deadline = std::chrono::seconds(60));

#if defined(_WIN32)
// Windows: the copy of the suite at `program` in place of the one beside the
// test, started in the current folder `folder` when one is named. With a
// `console_event` (CTRL_C_EVENT, CTRL_BREAK_EVENT), the program shares the
// test's console, its standard input stays open, and the event is sent once
// the program has printed its first line.
struct SuiteCopy {
  std::string program;
  std::string folder;
  int console_event = -1;
};
SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input, const SuiteStart& start,
                  const SuiteCopy& copy, std::chrono::milliseconds deadline = std::chrono::seconds(60));
#endif

// RunSuite with --json and the script; one state for the start, one for each
// command line and one for the end.
SuiteRun RunJson(std::vector<std::string> arguments, const std::string& script);

#if !defined(_WIN32)
// The program running while a test talks to it: input sent a piece at a
// time, output awaited, signals sent, its output closed early. Standard
// output is a pipe, or the file `output` when one is named ("/dev/full").
// A suite still running when the object goes is killed.
class LiveSuite {
 public:
  explicit LiveSuite(const std::vector<std::string>& arguments, const std::string& output = "",
                     const SuiteStart& start = {});
  ~LiveSuite();
  LiveSuite(const LiveSuite&) = delete;
  LiveSuite& operator=(const LiveSuite&) = delete;

  pid_t Pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // Queues `text` for standard input; it is written while the test waits.
  void Send(const std::string& text) { input_ += text; }
  // Waits until standard output holds `text`; false when the deadline
  // passed or the output ended first.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds deadline = std::chrono::seconds(60));
  // Waits until standard output holds `count` whole lines.
  bool WaitForLines(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(60));
  // Stops reading standard output and closes the pipe, so that the
  // program's next write fails.
  void CloseOutput();
  // Closes standard input at once, dropping what is still queued.
  void CloseInput();
  void Signal(int number);
  // Writes what is queued, closes standard input (unless kept open, so that
  // only what the test did ends the program), reads until the program ends
  // and collects what it printed.
  enum class Input { Close, KeepOpen };
  SuiteRun Finish(std::chrono::milliseconds deadline = std::chrono::seconds(60), Input input = Input::Close);
  const std::string& Out() const { return out_; }

 private:
  // Writes queued input and reads the outputs until `done` or the outputs
  // end; false at the deadline.
  bool Pump(const std::function<bool()>& done, std::chrono::steady_clock::time_point until);

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_out_ = -1;
  int from_err_ = -1;
  bool input_closed_ = false;
  std::string input_;
  std::string out_;
  std::string err_;
};

#endif

}  // namespace console::testing
