#include "tests/support/PostgresServer.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TestFolder.h"
#endif

namespace tavrix::test {

namespace fs = std::filesystem;

namespace {

// What a server puts in the environment of a process (tavrix-postgres for
// its command, Environment() for a test's own), and a PostgresServer of that
// process takes.
constexpr const char* kPortVariable = "TAVRIX_TEST_PG_PORT";
constexpr const char* kDatabaseVariable = "TAVRIX_TEST_PG_DATABASE";
constexpr const char* kAdminVariable = "TAVRIX_TEST_PG_ADMIN";
constexpr const char* kReaderVariable = "TAVRIX_TEST_PG_READER";
constexpr const char* kSuperuserVariable = "TAVRIX_TEST_PG_SUPERUSER";
constexpr const char* kFolderVariable = "TAVRIX_TEST_PG_FOLDER";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "name:password" in one variable; neither has a colon.
PostgresRole RoleOf(const std::string& value) {
  size_t colon = value.find(':');
  if (colon == std::string::npos) throw std::runtime_error("a role of the environment's server is malformed");
  return {value.substr(0, colon), value.substr(colon + 1)};
}

}  // namespace

struct PostgresServer::Private {
  bool attached = false;  // the environment's server, not ours to stop
  int port = 0;
  std::string database = "tavrix";
  PostgresRole admin{"tavrix_admin", ""};
  PostgresRole reader{"tavrix_reader", ""};
  PostgresRole superuser{"tavrix_super", ""};
  fs::path folder;
  fs::path dsn_file;
#ifndef _WIN32
  fs::path programs;  // Debian's bin/ of the newest PostgreSQL installed
  uid_t uid = 0;
  gid_t gid = 0;
  bool switch_user = false;
  pid_t postmaster = -1;

  void Create();
  void Launch();
  void RunSetup();
  void WriteDsnFile();
#endif
};

#ifndef _WIN32

namespace {

using Clock = std::chrono::steady_clock;

std::string RandomPassword() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, sizeof(kLetters) - 2);
  std::string password;
  for (int i = 0; i < 24; ++i) password += kLetters[pick(random)];
  return password;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

// A process that runs: one that has ended but is not yet reaped is not.
bool Alive(pid_t pid) {
  if (pid <= 0) return false;
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  size_t name_end = stat.rfind(')');
  return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] != 'Z';
}

// The newest of Debian's postgresql-N packages installed.
fs::path ServerPrograms() {
  fs::path best;
  int best_version = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    int version = std::stoi(name);
    if (version > best_version && fs::exists(entry.path() / "bin" / "postgres")) {
      best_version = version;
      best = entry.path() / "bin";
    }
  }
  if (best.empty()) throw std::runtime_error("PostgreSQL's server is not installed (Debian's postgresql)");
  return best;
}

// A port of 127.0.0.1 that nobody holds at the moment of asking; another
// process may take it before the server does, which Launch() answers with
// another port.
int FreePort() {
  int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) throw std::system_error(errno, std::generic_category(), "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    int error = errno;
    ::close(socket);
    throw std::system_error(error, std::generic_category(), "bind");
  }
  ::close(socket);
  return ntohs(address.sin_port);
}

struct Account {
  uid_t uid;
  gid_t gid;
  bool switch_user;
};

// The server's programs are run as the test's own user, or, when that is
// root, as an unprivileged one: PostgreSQL refuses root.
Account ServerAccount() {
  if (::geteuid() != 0) return {::geteuid(), ::getegid(), false};
  for (const char* name : {"postgres", "nobody"}) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
      return {found->pw_uid, found->pw_gid, true};
    }
  }
  throw std::runtime_error("running as root with no user (postgres, nobody) to run PostgreSQL as");
}

enum class Role { Client, Server };

// Starts `argv` with exactly `env`, standard output (and error, unless
// `error_fd` says otherwise) into `output_fd`, in `directory`. A server runs
// in a session of its own, as `account`, and is sent SIGQUIT (PostgreSQL's
// immediate shutdown) by the kernel when the thread that started it ends.
// Between fork and exec the child only makes system calls.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const Account& account,
            int output_fd, int error_fd, const fs::path& directory, Role role) {
  std::vector<char*> arguments;
  for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  std::vector<char*> environment;
  for (const auto& variable : env) environment.push_back(const_cast<char*>(variable.c_str()));
  environment.push_back(nullptr);
  const std::string folder = directory.string();
  int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (input < 0) throw std::system_error(errno, std::generic_category(), "/dev/null");
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    int error = errno;
    ::close(input);
    throw std::system_error(error, std::generic_category(), "fork");
  }
  if (pid == 0) {
    if (role == Role::Server) ::setsid();
    ::dup2(input, 0);
    ::dup2(output_fd, 1);
    ::dup2(error_fd >= 0 ? error_fd : output_fd, 2);
    // Nothing else of the test process's (ctest's pipes among it) stays
    // open in a server that may outlive a test that failed.
    ::close_range(3, ~0U, 0);
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (account.switch_user &&
        (::setgroups(0, nullptr) != 0 || ::setgid(account.gid) != 0 || ::setuid(account.uid) != 0)) {
      ::_exit(126);
    }
    // After the change of user, which clears it.
    if (role == Role::Server) {
      ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
      if (::getppid() != parent) ::_exit(0);
    }
    ::execve(arguments[0], arguments.data(), environment.data());
    ::_exit(127);
  }
  ::close(input);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs a client program to its end; its standard output is returned, its
// standard error goes to `errors`.
int RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env, const Account& account,
             const fs::path& directory, const fs::path& errors, std::string& output) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  int error_fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_t pid = -1;
  try {
    pid = Spawn(argv, env, account, pipe_fds[1], error_fd, directory, Role::Client);
  } catch (...) {
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    if (error_fd >= 0) ::close(error_fd);
    throw;
  }
  ::close(pipe_fds[1]);
  if (error_fd >= 0) ::close(error_fd);
  output.clear();
  char buffer[4096];
  for (;;) {
    ssize_t count = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (count > 0) {
      output.append(buffer, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipe_fds[0]);
  return Wait(pid);
}

std::vector<std::string> ClientEnvironment(const std::string& password) {
  return {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8", "PGPASSWORD=" + password, "PGCONNECT_TIMEOUT=10"};
}

// The folders that servers of ended test processes left behind: the owner
// is gone, and so is the server that its data's lock names. A pid read from
// a file is only ever asked about, never signalled.
void RemoveLeftFolders(const fs::path& root) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root, error)) {
    if (entry.path().filename().string().rfind("pg-", 0) != 0) continue;
    pid_t owner = std::atoi(ReadFile(entry.path() / "owner").c_str());
    pid_t server = std::atoi(ReadFile(entry.path() / "data" / "postmaster.pid").c_str());
    if (Alive(owner) || Alive(server)) continue;
    fs::remove_all(entry.path(), error);
  }
}

}  // namespace

void PostgresServer::Private::Create() {
  programs = ServerPrograms();
  Account account = ServerAccount();
  uid = account.uid;
  gid = account.gid;
  switch_user = account.switch_user;

  const fs::path root = BuildTempRoot() / "postgres";
  fs::create_directories(root);
  RemoveLeftFolders(root);
  // The folder is made under another name and shows as pg-... only once it
  // names its owner, so that another test's RemoveLeftFolders never takes it
  // for one left behind; a rename never lands on a folder that holds a file.
  std::random_device random;
  const fs::path staging = root / (".new-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  // The last server of another test removes the common folder as it goes:
  // made again for this one when it went just now.
  for (int attempt = 0;; ++attempt) {
    std::error_code made;
    fs::create_directories(root, made);
    if (fs::create_directory(staging, made) || attempt == 10) break;
  }
  if (!fs::is_directory(staging)) throw std::runtime_error("cannot make the folder " + staging.string());
  WriteFile(staging / "owner", std::to_string(::getpid()) + "\n");
  if (switch_user && ::chown(staging.c_str(), uid, gid) != 0) {
    throw std::system_error(errno, std::generic_category(), "chown " + staging.string());
  }
  for (int attempt = 0; folder.empty(); ++attempt) {
    if (attempt == 100) throw std::runtime_error("no new folder could be made in " + root.string());
    fs::path candidate = root / ("pg-" + std::to_string(random()));
    if (::rename(staging.c_str(), candidate.c_str()) == 0) folder = candidate;
  }
  dsn_file = folder / "odbc.ini";

  admin.password = RandomPassword();
  reader.password = RandomPassword();
  superuser.password = RandomPassword();

  // The superuser's password reaches initdb in a file that only the
  // server's user reads, gone once read.
  const fs::path password_file = folder / "superuser-password";
  WriteFile(password_file, superuser.password + "\n");
  if (switch_user && ::chown(password_file.c_str(), uid, gid) != 0) {
    throw std::system_error(errno, std::generic_category(), "chown " + password_file.string());
  }
  std::string output;
  int status = RunToEnd({(programs / "initdb").string(), "-D", (folder / "data").string(), "-U", superuser.name,
                         "--pwfile=" + password_file.string(), "--auth=scram-sha-256", "-E", "UTF8", "--locale=C.UTF-8",
                         "--no-sync", "--no-instructions"},
                        {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"}, account, folder, folder / "initdb.log", output);
  fs::remove(password_file);
  if (status != 0) {
    // The server's user must reach the folder: every folder above the build
    // must let others through.
    throw std::runtime_error("initdb failed, as user " + std::to_string(uid) + " in " + folder.string() + ": " +
                             output + ReadFile(folder / "initdb.log"));
  }

  port = FreePort();
  Launch();
  RunSetup();
  WriteDsnFile();
}

// Starts the postmaster on `port`, and waits until it takes connections; a
// port taken in the meantime by someone else is traded for another, unless
// the server is started again (the port is part of what tests hold).
void PostgresServer::Private::Launch() {
  const fs::path log = folder / "server.log";
  const bool first_start = !fs::exists(log);
  for (int attempt = 0;; ++attempt) {
    const std::uintmax_t log_start = fs::exists(log) ? fs::file_size(log) : 0;
    int log_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log_fd < 0) throw std::system_error(errno, std::generic_category(), log.string());
    // No Unix socket, no shared memory files outside the data folder; a
    // test server's data need not survive a power cut. Every statement is
    // logged, with its role and database, for the tests that count them.
    std::vector<std::string> argv = {(programs / "postgres").string(), "-D", (folder / "data").string()};
    for (std::string setting :
         {"listen_addresses=127.0.0.1", "unix_socket_directories=", "dynamic_shared_memory_type=mmap", "fsync=off",
          "synchronous_commit=off", "full_page_writes=off", "shared_buffers=16MB", "log_statement=all",
          "log_line_prefix=%m [%p] %u@%d "}) {
      argv.insert(argv.end(), {"-c", setting});
    }
    argv.insert(argv.end(), {"-c", "port=" + std::to_string(port)});
    try {
      postmaster = Spawn(argv, {"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"}, {uid, gid, switch_user}, log_fd, -1, folder,
                         Role::Server);
    } catch (...) {
      ::close(log_fd);
      throw;
    }
    ::close(log_fd);

    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
      int status = 0;
      if (::waitpid(postmaster, &status, WNOHANG) == postmaster) {
        postmaster = -1;
        std::string said = ReadFile(log).substr(log_start);
        bool port_taken = said.find("could not bind") != std::string::npos ||
                          said.find("Address already in use") != std::string::npos;
        if (port_taken && first_start && attempt < 20) {
          port = FreePort();
          break;
        }
        throw std::runtime_error("PostgreSQL did not start:\n" + said);
      }
      // The postmaster writes "ready" as the last line of its lock file once
      // it takes connections.
      std::string lock = ReadFile(folder / "data" / "postmaster.pid");
      if (lock.find("\nready") != std::string::npos) return;
      if (Clock::now() > deadline) {
        ::kill(postmaster, SIGQUIT);
        Wait(postmaster);
        postmaster = -1;
        throw std::runtime_error("PostgreSQL took no connections within 60 s:\n" + ReadFile(log).substr(log_start));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

// The two roles and their database. The reader may connect and read the
// tables that the administrator makes, and nothing else: PostgreSQL 15 lets
// no role but the schema's owner make tables in public.
void PostgresServer::Private::RunSetup() {
  std::ostringstream script;
  script << "CREATE ROLE " << admin.name << " LOGIN PASSWORD '" << admin.password << "';\n"
         << "CREATE ROLE " << reader.name << " LOGIN PASSWORD '" << reader.password << "';\n"
         << "CREATE DATABASE " << database << " OWNER " << admin.name << " ENCODING 'UTF8';\n"
         << "REVOKE ALL ON DATABASE " << database << " FROM PUBLIC;\n"
         << "GRANT CONNECT ON DATABASE " << database << " TO " << reader.name << ";\n"
         << "\\connect " << database << "\n"
         << "ALTER SCHEMA public OWNER TO " << admin.name << ";\n"
         << "REVOKE ALL ON SCHEMA public FROM PUBLIC;\n"
         << "GRANT USAGE ON SCHEMA public TO " << reader.name << ";\n"
         << "ALTER DEFAULT PRIVILEGES FOR ROLE " << admin.name << " IN SCHEMA public GRANT SELECT ON TABLES TO "
         << reader.name << ";\n";
  const fs::path script_file = folder / "setup.sql";
  WriteFile(script_file, script.str());
  std::string output;
  int status = RunToEnd({(programs / "psql").string(), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p",
                         std::to_string(port), "-U", superuser.name, "-d", "postgres", "-f", script_file.string()},
                        ClientEnvironment(superuser.password), {::geteuid(), ::getegid(), false}, folder,
                        folder / "psql.err", output);
  fs::remove(script_file);
  if (status != 0) throw std::runtime_error("the test server's roles were not made: " + ReadFile(folder / "psql.err"));
}

void PostgresServer::Private::WriteDsnFile() {
  std::string text;
  for (const PostgresRole* role : {&admin, &reader, &superuser}) {
    text += "[" + role->name + "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" + std::to_string(port) +
            "\nDatabase=" + database + "\nUsername=" + role->name + "\nPassword=" + role->password + "\n\n";
  }
  WriteFile(dsn_file, text);
}

#endif  // !_WIN32

PostgresServer::PostgresServer() : private_(std::make_unique<Private>()) {
  Private& p = *private_;
  if (!Variable(kPortVariable).empty()) {
    p.attached = true;
    p.port = std::atoi(Variable(kPortVariable).c_str());
    p.database = Variable(kDatabaseVariable);
    p.admin = RoleOf(Variable(kAdminVariable));
    p.reader = RoleOf(Variable(kReaderVariable));
    p.superuser = RoleOf(Variable(kSuperuserVariable));
    p.folder = Variable(kFolderVariable);
    p.dsn_file = Variable("ODBCINI");
    return;
  }
#ifdef _WIN32
  throw std::runtime_error(
      "no PostgreSQL server in the environment: a Windows program runs under tavrix-postgres (tests/support)");
#else
  try {
    p.Create();
  } catch (...) {
    if (p.postmaster > 0) {
      ::kill(p.postmaster, SIGQUIT);
      Wait(p.postmaster);
    }
    if (!p.folder.empty()) {
      std::error_code ignored;
      fs::remove_all(p.folder, ignored);
      fs::remove(p.folder.parent_path(), ignored);
    }
    throw;
  }
#endif
}

PostgresServer::~PostgresServer() {
#ifndef _WIN32
  if (private_->attached) return;
  if (Running()) Stop();
  std::error_code ignored;
  fs::remove_all(private_->folder, ignored);
  // The folder of every server goes with the last one (it is not empty
  // while another server of another test runs, and then stays).
  fs::remove(private_->folder.parent_path(), ignored);
#endif
}

int PostgresServer::Port() const { return private_->port; }
const std::string& PostgresServer::Database() const { return private_->database; }
const PostgresRole& PostgresServer::Admin() const { return private_->admin; }
const PostgresRole& PostgresServer::Reader() const { return private_->reader; }
const PostgresRole& PostgresServer::Superuser() const { return private_->superuser; }

std::string PostgresServer::ConnectionString(const PostgresRole& role) const {
  return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(private_->port) +
         ";Database=" + private_->database + ";UID=" + role.name + ";PWD=" + role.password;
}

std::string PostgresServer::Dsn(const PostgresRole& role) const { return "DSN=" + role.name; }

std::vector<std::string> PostgresServer::Environment() const {
  const Private& p = *private_;
  return {std::string("ODBCINI=") + p.dsn_file.string(),
          std::string(kPortVariable) + "=" + std::to_string(p.port),
          std::string(kDatabaseVariable) + "=" + p.database,
          std::string(kAdminVariable) + "=" + p.admin.name + ":" + p.admin.password,
          std::string(kReaderVariable) + "=" + p.reader.name + ":" + p.reader.password,
          std::string(kSuperuserVariable) + "=" + p.superuser.name + ":" + p.superuser.password,
          std::string(kFolderVariable) + "=" + p.folder.string()};
}

#ifndef _WIN32

const fs::path& PostgresServer::Folder() const { return private_->folder; }

std::string PostgresServer::Log() const { return ReadFile(private_->folder / "server.log"); }

std::string PostgresServer::Sql(const std::string& sql) const {
  const Private& p = *private_;
  std::string output;
  const fs::path errors = BuildTempRoot() / ("psql-" + std::to_string(::getpid()) + ".err");
  int status = RunToEnd(
      {(ServerPrograms() / "psql").string(), "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p",
       std::to_string(p.port), "-U", p.superuser.name, "-d", p.database, "-c", sql},
      ClientEnvironment(p.superuser.password), {::geteuid(), ::getegid(), false}, BuildTempRoot(), errors, output);
  std::string said = ReadFile(errors);
  fs::remove(errors);
  if (status != 0) throw std::runtime_error("psql: " + sql + ": " + said);
  return output;
}

void PostgresServer::Stop() {
  Private& p = *private_;
  if (p.attached) throw std::logic_error("the environment's server is not the test's to stop");
  if (p.postmaster <= 0) return;
  // Fast shutdown, then immediate, then the end: a server never outlives
  // its test.
  for (auto [signal, seconds] : {std::pair{SIGINT, 30}, std::pair{SIGQUIT, 10}, std::pair{SIGKILL, 10}}) {
    ::kill(p.postmaster, signal);
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      int status = 0;
      if (::waitpid(p.postmaster, &status, WNOHANG) == p.postmaster) {
        p.postmaster = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  Wait(p.postmaster);
  p.postmaster = -1;
}

void PostgresServer::Start() {
  Private& p = *private_;
  if (p.attached) throw std::logic_error("the environment's server is not the test's to start");
  if (p.postmaster > 0) return;
  p.Launch();
}

bool PostgresServer::Running() const { return private_->attached || private_->postmaster > 0; }

#endif  // !_WIN32

}  // namespace tavrix::test
