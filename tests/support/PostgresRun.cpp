// tavrix-postgres COMMAND [ARGUMENT...]
//
// Runs COMMAND with a PostgreSQL server of its own (PostgresServer.h) for a
// program that cannot start one itself: a Windows test program under Wine,
// `tavrix-postgres wine-run LOADER PROGRAM`. The server is in COMMAND's
// environment (ODBCINI with its DSNs, and the TAVRIX_TEST_PG_ variables that
// a PostgresServer of the program takes); it stops when COMMAND has ended,
// and also when this program is ended in any way. SIGINT, SIGTERM and SIGHUP
// are passed on to COMMAND. The exit code is COMMAND's (128 + the signal for
// one that a signal ended).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "tests/support/PostgresServer.h"

extern char** environ;

namespace {

volatile sig_atomic_t command_pid = 0;

void PassOn(int signal) {
  if (command_pid > 0) ::kill(command_pid, signal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s COMMAND [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  try {
    tavrix::test::PostgresServer server;

    // The command's environment: this one's, with the server's in place of
    // any variable of the same name.
    std::vector<std::string> added = server.Environment();
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
      std::string entry = *variable;
      std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const auto& own : added) replaced = replaced || own.compare(0, name.size() + 1, name + "=") == 0;
      if (!replaced) variables.push_back(entry);
    }
    variables.insert(variables.end(), added.begin(), added.end());
    std::vector<char*> environment;
    for (auto& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    struct sigaction action {};
    action.sa_handler = PassOn;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);

    pid_t pid = ::fork();
    if (pid < 0) {
      std::perror("fork");
      return 1;
    }
    if (pid == 0) {
      ::execvpe(argv[1], argv + 1, environment.data());
      std::fprintf(stderr, "tavrix-postgres: cannot run %s: %s\n", argv[1], std::strerror(errno));
      ::_exit(127);
    }
    command_pid = pid;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) {
        std::perror("waitpid");
        return 1;
      }
    }
    command_pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tavrix-postgres: %s\n", error.what());
    return 1;
  }
}
