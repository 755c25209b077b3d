#include "SuiteProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace console::testing {
namespace {

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::vector<std::string> SuiteRun::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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

std::string SuitePath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrix-suite").string();
}

SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input,
                  std::chrono::milliseconds deadline) {
  return RunSuite(arguments, input, SuiteStart{}, deadline);
}

SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input, const SuiteStart& start,
                  std::chrono::milliseconds deadline) {
  SuiteRun run;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  const std::string path = start.shell.empty() ? SuitePath() : "/bin/bash";
  std::vector<std::string> words{path};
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
    for (const std::string& change : start.environment) changed = changed || name_of(change) == name;
    if (!changed) variables.emplace_back(*variable);
  }
  for (const std::string& change : start.environment) {
    if (change.find('=') != std::string::npos) variables.push_back(change);
  }
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  int to_child = in_pipe[1], from_out = out_pipe[0], from_err = err_pipe[0];
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(spawned);
    Close(to_child);
    Close(from_out);
    Close(from_err);
    return run;
  }
  fcntl(to_child, F_SETFL, O_NONBLOCK);
  signal(SIGPIPE, SIG_IGN);

  const auto until = std::chrono::steady_clock::now() + deadline;
  std::size_t written = 0;
  if (input.empty()) Close(to_child);
  while (from_out >= 0 || from_err >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      break;
    }
    pollfd fds[3];
    int count = 0;
    if (to_child >= 0) fds[count++] = {to_child, POLLOUT, 0};
    if (from_out >= 0) fds[count++] = {from_out, POLLIN, 0};
    if (from_err >= 0) fds[count++] = {from_err, POLLIN, 0};
    if (poll(fds, count, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == to_child) {
        const ssize_t n = ::write(to_child, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (n < 0 && errno != EAGAIN) written = input.size();  // the program stopped reading
        if (written == input.size()) Close(to_child);
      } else {
        char buffer[65536];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        std::string& into = fds[i].fd == from_out ? run.out : run.err;
        if (n > 0) {
          into.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EAGAIN) {
          Close(fds[i].fd == from_out ? from_out : from_err);
        }
      }
    }
  }
  Close(to_child);
  Close(from_out);
  Close(from_err);
  int status = 0;
  if (!run.timed_out) {
    // The program may close its output and still not end: wait for its end
    // with what is left of the deadline.
    const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (process >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd end{process, POLLIN, 0};
      if (poll(&end, 1, static_cast<int>(std::max<long long>(left.count(), 0))) == 0) run.timed_out = true;
      ::close(process);
    }
  }
  if (run.timed_out) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "tavrix-suite did not end within " << deadline.count() << " ms; it printed:\n"
                  << run.out.substr(0, 2000) << "\n"
                  << run.err.substr(0, 2000);
    return run;
  }
  waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

SuiteRun RunJson(std::vector<std::string> arguments, const std::string& script) {
  arguments.insert(arguments.begin(), "--json");
  return RunSuite(arguments, script);
}

}  // namespace console::testing
