// The security store on a database server, what only a server does: the
// statements a tree costs it, the role that may only read, a server that
// cannot be reached or does not answer, a database whose tables are not
// ours, and never a password in what it says.

#include <gtest/gtest.h>

#if TAVRIX_STORE_SERVER

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "StoreBackends.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityStore.h"
#include "siblings/kvb40/ServerStore.h"
#include "siblings/rq40/Rq40.h"
#include "tests/support/PostgresServer.h"

#if !defined(_WIN32)
#include <dirent.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#endif

namespace storetest {
namespace {

using kvb40::Grantee;
using kvb40::Making;
using kvb40::SecurityWriter;
using tavrix::test::PostgresServer;
using namespace std::chrono_literals;

constexpr const char* kApplication = "NOMINA      ";

class ServerStoreTest : public ::testing::Test {
 protected:
  void TearDown() override {
    kvb40::Configure({});
    rq40::KVB.USUARIO = "";
    rq40::KVB.GRUPO = "";
  }
  kvb40::StoreLocator As(const tavrix::test::PostgresRole& role) {
    return Locator("odbc:" + server_.ConnectionString(role));
  }
  std::shared_ptr<kvb40::SecurityStore> Open(const kvb40::StoreLocator& locator, Making making = Making::No) {
    std::string error;
    auto store = kvb40::OpenSecurityStore(locator, making, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  // The administrator's store, with Ana of ADM granted every procedure.
  std::shared_ptr<kvb40::SecurityStore> Made() {
    auto store = Open(As(server_.Admin()), Making::Yes);
    EXPECT_EQ(store->Write([](SecurityWriter& w) {
      w.AddUser("ANA", "ADM");
      w.Grant("NOMINA", Grantee::Group, "ADM", "*");
      w.SetReadRights("NOMINA", "TavRIX:TreeApp", "1");
    }),
              "");
    return store;
  }

  PostgresServer server_;
};

// Who may change the rights is the server's to say: a role that may only
// read gets every answer and has every save refused, saying why, and the
// server keeps nothing of it.
TEST_F(ServerStoreTest, ARoleThatMayOnlyReadGetsEveryAnswerAndHasItsSavesRefused) {
  Made();
  const auto reader = Open(As(server_.Reader()));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Storing(), kvb40::Storage::ReadOnly);
  EXPECT_EQ(reader->ReadOnlyReason(), reader->Name() + ": the role " + server_.Reader().name +
                                          " may only read the rights here (the server grants it no change of them)");
  std::string error;
  const auto rights = reader->Rights("ana", kApplication, "ADM", error);
  ASSERT_NE(rights, nullptr) << error;
  EXPECT_EQ(rights->Refuses("ADM070"), std::nullopt);
  EXPECT_EQ(rights->ReadRights("TavRIX:TreeApp"), "1");
  EXPECT_EQ(reader->Write([](SecurityWriter& w) { w.AddUser("STRANGER", "ADM"); }), reader->ReadOnlyReason());
  EXPECT_EQ(reader->GroupOf("STRANGER", error), std::nullopt);
  // The server's own refusal, for a write that gets past the store's.
  EXPECT_NE(OdbcSql(server_.ConnectionString(server_.Reader()), "INSERT INTO users VALUES ('STRANGER', 'ADM')"), "");
  const auto listed = reader->Contents(error);
  ASSERT_TRUE(listed.has_value()) << error;
  EXPECT_EQ(listed->users.size(), 1u);
}

// A server that cannot be used says so in one line that names it, never
// with its password: unreachable, a wrong password, a database missing, and
// a database that holds tables not ours, left as it is.
TEST_F(ServerStoreTest, AServerThatCannotBeUsedIsNamedWithoutItsPassword) {
  const std::string good = server_.ConnectionString(server_.Admin());
  const std::string password = server_.Admin().password;
  const auto replaced = [&](const std::string& key, const std::string& value) {
    const std::size_t at = good.find(key + "=");
    const std::size_t end = good.find(';', at);
    return good.substr(0, at) + key + "=" + value + (end == std::string::npos ? "" : good.substr(end));
  };
  const struct {
    const char* what;
    std::string connection;
    const char* said;
  } cases[] = {
      {"unreachable", replaced("Port", "1"), ": cannot connect: "},
      {"a wrong password", replaced("PWD", password + "x"), ": cannot connect: "},
      {"a missing database", replaced("Database", "nothing_here"), ": cannot connect: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const kvb40::StoreLocator locator = Locator("odbc:" + c.connection);
    std::string error;
    EXPECT_EQ(kvb40::OpenSecurityStore(locator, Making::Yes, error), nullptr);
    EXPECT_EQ(error.rfind(locator.Name() + c.said, 0), 0u) << error;
    EXPECT_EQ(error.find(password), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }

  Made();
  OdbcSql(good, "ALTER TABLE users ADD COLUMN password TEXT");
  std::string error;
  EXPECT_EQ(kvb40::OpenSecurityStore(As(server_.Admin()), Making::Yes, error), nullptr);
  EXPECT_NE(error.find("its table users has other columns than version 1's); it was left as it is"), std::string::npos)
      << error;
  OdbcSql(good, "ALTER TABLE users DROP COLUMN password; DROP TABLE schema_version");
  EXPECT_EQ(kvb40::OpenSecurityStore(As(server_.Admin()), Making::Yes, error), nullptr);
  EXPECT_NE(error.find("(it has no table schema_version)"), std::string::npos) << error;
}

#if !defined(_WIN32)

// The statements the server was given since `from` bytes of its log.
std::vector<std::string> StatementsSince(const PostgresServer& server, std::size_t from) {
  std::vector<std::string> statements;
  std::istringstream log(server.Log().substr(from));
  for (std::string line; std::getline(log, line);) {
    if (line.find(" LOG:  statement: ") != std::string::npos || line.find(" LOG:  execute ") != std::string::npos) {
      statements.push_back(line.substr(line.find(" LOG:  ") + 7));
    }
  }
  return statements;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A tree is answered from one read of the server when it opens, however many
// entries and controls it asks about.
TEST_F(ServerStoreTest, ATreeCostsTheServerOneStatement) {
  Made();
  ASSERT_EQ(kvb40::UseSecurityStore(As(server_.Admin())), std::nullopt);
  rq40::KVB.USUARIO = "ANA";
  rq40::KVB.GRUPO = "ADM";
  const auto tree = [] {
    std::thread([] {
      kvb40::O_VERIFI("ANA", kApplication, "TavRIX:TreeApp");
      for (int entry = 0; entry < 100; ++entry) kvb40::O_VERIFI("ANA", kApplication, "P" + std::to_string(entry));
      kvb40::LEERSPR(kApplication, "TavRIX:TreeApp");
      for (int control = 0; control < 20; ++control) {
        kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?B" + std::to_string(control), "ADM ");
      }
    }).join();
  };
  tree();  // the first one connects
  const std::size_t before = server_.Log().size();
  tree();
  const std::vector<std::string> statements = StatementsSince(server_, before);
  EXPECT_EQ(statements.size(), 1u) << Joined(statements);
}

// What a process of the server is, by its numbers in /proc.
std::vector<pid_t> ServerProcesses(const PostgresServer& server) {
  std::ifstream file(server.Folder() / "data" / "postmaster.pid");
  pid_t postmaster = 0;
  file >> postmaster;
  std::vector<pid_t> processes{postmaster};
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == postmaster) processes.push_back(pid);
  }
  if (proc) closedir(proc);
  return processes;
}

// The server stopped in its tracks, as a machine that hangs, for as long as
// the object lives: its processes still hold their connections, and answer
// nothing.
class Frozen {
 public:
  explicit Frozen(const PostgresServer& server) : processes_(ServerProcesses(server)) {
    for (pid_t pid : processes_) ::kill(pid, SIGSTOP);
  }
  ~Frozen() {
    for (pid_t pid : processes_) ::kill(pid, SIGCONT);
  }

 private:
  std::vector<pid_t> processes_;
};

// A server that does not answer holds no caller for good: a statement on a
// connection made before, and a connection to be made, each give up within
// their time limits and say so, naming the server.
TEST_F(ServerStoreTest, AServerThatDoesNotAnswerHoldsNoCallerForGood) {
  const auto store = Made();
  std::string error;
  ASSERT_NE(store->Rights("ANA", kApplication, "", error), nullptr) << error;
  const auto began = std::chrono::steady_clock::now();
  {
    Frozen frozen(server_);
    EXPECT_EQ(store->Rights("ANA", kApplication, "", error), nullptr);
    EXPECT_EQ(error, store->Name() + ": the server did not answer within 5 s");
    const auto made = std::chrono::steady_clock::now();
    EXPECT_EQ(kvb40::OpenSecurityStore(As(server_.Admin()), Making::No, error), nullptr);
    EXPECT_EQ(error.rfind(store->Name() + ": cannot connect: ", 0), 0u) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - made, kvb40::kConnectTime + 2s);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, kvb40::kStatementTime + kvb40::kConnectTime + 4s);
  // Answered again once the server is.
  EXPECT_NE(store->Rights("ANA", kApplication, "", error), nullptr) << error;
}

#endif

}  // namespace
}  // namespace storetest

#endif
