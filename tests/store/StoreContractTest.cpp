// What every security store does, whichever it is: the same tests run
// against the file and the server (StoreBackends.h). The services' answers,
// the rules of what is stored, the schema only the subcommand makes, a tree
// answered from one read, writes that land and the later one that wins, and
// a slow caller that never holds the others.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Gate.h"
#include "StoreBackends.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityStore.h"
#include "siblings/rq40/Rq40.h"

namespace storetest {
namespace {

using kvb40::Grantee;
using kvb40::SecurityWriter;
using namespace std::chrono_literals;

constexpr const char* kApplication = "NOMINA      ";  // as KVB:APLICACION holds it

// What `ask` answers on a thread of its own, as a tree asks on its own
// thread when it opens.
template <class Answer>
Answer OnItsOwnThread(const std::function<Answer()>& ask) {
  Answer answer{};
  std::thread([&] { answer = ask(); }).join();
  return answer;
}

std::uint8_t Verified(const char* user, const char* procedure) {
  return OnItsOwnThread<std::uint8_t>([&] { return kvb40::O_VERIFI(user, kApplication, procedure); });
}

class StoreContract : public ::testing::TestWithParam<BackendKind> {
 protected:
  void SetUp() override { backend_ = GetParam().make(); }
  void TearDown() override {
    kvb40::SetStoreErrorReporter({});
    kvb40::Configure({});
    rq40::KVB.USUARIO = "";
    rq40::KVB.GRUPO = "";
  }

  std::shared_ptr<kvb40::SecurityStore> Open(kvb40::Making making = kvb40::Making::No) {
    std::string error;
    auto store = kvb40::OpenSecurityStore(backend_->Locator(), making, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  std::shared_ptr<kvb40::SecurityStore> Made() { return Open(kvb40::Making::Yes); }
  void Write(kvb40::SecurityStore& store, const std::function<void(SecurityWriter&)>& edits) {
    ASSERT_EQ(store.Write(edits), "");
  }
  kvb40::SecurityContents Contents(kvb40::SecurityStore& store) {
    std::string error;
    const auto contents = store.Contents(error);
    EXPECT_TRUE(contents.has_value()) << error;
    return contents.value_or(kvb40::SecurityContents{});
  }
  // The store the services answer from.
  void Use() { ASSERT_EQ(kvb40::UseSecurityStore(backend_->Locator()), std::nullopt); }
  // The SQL of this kind of store that sets its schema's version.
  std::string VersionSql(int version) const {
    return std::string(backend_->Kind()) == "file" ? "PRAGMA user_version = " + std::to_string(version)
                                                   : "UPDATE schema_version SET version = " + std::to_string(version);
  }

  std::unique_ptr<Backend> backend_;
};

TEST_P(StoreContract, OnlyMakingMakesTheSchemaAndAnotherVersionIsRefused) {
  std::string error;
  EXPECT_EQ(kvb40::OpenSecurityStore(backend_->Locator(), kvb40::Making::No, error), nullptr);
  EXPECT_EQ(error.rfind(backend_->Locator().Name() + ": ", 0), 0u) << "the error names the store: " << error;
  const std::size_t command = error.find("(tavrix-suite security --db ");
  EXPECT_TRUE(command != std::string::npos && error.find(backend_->Locator().Name(), command) != std::string::npos)
      << "the error says which command makes one: " << error;
  EXPECT_EQ(kvb40::UseSecurityStore(backend_->Locator()).has_value(), true);

  const auto made = Made();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Storing(), kvb40::Storage::Database);
  EXPECT_EQ(made->Name(), backend_->Locator().Name());
  EXPECT_TRUE(Contents(*made).Empty());
  EXPECT_NE(Open(), nullptr) << "made once, it opens";

  backend_->Raw(VersionSql(2));
  EXPECT_EQ(kvb40::OpenSecurityStore(backend_->Locator(), kvb40::Making::Yes, error), nullptr);
  EXPECT_NE(error.find("holds schema version 2, this program knows version 1 only"), std::string::npos) << error;
  EXPECT_NE(made->Write([](SecurityWriter& w) { w.AddUser("ANA", "ADM"); }), "")
      << "a store changed to another version meanwhile is written nothing";
  backend_->Raw(VersionSql(1));
  EXPECT_TRUE(Contents(*made).Empty());
}

TEST_P(StoreContract, TheServicesAnswerFromTheGrantsOfTheUserAndTheUsersGroup) {
  Write(*Made(), [](SecurityWriter& w) {
    w.AddUser("ana", "adm");
    w.AddUser("Beto  ", "CONT");
    w.AddUser("carla", "VIS");
    w.Grant("nomina", Grantee::Group, "ADM", "*");
    w.Grant("NOMINA", Grantee::User, "beto", "nux:brwthy");
    w.Grant("NOMINA", Grantee::Group, "cont", "TavRIX:TreeApp");
    w.Grant("OTRA", Grantee::Group, "VIS", "*");
    w.SetReadRights("NOMINA", "TavRIX:TreeApp", "1");
    w.SetControlRights("NOMINA", "TavRIX:TreeApp", "?Button4", "cont", "1 ");
    w.SetControlRights("NOMINA", "TavRIX:TreeApp", "?BUTTON7", "CONT", "2x");
    w.SetControlRights("NOMINA", "TavRIX:TreeApp", "?Button4", "ADM", "1D");
  });
  Use();
  struct Case {
    const char* user;
    const char* procedure;
    std::uint8_t granted;
  };
  const Case cases[] = {
      {"ANA", "BERKO:BRWARH", 1},                                    // every procedure, through the group
      {"ana   ", "kvb045", 1},                                       // names compare as keys do
      {"BETO", "NUX:BRWTHY", 1},                                     // the user's own grant
      {"beto", "TAVRIX:TREEAPP", 1},                                 // the group's
      {"BETO", "BERKO:BRWARH", 0},                                   // neither
      {"CARLA", "TAVRIX:TREEAPP", 0},                                // a grant of another application
      {"DIANA", "TAVRIX:TREEAPP", 0},                                // not in the store
      {"", "TAVRIX:TREEAPP", 0},      {"ADM", "TAVRIX:TREEAPP", 0},  // a group is no user
  };
  for (const Case& c : cases) EXPECT_EQ(Verified(c.user, c.procedure), c.granted) << c.user << " " << c.procedure;
  EXPECT_EQ(OnItsOwnThread<std::uint8_t>([] { return kvb40::O_VERIFI(nullptr, kApplication, "TAVRIX:TREEAPP"); }), 0);

  // A tree's questions as it asks them, on its thread: the user signed in,
  // the group from the user's record.
  rq40::KVB.USUARIO = "BETO";
  rq40::KVB.GRUPO = "CONT";
  const std::vector<std::string> answers = OnItsOwnThread<std::vector<std::string>>([] {
    return std::vector<std::string>{
        std::to_string(kvb40::O_VERIFI("BETO", kApplication, "TavRIX:TreeApp")),
        kvb40::LEERSPR(kApplication, "TavRIX:TreeApp"),
        kvb40::LEERSPR(kApplication, "ADM070"),
        kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button4", "CONT"),
        kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?button7", "cont"),
        kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button1", "CONT"),
        // Another group than the user's is read when it is asked.
        kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button4", "ADM "),
    };
  });
  EXPECT_EQ(answers, (std::vector<std::string>{"1", "1", "0", "1 ", "2x", "  ", "1D"}))
      << "\"0\": nothing stored, the rights are not read; \"2x\": kept as it was written";

  std::string error;
  const auto store = kvb40::CurrentSecurityStore();
  EXPECT_EQ(store->GroupOf("beto", error), "CONT");
  EXPECT_EQ(store->GroupOf("diana", error), std::nullopt);
  EXPECT_EQ(error, "");
  // Configured answers replace the store again.
  kvb40::Configure({});
  EXPECT_EQ(kvb40::CurrentSecurityStore()->Storing(), kvb40::Storage::Answers);
  EXPECT_EQ(Verified("DIANA", "TAVRIX:TREEAPP"), 1);
}

// The rights of a tree are read once, when its first question comes: the
// questions after it on its thread are answered from that read, whatever
// another program writes meanwhile; the next tree reads again, and so does
// a tree after a write of this process.
TEST_P(StoreContract, ATreeIsAnsweredFromWhatTheStoreHeldWhenItOpened) {
  const auto store = Made();
  Write(*store, [](SecurityWriter& w) { w.AddUser("ANA", "ADM"); });
  Use();
  Gate asked, granted_behind, asked_again, written_here;
  std::vector<int> seen;
  std::thread tree([&] {
    seen.push_back(kvb40::O_VERIFI("ANA", kApplication, "ADM070"));
    asked.Open();
    granted_behind.Wait();
    seen.push_back(kvb40::O_VERIFI("ANA", kApplication, "ADM070"));
    asked_again.Open();
    written_here.Wait();
    seen.push_back(kvb40::O_VERIFI("ANA", kApplication, "ADM070"));
  });
  ASSERT_TRUE(asked.Wait());
  backend_->Raw("INSERT INTO grants VALUES ('NOMINA', 'group', 'ADM', 'ADM070')");
  EXPECT_EQ(Verified("ANA", "ADM070"), 1) << "the next tree reads the store again";
  granted_behind.Open();
  EXPECT_TRUE(asked_again.Wait());
  Write(*store, [](SecurityWriter& w) { w.AddUser("BETO", "CONT"); });
  written_here.Open();
  tree.join();
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1}));
}

// Every value is bound, never spliced into the SQL: quotes, semicolons and
// SQL of a name are only its letters.
TEST_P(StoreContract, NamesHoldingSqlAreData) {
  const std::string names[] = {"O'BRIEN", "X'); DROP TABLE users; --", "\" OR 1=1 --", "*", "%", "A\\B", "_?"};
  const auto store = Made();
  for (const std::string& name : names) {
    Write(*store, [&](SecurityWriter& w) {
      w.AddUser(name, "G'1");
      w.Grant("APP", Grantee::User, name, name);
      w.SetControlRights("APP", name, name, "G'1", "1D");
    });
  }
  std::string error;
  for (const std::string& name : names) {
    const auto rights = store->Rights(name, "APP", "G'1", error);
    ASSERT_NE(rights, nullptr) << error;
    EXPECT_EQ(rights->Refuses(name), std::nullopt) << name;
    EXPECT_EQ(rights->ControlRights(name, name, "G'1"), "1D") << name;
  }
  const auto obrien = store->Rights("O'BRIEN", "APP", "", error);
  ASSERT_NE(obrien, nullptr) << error;
  EXPECT_NE(obrien->Refuses("OTHER"), std::nullopt) << "the procedure key * is the grant of every key";
  const auto star = store->Rights("*", "APP", "", error);
  ASSERT_NE(star, nullptr) << error;
  EXPECT_EQ(star->Refuses("OTHER"), std::nullopt) << "the user named * holds a grant of the key *";
  const auto percent = store->Rights("%", "APP", "", error);
  ASSERT_NE(percent, nullptr) << error;
  EXPECT_NE(percent->Refuses("O'BRIEN"), std::nullopt) << "no pattern matching";
  EXPECT_EQ(Contents(*store).users.size(), std::size(names)) << "every table is still there";
}

// The rules above every store's SQL: the key form, blank padding, a removed
// user's own grants going along, two blanks deleting a right, a text the
// fields' rule refuses failing its whole write; and the listing in one order
// (the bytes of the stored UTF-8), the same in every store.
TEST_P(StoreContract, TheRulesOfWhatIsStoredAreThoseOfEveryStore) {
  const auto store = Made();
  Write(*store, [](SecurityWriter& w) {
    w.AddUser("ana  ", "adm");
    w.AddUser(
        "\xF1"
        "and\xFA",
        "adm");  // "ñandú": Latin-1, stored as "ÑANDÚ" in UTF-8
    w.AddUser("_bajo", "adm");
    w.AddUser("Zoe", "x");
    w.AddUser("beto", "cont");
    w.Grant("conta", Grantee::User, "BETO", "nux:brwthy");
    w.Grant("conta", Grantee::Group, "BETO", "*");  // a group of that name: not the user's grant
    w.Grant("conta", Grantee::User, "ana", "nux:brwthy");
    w.Grant("conta", Grantee::User, "ana", "nux:brwthy");  // once is enough
    w.SetReadRights("conta", "tavrix:treeapp", "s");       // a value is kept as it is
    w.SetControlRights("conta", "tavrix:treeapp", "?button4", "cont", "1");
    w.SetControlRights("conta", "tavrix:treeapp", "?button7", "cont", "1d");
    w.SetControlRights("conta", "tavrix:treeapp", "?button8", "cont", "1D");
  });
  Write(*store, [](SecurityWriter& w) {
    EXPECT_TRUE(w.RemoveUser("Beto"));
    EXPECT_FALSE(w.RemoveUser("nobody"));
    EXPECT_FALSE(w.Revoke("CONTA", Grantee::User, "ANA", "NUX:OTHER"));
    w.SetControlRights("conta", "tavrix:treeapp", "?button8", "CONT", "  ");
    w.SetControlRights("conta", "tavrix:treeapp", "?nothing", "CONT", "");
    w.SetReadRights("CONTA", "TAVRIX:TREEAPP", "1");
    EXPECT_EQ(w.ReadRights("conta", "tavrix:treeapp"), "1") << "read inside the transaction";
  });
  const std::string refused = store->Write([](SecurityWriter& w) {
    w.AddUser("EVA", "ADM");
    w.Grant("CONTA", Grantee::User, "EVA", "NUX:BRWTHY\x1b[2J");
  });
  EXPECT_EQ(refused,
            store->Name() + ": a procedure key takes no control characters (this one has ESC at character 11)");

  kvb40::SecurityContents expected;
  expected.users = {{"ANA", "ADM"},
                    {"ZOE", "X"},
                    {"_BAJO", "ADM"},
                    {"\xD1"
                     "AND\xDA",
                     "ADM"}};
  expected.grants = {{"CONTA", Grantee::User, "ANA", "NUX:BRWTHY"}, {"CONTA", Grantee::Group, "BETO", "*"}};
  expected.read_rights = {{"CONTA", "TAVRIX:TREEAPP", "1"}};
  expected.controls = {{"CONTA", "TAVRIX:TREEAPP", "?BUTTON4", "CONT", "1 "},
                       {"CONTA", "TAVRIX:TREEAPP", "?BUTTON7", "CONT", "1d"}};
  EXPECT_EQ(Contents(*store), expected);
}

TEST_P(StoreContract, AWriteThatThrowsLeavesNothingAndNoTransactionOpen) {
  const auto store = Made();
  EXPECT_THROW(store->Write([](SecurityWriter& w) {
    w.AddUser("ANA", "ADM");
    throw std::runtime_error("the edits failed half way");
  }),
               std::runtime_error);
  EXPECT_TRUE(Contents(*store).Empty());
  // Another program writes at once: no lock of the thrown write is left.
  const auto other = Open();
  ASSERT_NE(other, nullptr);
  std::chrono::milliseconds waited{-1};
  EXPECT_EQ(other->Write([](SecurityWriter& w) { w.AddUser("BETO", "CONT"); }, &waited), "");
  EXPECT_LT(waited, 500ms) << "the thrown write kept the store locked";
  EXPECT_EQ(store->Write([](SecurityWriter& w) { w.AddUser("CARLA", "CONT"); }), "") << "and its connection works";
  EXPECT_EQ(Contents(*store).users.size(), 2u);
}

// Two suites save the same control: the one whose save comes later wins,
// also when it began while the first still held its transaction open.
TEST_P(StoreContract, TheLaterSaveWins) {
  Made();
  const auto first = Open();
  const auto second = Open();
  ASSERT_TRUE(first && second);
  Gate holding, release;
  std::atomic<int> order{0};
  int first_done = 0, second_done = 0;
  std::string first_error, second_error;
  std::thread earlier([&] {
    first_error = first->Write([&](SecurityWriter& w) {
      w.SetControlRights("APP", "PROC", "?SHARED", "ALL", "1 ");
      holding.Open();
      release.Wait();
    });
    first_done = ++order;
  });
  ASSERT_TRUE(holding.Wait());
  std::thread later([&] {
    second_error = second->Write([](SecurityWriter& w) { w.SetControlRights("APP", "PROC", "?SHARED", "ALL", "1D"); });
    second_done = ++order;
  });
  // The second save is under way, waiting for the first one's lock.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(order.load(), 0) << "the second save went past the first one's lock";
  release.Open();
  earlier.join();
  later.join();
  EXPECT_EQ(first_error, "");
  EXPECT_EQ(second_error, "");
  EXPECT_EQ(first_done, 1);
  EXPECT_EQ(second_done, 2);
  const auto contents = Contents(*first);
  ASSERT_EQ(contents.controls.size(), 1u);
  EXPECT_EQ(contents.controls[0].rights, "1D") << "the earlier save won";
}

// Connections as four processes have, writing the same store at once: no
// write is lost.
TEST_P(StoreContract, WritersAtOnceLoseNothing) {
  Made();
  constexpr int kWriters = 4;
  constexpr int kWrites = 20;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      std::string error;
      auto store = kvb40::OpenSecurityStore(backend_->Locator(), kvb40::Making::No, error);
      if (!store) {
        failures.fetch_add(1);
        return;
      }
      for (int i = 0; i < kWrites; ++i) {
        const std::string written = store->Write([&](SecurityWriter& writer) {
          writer.SetControlRights("APP", "PROC", "?C" + std::to_string(i), "G" + std::to_string(w), "1 ");
          writer.SetControlRights("APP", "PROC", "?SHARED", "ALL", w % 2 == 0 ? "1 " : "1D");
        });
        if (!written.empty()) {
          ADD_FAILURE() << written;
          failures.fetch_add(1);
        }
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Contents(*Open()).controls.size(), static_cast<std::size_t>(kWriters * kWrites + 1));
}

// A save that waits (here: its edits are slow, holding its transaction)
// holds its own connection only: a tree that opens meanwhile is answered at
// once, and so is a listing.
TEST_P(StoreContract, OneSlowCallerNeverHoldsTheOthers) {
  Write(*Made(), [](SecurityWriter& w) {
    w.AddUser("ANA", "ADM");
    w.Grant("NOMINA", Grantee::Group, "ADM", "*");
  });
  Use();
  Gate writing, release;
  std::thread save([&] {
    kvb40::CurrentSecurityStore()->Write([&](SecurityWriter& w) {
      w.SetControlRights("NOMINA", "PROC", "?B", "ADM", "1 ");
      writing.Open();
      release.Wait();
    });
  });
  ASSERT_TRUE(writing.Wait());
  Gate answered;
  std::uint8_t granted = 0;
  std::thread tree([&] {
    granted = kvb40::O_VERIFI("ANA", kApplication, "ADM070");
    std::string error;
    kvb40::CurrentSecurityStore()->Contents(error);
    answered.Open();
  });
  const bool in_time = answered.Wait(3s);
  release.Open();
  save.join();
  tree.join();
  EXPECT_TRUE(in_time) << "the tree waited for the save";
  EXPECT_EQ(granted, 1);
}

// A store that stops answering while the suite runs answers "refused", which
// the host hears once; a save then writes nothing. Once the store answers
// again, the next tree gets the real answers, without starting again.
TEST_P(StoreContract, AStoreLostDuringTheRunAnswersRefusedUntilItIsBack) {
  if (!backend_->CanBreak()) GTEST_SKIP() << "this build cannot stop a " << backend_->Kind() << " store";
  Write(*Made(), [](SecurityWriter& w) {
    w.AddUser("ANA", "ADM");
    w.Grant("NOMINA", Grantee::Group, "ADM", "*");
  });
  Use();
  std::mutex mutex;
  std::vector<std::string> reports;
  kvb40::SetStoreErrorReporter([&](const std::string& error) {
    std::lock_guard lock(mutex);
    reports.push_back(error);
  });
  ASSERT_EQ(Verified("ANA", "ADM070"), 1);
  backend_->Break();
  rq40::KVB.USUARIO = "ANA";
  rq40::KVB.GRUPO = "ADM";
  for (int tree = 0; tree < 2; ++tree) {
    const std::vector<std::string> answers = OnItsOwnThread<std::vector<std::string>>([] {
      return std::vector<std::string>{
          std::to_string(kvb40::O_VERIFI("ANA", kApplication, "ADM070")),
          kvb40::LEERSPR(kApplication, "TavRIX:TreeApp"),
          kvb40::LEERSCC(kApplication, "TavRIX:TreeApp", "?Button1", "ADM "),
      };
    });
    EXPECT_EQ(answers, (std::vector<std::string>{"0", "1", "1 "})) << "refused, the rights read and the control hidden";
  }
  const std::string saved =
      kvb40::CurrentSecurityStore()->Write([](SecurityWriter& w) { w.AddUser("STRANGER", "ADM"); });
  EXPECT_NE(saved, "") << "a save while the store is lost";
  backend_->Mend();
  EXPECT_EQ(Verified("ANA", "ADM070"), 1) << "the next tree is answered again";
  std::string error;
  EXPECT_EQ(kvb40::CurrentSecurityStore()->GroupOf("STRANGER", error), std::nullopt) << "the save wrote something";
  kvb40::SetStoreErrorReporter({});
  ASSERT_EQ(reports.size(), 1u) << "the failure is told once";
  EXPECT_EQ(reports[0].rfind(backend_->Locator().Name() + ": ", 0), 0u) << reports[0];
  EXPECT_NE(reports[0].find("answered as refused"), std::string::npos) << reports[0];
}

}  // namespace

void PrintTo(const BackendKind& kind, std::ostream* out) { *out << kind.name; }

namespace {

INSTANTIATE_TEST_SUITE_P(Every, StoreContract, ::testing::ValuesIn(BackendKinds()),
                         [](const ::testing::TestParamInfo<BackendKind>& kind) { return kind.param.name; });

}  // namespace
}  // namespace storetest
