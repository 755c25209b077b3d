// The module frame: its own service objects, INIT and KILL with their flags,
// the binding of the shared file managers and the siblings' start and end.

#include <gtest/gtest.h>

#include <thread>

#include "TreeFixture.h"
#include "classlib/ErrorStatusClass.h"
#include "tavrix/module/ModuleFrame.h"
#include "tavrix/module/ModuleServices.h"
#include "tests/support/Latch.h"

namespace tavrix::test {
namespace {

// What the stand-in siblings below were called with, in order.
struct SiblingCall {
  std::string call;  // "B:INIT", "B:KILL" ...
  classlib::ErrorClass* errors = nullptr;
  classlib::INIClass* ini = nullptr;
  bool operator==(const SiblingCall&) const = default;
};

// The spies are plain function pointers that can carry no state, so they reach the log through one
// instance for the whole process. The lock is needed because INIT and KILL are also called from
// several threads at once below.
class SiblingLog {
 public:
  static SiblingLog& Instance() {
    static SiblingLog log;
    return log;
  }
  void Add(SiblingCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  // Reads and empties the log under one lock, so each expectation sees only the calls made since
  // the previous Take.
  std::vector<SiblingCall> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(calls_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<SiblingCall> calls_;  // guarded by mutex_
};

// The letter is a template argument so that each sibling gets a distinct function that still fits
// the plain pointer in the table: SpyInit<'A'> logs "A:INIT".
template <char Name>
void SpyInit(classlib::ErrorClass* errors, classlib::INIClass* ini) {
  SiblingLog::Instance().Add({std::string(1, Name) + ":INIT", errors, ini});
}
template <char Name>
void SpyKill() {
  // Both pointers stay null here, which is what the entries of kKills compare equal to.
  SiblingLog::Instance().Add({std::string(1, Name) + ":KILL"});
}

const services::SiblingLibrary kSpySiblings[] = {
    {"A", &SpyInit<'A'>, &SpyKill<'A'>},
    {"B", &SpyInit<'B'>, &SpyKill<'B'>},
    {"C", &SpyInit<'C'>, &SpyKill<'C'>},
};

// The calls expected from one INIT, in table order. Managers compare by address, so a different
// object fails even if its contents are the same.
std::vector<SiblingCall> Inits(classlib::ErrorClass* errors, classlib::INIClass* ini) {
  return {{"A:INIT", errors, ini}, {"B:INIT", errors, ini}, {"C:INIT", errors, ini}};
}
const std::vector<SiblingCall> kKills = {{"A:KILL"}, {"B:KILL"}, {"C:KILL"}};

// A frame of its own with the module's objects as its first managers.
class ModuleFrameTest : public ::testing::Test {
 protected:
  ModuleFrameTest() {
    managers_.SetErrors(&own_errors_);
    managers_.SetIni(&own_ini_);
    // The log outlives every fixture, so leftovers of an earlier test are dropped first.
    SiblingLog::Instance().Take();
  }
  ~ModuleFrameTest() override {
    // The file managers outlive the fixture, but the error managers they may point to are its
    // members. This body runs before those members are destroyed, so no dangling pointer remains
    // and the next test starts unbound.
    for (classlib::FileManager& file : rq40::FileManagers()) file.SetErrors(nullptr);
  }

  static bool BoundTo(classlib::ErrorClass* errors) {
    for (const classlib::FileManager& file : rq40::FileManagers()) {
      if (file.Errors() != errors) return false;
    }
    return true;
  }

  classlib::ErrorClass own_errors_, suite_errors_, other_errors_;
  classlib::INIClass own_ini_, suite_ini_, other_ini_;
  // Declared after the managers it points to and before frame_, which takes it in its initialiser;
  // members are built in this order and destroyed in reverse.
  CurrentManagers managers_;
  ModuleFrame frame_{kSpySiblings, managers_};
};

TEST_F(ModuleFrameTest, InitTwiceBindsAndInitialisesOnce) {
  frame_.Init(&suite_errors_, &suite_ini_);
  EXPECT_EQ(SiblingLog::Instance().Take(), Inits(&suite_errors_, &suite_ini_));
  EXPECT_EQ(managers_.Errors(), &suite_errors_);
  EXPECT_EQ(managers_.Ini(), &suite_ini_);
  EXPECT_TRUE(BoundTo(&suite_errors_));

  // Different managers on the second call, so that any rebinding would show in the checks below.
  frame_.Init(&other_errors_, &other_ini_);
  EXPECT_TRUE(SiblingLog::Instance().Take().empty());
  EXPECT_EQ(managers_.Errors(), &suite_errors_);
  EXPECT_EQ(managers_.Ini(), &suite_ini_);
  EXPECT_TRUE(BoundTo(&suite_errors_));
}

TEST_F(ModuleFrameTest, NullManagersLeaveTheModulesOwnAndReachTheSiblingsAsNull) {
  struct Case {
    bool errors, ini;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(std::to_string(c.errors) + std::to_string(c.ini));
    // Each case needs a fresh frame and managers, since a frame acts on its first Init only.
    CurrentManagers managers;
    managers.SetErrors(&own_errors_);
    managers.SetIni(&own_ini_);
    ModuleFrame frame(kSpySiblings, managers);
    classlib::ErrorClass* errors = c.errors ? &suite_errors_ : nullptr;
    classlib::INIClass* ini = c.ini ? &suite_ini_ : nullptr;
    frame.Init(errors, ini);
    // The siblings get the arguments as passed, nulls included, not the managers that ended up
    // current.
    EXPECT_EQ(SiblingLog::Instance().Take(), Inits(errors, ini));
    EXPECT_EQ(managers.Errors(), c.errors ? &suite_errors_ : &own_errors_);
    EXPECT_EQ(managers.Ini(), c.ini ? &suite_ini_ : &own_ini_);
    // The file managers follow whichever error manager is current after Init. The third case
    // passes null after the second bound suite_errors_, so they must come back to own_errors_.
    EXPECT_TRUE(BoundTo(managers.Errors()));
  }
}

TEST_F(ModuleFrameTest, FileManagersOfOtherThreadsStayUnbound) {
  // Joined before the check, so Init has finished; the binding it made belongs to the thread that
  // called it and must not show in this one.
  std::thread([&] { frame_.Init(&suite_errors_, nullptr); }).join();
  EXPECT_TRUE(BoundTo(nullptr));
}

TEST_F(ModuleFrameTest, KillEndsOnceWithOrWithoutInit) {
  // Kill without an earlier Init still ends the siblings, and the second call adds nothing to the
  // log.
  frame_.Kill();
  frame_.Kill();
  EXPECT_EQ(SiblingLog::Instance().Take(), kKills);
  EXPECT_TRUE(frame_.Ended());
  EXPECT_FALSE(frame_.Initialised());

  // frame_ has already ended, so the path through Init needs a frame of its own.
  ModuleFrame initialised(kSpySiblings, managers_);
  initialised.Init(nullptr, nullptr);
  initialised.Kill();
  initialised.Kill();
  initialised.Init(nullptr, nullptr);  // once ended, never again
  auto expected = Inits(nullptr, nullptr);
  // Six entries in all: three INITs, then three KILLs. The repeated Kill and the late Init add
  // none.
  expected.insert(expected.end(), kKills.begin(), kKills.end());
  EXPECT_EQ(SiblingLog::Instance().Take(), expected);
}

TEST_F(ModuleFrameTest, SimultaneousCallsDoTheWorkOnce) {
  constexpr int kThreads = 8;
  // Both rounds use the same frame, so INIT has to come first: after a Kill, Init would do
  // nothing.
  for (const bool init : {true, false}) {
    SCOPED_TRACE(init ? "INIT" : "KILL");
    testsupport::Latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&] {
        // Holds each thread until all eight have arrived, so the calls really overlap.
        start.arrive_and_wait();
        if (init) {
          frame_.Init(&suite_errors_, &suite_ini_);
        } else {
          frame_.Kill();
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(SiblingLog::Instance().Take(), init ? Inits(&suite_errors_, &suite_ini_) : kKills);
  }
}

TEST(ModuleServices, BuiltAtLoadWithTheModulesOwnManagers) {
  // The test program's main thread loaded the library.
  EXPECT_EQ(ModuleErrors().Status(), &classlib::ErrorStatusClass::ThisThread());
  EXPECT_EQ(ModuleIni().FileName(), "TAVRIX.INI");
  EXPECT_EQ(ModuleIni().Storage(), 0);
  EXPECT_EQ(ModuleIni().Options(), 0);
  EXPECT_EQ(ModuleFuzzy().Option(1), 1);
  EXPECT_EQ(ModuleFuzzy().Option(2), 0);
}

TEST(ModuleServicesDeathTest, ManagersUsedAfterTheModulesObjectsAreGoneStopTheProcess) {
  // This style runs the statement in a freshly started copy of the test program, so the managers
  // cleared there stay current in this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // What the library's unloading leaves: no current managers. The check holds
  // in every build, not only where assertions are compiled in.
  EXPECT_DEATH(
      {
        ModuleCurrentManagers().SetErrors(nullptr);
        CurrentErrors();
      },
      "tavrix: CurrentErrors\\(\\) after the module's objects are gone");
  EXPECT_DEATH(
      {
        ModuleCurrentManagers().SetIni(nullptr);
        CurrentIni();
      },
      "tavrix: CurrentIni\\(\\) after the module's objects are gone");
}

// The real exports, with the real siblings: the only test that calls them,
// since their flags hold for the whole process.
using ModuleExports = TreeFixture;

TEST_F(ModuleExports, InitHandsTheSuitesManagersToTheTreeAndKillEndsTheSiblings) {
  ASSERT_EQ(&CurrentErrors(), &ModuleErrors()) << "INIT ran earlier in this process";
  ASSERT_EQ(&CurrentIni(), &ModuleIni());
  // They stay current until the library is unloaded.
  static classlib::ErrorClass suite_errors;
  static classlib::INIClass suite_ini;
  static classlib::ErrorClass other_errors;

  INIT(&suite_errors, &suite_ini);
  // Must change nothing: neither the other error manager nor the null may replace what the first
  // call set.
  INIT(&other_errors, nullptr);
  EXPECT_EQ(&CurrentErrors(), &suite_errors);
  EXPECT_EQ(&CurrentIni(), &suite_ini);
  for (const classlib::FileManager& file : rq40::FileManagers()) {
    ASSERT_EQ(file.Errors(), &suite_errors) << file.Label();
  }

  const TreeRun run = Open();
  ASSERT_NE(Tree(run), nullptr);
  EXPECT_EQ(suite_errors.ProcedureName(), "TavRIX:TreeApp");
  // The open tree reports to the suite's error manager; the module's own stays untouched.
  EXPECT_EQ(ModuleErrors().ProcedureName(), "");
  Close(run);
  EXPECT_EQ(suite_errors.ProcedureName(), "");

  KILL();
  KILL();
  std::vector<std::string> calls;
  for (const auto& call : spy_.Calls()) {
    const std::string name = CallSpy::Text(call["call"]);
    // The spy also records what the tree itself asked of the siblings while open, so only the
    // start and end calls are kept.
    if (name.ends_with(":INIT") || name.ends_with(":KILL")) calls.push_back(name);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"RQ40:INIT", "KVB40:INIT", "BERKO:INIT", "WUPA:INIT", "ZEPT9:INIT",
                                             "PADRENO:INIT", "NUX:INIT", "RQ40:KILL", "KVB40:KILL", "BERKO:KILL",
                                             "WUPA:KILL", "ZEPT9:KILL", "PADRENO:KILL", "NUX:KILL"}));
}

}  // namespace
}  // namespace tavrix::test
