/*
 * Starts the suite as a child process, feeds its standard input, collects its two output streams
 * and turns its end into an exit code. A one-shot run constructs a LiveSuite, sends the input and
 * finishes; a live test puts waits and signals between those steps. Waiting and finishing both go
 * through Pump, one poll loop that moves bytes between the pipes and the queued input and
 * collected output. Finish reaps the child and clears its pid, which tells the destructor and
 * Signal that no process is left.
 */
#include "SuiteProcess.h"

#include <gtest/gtest.h>

#include <sstream>

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;
#endif

namespace console::testing {

std::vector<std::string> SuiteRun::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line that does not parse fails the test but is skipped, so the result can be shorter than
// Lines().
std::vector<Json> SuiteRun::States() const {
  std::vector<Json> states;
  for (const std::string& line : Lines()) {
    try {
      states.push_back(Json::parse(line));
    } catch (const std::exception& error) {
      ADD_FAILURE() << "not a JSON line: " << line.substr(0, 200) << "\n" << error.what();
    }
  }
  return states;
}

SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input,
                  std::chrono::milliseconds deadline) {
  return RunSuite(arguments, input, SuiteStart{}, deadline);
}

SuiteRun RunJson(std::vector<std::string> arguments, const std::string& script) {
  arguments.insert(arguments.begin(), "--json");
  return RunSuite(arguments, script);
}

// Windows starts the program in SuiteProcessWindows.cpp.
#if !defined(_WIN32)

namespace {

// The -1 marks a descriptor as closed, so a second call does nothing and cannot close a number the
// system has since reused.
void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::string SuitePath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrix-suite").string();
}

LiveSuite::LiveSuite(const std::vector<std::string>& arguments, const std::string& output, const SuiteStart& start) {
  // The output pipe exists only when no output file is named; otherwise its ends stay -1 and the
  // loops pass over them.
  int in_pipe[2], out_pipe[2] = {-1, -1}, err_pipe[2];
  // Close-on-exec leaves the child only the copies made by dup2. If it inherited the write end of
  // its own input, it would never see that input end.
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0 ||
      (output.empty() && pipe2(out_pipe, O_CLOEXEC) != 0)) {
    ADD_FAILURE() << "pipe failed";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
  if (output.empty()) {
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0644);
  }
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  const std::string path = start.shell.empty() ? SuitePath() : "/bin/bash";
  std::vector<std::string> words{path};
  // Bash takes the word after the script as $0 and the rest as "$@": `exec "$0" "$@" <&-` with
  // --json runs the suite with --json and no input. With exec, the suite keeps the pid that
  // signals go to.
  if (!start.shell.empty()) words.insert(words.end(), {"-c", start.shell, SuitePath()});
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The suite runs as on a machine without a graphical display, whatever the
  // test's own environment has, so that its default is the console; then
  // the test's own changes.
  const auto name_of = [](std::string_view variable) { return variable.substr(0, variable.find('=')); };
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view name = name_of(*variable);
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY") continue;
    bool changed = false;
    // A change "NAME=value" replaces the inherited variable; a bare "NAME" only removes it, as the
    // loop below adds nothing without '='.
    for (const std::string& change : start.environment) changed = changed || name_of(change) == name;
    if (!changed) variables.emplace_back(*variable);
  }
  for (const std::string& change : start.environment) {
    if (change.find('=') != std::string::npos) variables.push_back(change);
  }
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  // The suite gets the signals as a shell would hand them on, whatever the
  // test's own thread blocks or ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, ending;
  sigemptyset(&none);
  sigemptyset(&ending);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&ending, number);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Ignored signals stay ignored across exec, and an earlier LiveSuite has left SIGPIPE ignored in
  // this process.
  posix_spawnattr_setsigdefault(&attributes, &ending);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const int spawned = posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv.data(), environment.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in_pipe[0]);
  ::close(err_pipe[1]);
  // The test must not keep the child's write ends: while one is open, reading never reports the
  // end of the output.
  if (out_pipe[1] >= 0) ::close(out_pipe[1]);
  to_child_ = in_pipe[1];
  from_out_ = out_pipe[0];
  from_err_ = err_pipe[0];
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(spawned);
    pid_ = -1;
    Close(to_child_);
    Close(from_out_);
    Close(from_err_);
    return;
  }
  // A blocking write could deadlock: the test stuck on a full input pipe, the suite on an output
  // pipe nobody empties.
  fcntl(to_child_, F_SETFL, O_NONBLOCK);
  // The test's writes into a program that stopped reading fail instead of
  // ending the test.
  signal(SIGPIPE, SIG_IGN);
}

LiveSuite::~LiveSuite() {
  Close(to_child_);
  Close(from_out_);
  Close(from_err_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Returns true when `done` holds or both outputs have ended, false at the deadline or when poll
// fails. Callers that need the condition itself must check it again.
bool LiveSuite::Pump(const std::function<bool()>& done, std::chrono::steady_clock::time_point until) {
  std::size_t written = 0;
  while (!done()) {
    if (!input_closed_ && written == input_.size()) {
      input_.clear();
      written = 0;
    }
    if (from_out_ < 0 && from_err_ < 0) {
      input_.clear();
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[3];
    int count = 0;
    // An idle input pipe is left out, since it would be ready at once and make the loop spin.
    const bool writing = to_child_ >= 0 && written < input_.size();
    if (writing) fds[count++] = {to_child_, POLLOUT, 0};
    if (from_out_ >= 0) fds[count++] = {from_out_, POLLIN, 0};
    if (from_err_ >= 0) fds[count++] = {from_err_, POLLIN, 0};
    if (poll(fds, count, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (int i = 0; i < count; ++i) {
      // A hang-up or error also gets through here; the read or write below then reports it, after
      // any output still in the pipe.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == to_child_) {
        const ssize_t n = ::write(to_child_, input_.data() + written, input_.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (n < 0 && errno != EAGAIN) written = input_.size();  // the program stopped reading
      } else {
        char buffer[65536];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        std::string& into = fds[i].fd == from_out_ ? out_ : err_;
        if (n > 0) {
          into.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EAGAIN) {
          Close(fds[i].fd == from_out_ ? from_out_ : from_err_);
        }
      }
    }
    // Closing only after the last queued byte lets the suite read all its input before the end.
    if (input_closed_ && written == input_.size()) Close(to_child_);
  }
  // What was written is gone from the queue; the rest waits for later.
  input_.erase(0, written);
  return true;
}

bool LiveSuite::WaitForOutput(const std::string& text, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  Pump([&] { return out_.find(text) != std::string::npos; }, until);
  return out_.find(text) != std::string::npos;
}

// Counts newlines since the start, not since the last call; an unfinished line does not count, so
// "a\nb" is one.
bool LiveSuite::WaitForLines(std::size_t count, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  const auto enough = [&] { return static_cast<std::size_t>(std::count(out_.begin(), out_.end(), '\n')) >= count; };
  Pump(enough, until);
  return enough();
}

void LiveSuite::CloseOutput() { Close(from_out_); }

// Takes effect at once and drops queued input, whereas Finish sends the queue before it closes.
void LiveSuite::CloseInput() {
  input_.clear();
  input_closed_ = true;
  Close(to_child_);
}

void LiveSuite::Signal(int number) {
  if (pid_ > 0) kill(pid_, number);
}

SuiteRun LiveSuite::Finish(std::chrono::milliseconds deadline, Input input) {
  SuiteRun run;
  const auto until = std::chrono::steady_clock::now() + deadline;
  input_closed_ = input == Input::Close;
  // With nothing queued, the close must come before the loop: a suite waiting for input prints
  // nothing, and poll would sleep until the deadline.
  if (input_closed_ && input_.empty()) Close(to_child_);
  // The condition is never met, so this reads until both outputs end or time runs out.
  run.timed_out = !Pump([] { return false; }, until);
  Close(to_child_);
  Close(from_out_);
  Close(from_err_);
  run.out = out_;
  run.err = err_;
  if (pid_ <= 0) return run;
  int status = 0;
  if (!run.timed_out) {
    // The program may close its output and still not end: wait for its end
    // with what is left of the deadline.
    const int process = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (process >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd end{process, POLLIN, 0};
      // The descriptor becomes readable when the process ends. A negative timeout would wait
      // forever, so time already used up counts as 0, a single check.
      if (poll(&end, 1, static_cast<int>(std::max<long long>(left.count(), 0))) == 0) run.timed_out = true;
      ::close(process);
    }
  }
  if (run.timed_out) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    ADD_FAILURE() << "tavrix-suite did not end within " << deadline.count() << " ms; it printed:\n"
                  << run.out.substr(0, 2000) << "\n"
                  << run.err.substr(0, 2000);
    return run;
  }
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // Death by the signal itself gives -1, so a test can tell it from a suite that handled SIGTERM
  // and exited with 128 + 15 = 143.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input, const SuiteStart& start,
                  std::chrono::milliseconds deadline) {
  LiveSuite suite(arguments, "", start);
  if (!suite.Started()) return SuiteRun{};
  suite.Send(input);
  return suite.Finish(deadline);
}

#endif

}  // namespace console::testing
