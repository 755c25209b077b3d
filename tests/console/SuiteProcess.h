#pragma once
// Runs the real tavrix-suite program, found beside the test program, with
// arguments and a script on its standard input, and collects what it prints.
// Every run has a deadline: a program that does not end in time is killed and
// the run says so.

#include <chrono>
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
// "$@", as a person's shell would start it (`exec "$0" "$@" --profile <(...)`).
struct SuiteStart {
  std::vector<std::string> environment;
  std::string shell;
};

SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input,
                  std::chrono::milliseconds deadline = std::chrono::seconds(60));
SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input, const SuiteStart& start,
                  std::chrono::milliseconds deadline = std::chrono::seconds(60));

// RunSuite with --json and the script; one state for the start, one for each
// command line and one for the end.
SuiteRun RunJson(std::vector<std::string> arguments, const std::string& script);

}  // namespace console::testing
