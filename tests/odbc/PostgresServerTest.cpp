// The tests' PostgreSQL server itself: reachable on 127.0.0.1 alone, down
// and up again with its data, and never left running, whether its test ends
// or is killed.

#include "tests/support/PostgresServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using tavrix::test::PostgresServer;

bool Accepts(const char* address, int port) {
  int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, address, &to.sin_addr);
  bool accepted = ::connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  ::close(socket);
  return accepted;
}

// A process that has ended, or that is only a zombie nobody reaps.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  size_t state = line.rfind(')');
  return state != std::string::npos && state + 2 < line.size() && line[state + 2] == 'Z';
}

bool GoneWithin(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!Gone(pid)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

pid_t PostmasterOf(const fs::path& folder) {
  std::ifstream lock(folder / "data" / "postmaster.pid");
  pid_t pid = 0;
  lock >> pid;
  return pid;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PostgresServer, ListensOn127001AloneAndKeepsItsDataAcrossARestart) {
  PostgresServer server;
  EXPECT_TRUE(Accepts("127.0.0.1", server.Port()));
  // Every address of 127.0.0.0/8 reaches this machine; the server answers
  // on one of them only.
  EXPECT_FALSE(Accepts("127.0.0.2", server.Port()));
  EXPECT_EQ(server.Sql("SHOW unix_socket_directories"), "\n");
  EXPECT_EQ(server.Sql("SELECT current_setting('server_version_num')::int / 10000"), "15\n");

  server.Sql("CREATE TABLE kept (name TEXT); INSERT INTO kept VALUES ('ANA')");
  server.Stop();
  EXPECT_FALSE(server.Running());
  EXPECT_FALSE(Accepts("127.0.0.1", server.Port()));
  EXPECT_THROW(server.Sql("SELECT 1"), std::runtime_error);
  server.Start();
  EXPECT_EQ(server.Sql("SELECT name FROM kept"), "ANA\n");
  // The log holds the statements, each with the role that sent it.
  EXPECT_NE(server.Log().find("tavrix_super@tavrix LOG:  statement: SELECT name FROM kept"), std::string::npos);
}

TEST(PostgresServer, EndsWithItsObjectAndLeavesNoFolder) {
  fs::path folder;
  pid_t postmaster = 0;
  {
    PostgresServer server;
    folder = server.Folder();
    postmaster = PostmasterOf(folder);
    ASSERT_GT(postmaster, 0);
    EXPECT_TRUE(fs::is_directory(folder));
  }
  EXPECT_TRUE(Gone(postmaster));
  EXPECT_FALSE(fs::exists(folder));
}

// A test program killed outright (a timeout, a crash) runs no destructor:
// the kernel ends the server with it. tavrix-postgres, killed by its own
// command, stands for such a program.
TEST(PostgresServer, EndsWhenTheProcessThatStartedItIsKilled) {
  // The server, orphaned, becomes this process's child, to be reaped here
  // rather than left a zombie of a process that reaps none.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  tavrix::test::TestFolder temp("postgres-killed");
  const fs::path said = temp.Path() / "said";
  const std::string command = std::string(TAVRIX_POSTGRES_RUN) +
                              " /bin/sh -c 'echo \"$TAVRIX_TEST_PG_FOLDER $TAVRIX_TEST_PG_PORT\" >" + said.string() +
                              "; kill -KILL $PPID'";
  EXPECT_NE(std::system(command.c_str()), 0);
  std::ifstream in(said);
  std::string folder;
  int port = 0;
  in >> folder >> port;
  ASSERT_FALSE(folder.empty()) << ReadAll(said);
  const pid_t postmaster = PostmasterOf(folder);
  EXPECT_TRUE(postmaster == 0 || GoneWithin(postmaster, std::chrono::seconds(30)));
  if (postmaster > 0) ::waitpid(postmaster, nullptr, WNOHANG);
  EXPECT_FALSE(Accepts("127.0.0.1", port));
  // The folder stays behind until the next server's start clears it.
  { PostgresServer next; }
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
