#pragma once
// A real PostgreSQL server for the tests, reached through ODBC on 127.0.0.1.
//
// On Linux a PostgresServer starts a server of its own: Debian's postgres, in
// a new folder under the build's tmp/ (tests/support/TestFolder.h), listening
// on 127.0.0.1 alone on a free port and on no Unix socket, and run as an
// unprivileged user when the test runs as root (PostgreSQL refuses to run as
// root): Debian's `postgres`, or `nobody` where there is none. The server
// stops and its folder goes when the object goes; it also stops when the
// thread that started it ends in any other way (a crash, a kill, a timeout),
// since the kernel signals it then: start a server on a thread that outlives
// it (a test's own thread does). A folder that such an end left behind is
// removed by the next server's start.
//
// A program that cannot start one (a Windows program under Wine) runs under
// `tavrix-postgres COMMAND...` (PostgresRun.cpp), which starts a server
// around the command and puts it in the command's environment; a
// PostgresServer made in a process that has one there is that server, on
// either system, and cannot stop it.
//
// Each server has one database and three roles, each with a password of its
// own: the administrator, the database's owner, who may change everything in
// it (the rights among it); a reader, who may only read the tables that the
// administrator makes (SELECT, granted by default privileges, and nothing
// else); and the server's superuser, for what a test looks at or does behind
// the suite's back (statistics, ending connections).
//
// ODBC: ConnectionString() names the driver ("Driver={PostgreSQL
// Unicode};Server=127.0.0.1;Port=...;Database=...;UID=...;PWD=..."), which
// unixODBC finds in the odbcinst.ini of the folder that ODBCSYSINI names; the
// test presets set ODBCSYSINI and ODBCINI to the build's odbc/ folder (see
// tests/support/CMakeLists.txt), so that no test reads or writes the
// machine's or the user's ODBC configuration, nor leaves the driver's logs
// in /tmp. Dsn() names a DSN of the server's own odbc.ini, which a process
// reaches when its ODBCINI names that file: Environment() says so for a
// process that a test starts, and tavrix-postgres for its command.
//
// Not thread-safe: one thread uses an object; its answers are fixed once it
// is made.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavrix::test {

struct PostgresRole {
  std::string name;
  std::string password;
};

class PostgresServer {
 public:
  // Starts a server (Linux), or takes the one of the environment. Throws
  // std::runtime_error, with the server's words, when none can be had.
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  int Port() const;
  const std::string& Database() const;
  const PostgresRole& Admin() const;   // owns the database: may change the rights
  const PostgresRole& Reader() const;  // may only read
  const PostgresRole& Superuser() const;

  // The ODBC connection string of a role, password and all.
  std::string ConnectionString(const PostgresRole& role) const;
  // "DSN=<role's name>": server, port, database, user and password are in
  // the server's odbc.ini.
  std::string Dsn(const PostgresRole& role) const;
  // NAME=VALUE pairs to add to the environment of a process that a test
  // starts: ODBCINI (the DSNs), and the server as a PostgresServer made in
  // that process takes it.
  std::vector<std::string> Environment() const;

#ifndef _WIN32
  // The server's folder: data/, server.log.
  const std::filesystem::path& Folder() const;
  // Everything the server logged: every statement it was given among it
  // (log_statement = all), each line "time [pid] user@database LOG: ...".
  std::string Log() const;
  // Runs SQL as the superuser in the server's database through psql and
  // returns what it printed (unaligned, tuples only); throws on an error.
  std::string Sql(const std::string& sql) const;
  // The server down (fast shutdown: open connections are ended) and up
  // again on the same port, with the same data; for the faults of a server
  // lost while a suite runs. Not for a server of the environment.
  void Stop();
  void Start();
  bool Running() const;
#endif

 private:
  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace tavrix::test
