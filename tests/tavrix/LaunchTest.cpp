// The launcher and the registry of running procedures, driven as the person
// chooses entries in the tree, and on a bare tree window where an entry must
// hold a key that the catalogue never writes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/ForwardingDisplay.h"
#include "runtime/display/Display.h"
#include "runtime/display/Snapshot.h"
#include "runtime/thread/Thread.h"
#include "runtime/trace/Trace.h"
#include "siblings/berko/Berko.h"
#include "siblings/rq40/Rq40.h"
#include "tests/support/RefusedStarts.h"
#include "tests/tavrix/LaunchFixture.h"

namespace tavrix::test {
namespace {

using LaunchEntryTest = LaunchFixture;

// Returned by value, so the result is a snapshot: the tests call it again after each step instead
// of keeping an earlier one.
std::vector<rq40::QVARIARecord> RegistryRecords() { return rq40::GLO.QVARIA.Records(); }

// `start` is the text EventSpy gives for a start: the procedure's name, then the number handed to
// runtime::Start.
struct EntryCase {
  const char* caption;
  const char* start;  // what choosing it starts
};

// All ten entries are chosen in one tree, so each launch must also leave the tree fit for the next
// choice.
TEST_F(LaunchEntryTest, EachAdministrationEntryStartsItsProcedureWithItsStack) {
  // The captions are compared byte by byte in ISO 8859-1, hence \xF1 and \xF3. A hex escape runs
  // on through every following hex digit: it ends here because "i" and "n" are none, but a letter
  // from a to f right after it would be swallowed. The 2500 of wupa:BrwFMT, against 25000 for the
  // other nine, is expected by the later tests as well.
  const EntryCase cases[] = {
      {"Formatos Generales", "start wupa:BrwFMT 2500"},
      {"Creacion de Formatos Patron", "start wupa:WinCreaFMT 25000"},
      {"Referencias de Multiples Relaciones", "start Dreno:BrwRMU 25000"},
      {"Estructura Administrativa", "start Zept9:BrwTRC 25000"},
      {"Compa\xF1ias para Estructuras Administrativas", "start Zept9:BrwEPR 25000"},
      {"Tablas de Estructura Administrativa", "start Zept9:BrwDTR 25000"},
      {"Variables Generales de Usuario", "start Berko:BrwVSV 25000"},
      {"Instalaci\xF3n de Archivos", "start Berko:BrwARH 25000"},
      {"Companias de Acceso", "start Adm070 25000"},
      {"Administracion de Seguridad", "start Adm010 25000"},
  };
  const TreeRun run = OpenTree();
  ExpandTree(run);
  for (const EntryCase& entry : cases) {
    SCOPED_TRACE(entry.caption);
    // The spy gathers events until told to forget; without this the second entry would be compared
    // with two starts.
    Forget();
    Choose(run, entry.caption);
    // The whole list is compared, so a post or a notification sent along with the start fails the
    // test too.
    EXPECT_EQ(events_.Texts(), std::vector<std::string>{entry.start});
    // The chosen row stays selected, with the focus on the tree.
    const auto& tree = Control(run, LIST1);
    EXPECT_EQ(tree.selected, RowOf(run, entry.caption));
    EXPECT_EQ(Tree(run)->focus, LIST1);
    EXPECT_FALSE(Hidden(run));
  }
  EXPECT_TRUE(RegistryRecords().empty()) << "administration procedures are not registered";
}

// The tree is set to hide after a launch, so its staying visible is a second sign that nothing was
// started. The loop never calls Forget: the list must stay empty throughout, and a late event of
// one entry would still fail at the next.
TEST_F(LaunchEntryTest, BranchEntriesAndTheSeparatorStartNothing) {
  TreeSettings settings;
  settings.hide_after_launch = "1";
  const TreeRun run = OpenTree(settings);
  ExpandTree(run);
  for (const char* caption : {"Administracion", "___________________________________", "Ayuda"}) {
    SCOPED_TRACE(caption);
    Choose(run, caption);
    EXPECT_EQ(events_.Texts(), std::vector<std::string>{});
    EXPECT_FALSE(Hidden(run));
  }
}

struct HideCase {
  const char* setting;  // KVB:OCULTAARBOL
  bool hides;
};

TEST_F(LaunchEntryTest, AStartHidesTheTreeAndTellsTheMainThreadOnlyWhenTheSettingSaysOne) {
  // "10" hides although it is not the text "1", and "2" does not although it is not zero; the
  // setting is therefore neither compared as a whole text nor read as "anything but 0".
  const HideCase cases[] = {{"1", true}, {"10", true}, {"", false}, {"0", false}, {"2", false}};
  for (const HideCase& hide : cases) {
    SCOPED_TRACE(std::string("KVB:OCULTAARBOL \"") + hide.setting + "\"");
    TreeSettings settings;
    settings.hide_after_launch = hide.setting;
    const TreeRun run = OpenTree(settings);
    ExpandTree(run);
    Choose(run, kFormatosGenerales);
    ASSERT_EQ(events_.Started().size(), 1u);
    std::vector<std::string> expected{"start wupa:BrwFMT 2500"};
    // The notification carries code 2 and the new thread's number. It comes second in the list
    // because it must be sent after the start.
    if (hide.hides) expected.push_back(NotifyText(2, events_.Started()[0], runtime::kMainThread));
    EXPECT_EQ(events_.Texts(), expected);
    EXPECT_EQ(Hidden(run), hide.hides);
    // A hidden tree takes no input from the person, so it has to be shown before Close can work.
    // Each case then opens a fresh tree with its own setting.
    ShowAgain(run);
    Close(run);
  }
}

TEST_F(LaunchEntryTest, PoliciesTreeStartsOnceAndIsWokenFromAnotherTreeWhichStaysShown) {
  const TreeRun first = OpenTree();
  // Only the second tree hides after a launch. If waking a running procedure counted as a start,
  // this tree would disappear.
  TreeSettings hiding;
  hiding.hide_after_launch = "1";
  const TreeRun second = OpenTree(hiding);
  ExpandTree(first);
  ExpandTree(second);

  Choose(first, kPoliticas);
  ASSERT_EQ(events_.Started().size(), 1u);
  // Kept before the Forget below, which wipes the spy's list of started threads.
  const runtime::ThreadNumber policies = events_.Started()[0];
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{"start Gostu:TreeApp 25000"});
  const auto records = RegistryRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].NOMBRE.View(), "Politicas");
  // The record holds the key in capitals, not the spelling "Gostu:TreeApp" seen in the start
  // event.
  EXPECT_EQ(records[0].PROCEDIMIENTO.View(), "GOSTU:TREEAPP");
  EXPECT_EQ(records[0].HILO, policies);
  EXPECT_EQ(records[0].VALOR, 1.0);

  Forget();
  Choose(second, kPoliticas);
  // PostText writes the event in decimal, so 0x400 reads "post 1024 0 -> " and the policies tree's
  // thread. No second start may stand beside it.
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{PostText(0x400, 0, policies)});
  EXPECT_FALSE(Hidden(second)) << "a woken procedure is no start: the tree stays";
  EXPECT_EQ(RegistryRecords().size(), 1u);
}

// A sink that, while the policies tree's start is traced, has another thread
// take the registry: it must get it, since no sink runs with the registry
// taken.
class RegistryProbe final : public runtime::TraceSink {
 public:
  // Destroying a std::thread that is still joinable ends the program, so every helper is joined
  // here. The test removes the sink first, so no new helper can be added meanwhile.
  ~RegistryProbe() override {
    for (std::thread& helper : helpers_) helper.join();
  }
  // The wait keeps this call from returning. A launcher that held the registry while tracing could
  // not let it go, the helper would get nothing within five seconds, and false would be recorded.
  void OnTrace(const runtime::TraceEvent& event) override {
    if (event.kind != "start" || EventSpy::Text(event["start"]) != "Gostu:TreeApp") return;
    // Shared with the helper, which may outlive this call when the wait runs out and must still
    // find the promise to fulfil.
    auto taken = std::make_shared<std::promise<void>>();
    std::future<void> done = taken->get_future();
    std::lock_guard lock(mutex_);
    // Joined at the end, once the launch let the registry go, if it had it.
    helpers_.emplace_back([taken] {
      auto registry = rq40::GLO.QVARIA.Acquire();
      taken->set_value();
    });
    outcomes_.push_back(done.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
  }
  std::vector<bool> Outcomes() {
    std::lock_guard lock(mutex_);
    return outcomes_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> helpers_;  // guarded by mutex_
  std::vector<bool> outcomes_;        // guarded by mutex_; whether each helper got the registry
};

TEST_F(LaunchEntryTest, NoTraceSinkRunsWithTheRegistryTakenWhileThePoliciesTreeStarts) {
  const TreeRun run = OpenTree();
  ExpandTree(run);
  RegistryProbe probe;
  runtime::AddTraceSink(&probe);
  // Choose returns only once every thread is idle, so the start has been traced before the sink is
  // removed.
  Choose(run, kPoliticas);
  runtime::RemoveTraceSink(&probe);
  // Exactly one true: an empty list would mean the start was never traced, and a second element
  // that the tree was started twice.
  EXPECT_EQ(probe.Outcomes(), std::vector<bool>{true}) << "the registry was held across the start";
  ASSERT_EQ(events_.Started().size(), 1u);
  ASSERT_EQ(RegistryRecords().size(), 1u);
  EXPECT_EQ(RegistryRecords()[0].HILO, events_.Started()[0]);
}

// Tells, on the window's own thread, when the policies tree's window opens.
class PolicyWindowWatch final : public runtime::testing_support::ForwardingDisplay {
 public:
  using ForwardingDisplay::ForwardingDisplay;
  // The name is read before the snapshot is moved on. A promise can be fulfilled only once, so a
  // watch serves a single opening of the policies window.
  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    if (snapshot->name == "GOSTU$TREEAPP") opened_.set_value();
    ForwardingDisplay::WindowOpened(std::move(snapshot));
  }
  std::shared_future<void> Opened() const { return opened_future_; }

 private:
  std::promise<void> opened_;
  // Must stay below opened_: members are initialised in the order they are declared, and this one
  // takes its future from the promise.
  std::shared_future<void> opened_future_ = opened_.get_future().share();
};

// While the launcher still has to put the tree's record in, another thread
// keeps the registry for a while: the tree must not have begun by then (a
// tree that ended at once would take out its record before it was put in,
// and the record left behind would block it for the session).
TEST_F(LaunchEntryTest, ThePoliciesTreeBeginsOnlyOnceItsRecordIsInTheRegistry) {
  const TreeRun run = OpenTree();
  ExpandTree(run);
  PolicyWindowWatch watch(recording_);
  runtime::SetDisplay(&watch);

  // OnTrace starts a holder thread, waits until it has the registry and then returns, so the
  // launcher goes on and meets a taken registry when it wants to put the record in.
  struct HoldsTheRegistry final : runtime::TraceSink {
    explicit HoldsTheRegistry(std::shared_future<void> opened) : opened(std::move(opened)) {}
    void OnTrace(const runtime::TraceEvent& event) override {
      if (event.kind != "start" || EventSpy::Text(event["start"]) != "Gostu:TreeApp") return;
      auto held = std::make_shared<std::promise<void>>();
      std::future<void> holding = held->get_future();
      holder = std::thread([this, held] {
        auto registry = rq40::GLO.QVARIA.Acquire();
        held->set_value();
        // The registry stays taken until this lambda ends. A window opening after 50 ms gives
        // true; none within 300 ms gives false, and the registry is then released for the
        // launcher.
        began_while_held = opened.wait_for(std::chrono::milliseconds(300)) == std::future_status::ready;
      });
      // Without this wait the launcher could put its record in before the holder had the registry,
      // and the test would prove nothing.
      took_registry = holding.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    }
    std::shared_future<void> opened;
    std::thread holder;
    bool took_registry = false;
    bool began_while_held = false;
  } sink(watch.Opened());
  runtime::AddTraceSink(&sink);
  Choose(run, kPoliticas);
  runtime::RemoveTraceSink(&sink);
  ASSERT_TRUE(sink.holder.joinable());
  // The holder writes began_while_held without a lock; joining it first makes the reads below
  // sound and lets the sink, whose `this` it uses, be destroyed.
  sink.holder.join();

  EXPECT_TRUE(sink.took_registry);
  EXPECT_FALSE(sink.began_while_held) << "the tree ran before its record was in";
  ASSERT_EQ(events_.Started().size(), 1u);
  const runtime::ThreadNumber policies = events_.Started()[0];
  // Shows that the window did open later, so the false above does not come from a tree that never
  // ran.
  EXPECT_EQ(watch.Opened().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  ASSERT_EQ(RegistryRecords().size(), 1u);
  EXPECT_EQ(RegistryRecords()[0].HILO, policies);

  // The watch goes with this test: the policies tree closes first.
  Idle();
  if (auto window = driver_.WindowOf(policies)) Act(driver_.Close(window->id));
  EXPECT_TRUE(runtime::WaitEnded(policies, kDeadline));
  // Only after the policies thread has ended, since its window reports to the watch, and before
  // the watch goes out of scope.
  runtime::SetDisplay(&recording_);
}

TEST_F(LaunchEntryTest, TheRegistryIsKeyedByTheEntrysTextNotItsProcedure) {
  // Another module's procedure, registered under the same text.
  const runtime::ThreadNumber other = runtime::Start(berko::kBrwARH, 25000);
  ASSERT_NE(other, runtime::kNoThread);
  {
    // The inner block releases the registry before the tree is used; the launcher needs it from
    // another thread.
    auto registry = rq40::GLO.QVARIA.Acquire();
    registry->Buffer().NOMBRE = "Politicas";
    registry->Buffer().PROCEDIMIENTO = "OTRO:MODULO";
    registry->Buffer().HILO = other;
    registry->Buffer().VALOR = 1.0;
    registry->Add();
    registry->ClearBuffer();
  }
  const TreeRun run = OpenTree();
  ExpandTree(run);
  Choose(run, kPoliticas);
  // The record names another procedure, yet its text matches, so its thread is woken and no
  // policies tree starts. The start of `other` itself was forgotten when the tree opened.
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{PostText(0x400, 0, other)});
}

TEST_F(LaunchEntryTest, AFailedStartRecordsNothingSoTheNextChoiceStartsTheTree) {
  TreeSettings settings;
  settings.hide_after_launch = "1";
  const TreeRun run = OpenTree(settings);
  ExpandTree(run);

  // Set right before the choice, so that the single refusal falls on the policies tree's start.
  runtime::testing::RefuseNextStarts(1);
  Choose(run, kPoliticas);
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{"start Gostu:TreeApp 25000 failed"});
  EXPECT_TRUE(RegistryRecords().empty());
  EXPECT_FALSE(Hidden(run)) << "nothing started, so nothing hides the tree";

  Forget();
  Choose(run, kPoliticas);
  ASSERT_EQ(events_.Started().size(), 1u);
  // A record left by the failed attempt would have turned this choice into a post. The last 1 is
  // the receiver, written runtime::kMainThread in the hiding test.
  EXPECT_EQ(events_.Texts(),
            (std::vector<std::string>{"start Gostu:TreeApp 25000", NotifyText(2, events_.Started()[0], 1)}));
  ASSERT_EQ(RegistryRecords().size(), 1u);
  EXPECT_EQ(RegistryRecords()[0].HILO, events_.Started()[0]);
}

// Keys that the catalogue never writes, on a bare tree window of the test's
// own thread.
struct KeyCase {
  // `module` goes into MODULO and picks the set of keys that is searched; `key` goes into
  // PROCEDIMIENTO and is looked up there.
  const char* module;
  const char* key;
  const char* start;  // nullptr: starts nothing
};

TEST_F(LaunchEntryTest, KeysMatchWhateverTheirLetterCaseAndTrailingBlanksButNotALeadingBlank) {
  // "Cualquiera" starts Adm070 just as "Administracion" does, while "Ayuda" and "Politicas" do not
  // know that key. " Ayuda" with its leading blank is not taken for "Ayuda", so Nux:BrwTHY starts
  // nothing under it.
  const KeyCase cases[] = {
      // The table's own spelling, then capitals, then small letters.
      {"Administracion", "Berko:BrwARH", "start Berko:BrwARH 25000"},
      {"Administracion", "BERKO:BRWARH", "start Berko:BrwARH 25000"},
      {"Administracion", "berko:brwarh", "start Berko:BrwARH 25000"},
      {"Administracion", "Adm070", "start Adm070 25000"},
      {"Administracion", "ADM070", "start Adm070 25000"},
      {"Administracion", "adm070", "start Adm070 25000"},
      {"Administracion", "Adm010", "start Adm010 25000"},
      {"Administracion", "ADM010", "start Adm010 25000"},
      {"Administracion", "adm010", "start Adm010 25000"},
      {"Administracion", "wupa:BrwFMT", "start wupa:BrwFMT 2500"},
      {"Administracion", "WUPA:BRWFMT", "start wupa:BrwFMT 2500"},
      {"Administracion", "wupa:brwfmt", "start wupa:BrwFMT 2500"},
      {"Administracion", "Zept9:BrwTRC", "start Zept9:BrwTRC 25000"},
      {"Administracion", "ZEPT9:BRWTRC", "start Zept9:BrwTRC 25000"},
      {"Administracion", "zept9:brwtrc", "start Zept9:BrwTRC 25000"},
      {"Administracion", "Zept9:BrwDTR", "start Zept9:BrwDTR 25000"},
      {"Administracion", "ZEPT9:BRWDTR", "start Zept9:BrwDTR 25000"},
      {"Administracion", "zept9:brwdtr", "start Zept9:BrwDTR 25000"},
      {"Administracion", "wupa:WinCreaFMT", "start wupa:WinCreaFMT 25000"},
      {"Administracion", "WUPA:WINCREAFMT", "start wupa:WinCreaFMT 25000"},
      {"Administracion", "wupa:wincreafmt", "start wupa:WinCreaFMT 25000"},
      {"Administracion", "Dreno:BrwRMU", "start Dreno:BrwRMU 25000"},
      {"Administracion", "DRENO:BRWRMU", "start Dreno:BrwRMU 25000"},
      {"Administracion", "dreno:brwrmu", "start Dreno:BrwRMU 25000"},
      {"Administracion", "Berko:BrwVSV", "start Berko:BrwVSV 25000"},
      {"Administracion", "BERKO:BRWVSV", "start Berko:BrwVSV 25000"},
      {"Administracion", "berko:brwvsv", "start Berko:BrwVSV 25000"},
      {"Administracion", "Zept9:BrwEPR", "start Zept9:BrwEPR 25000"},
      {"Administracion", "ZEPT9:BRWEPR", "start Zept9:BrwEPR 25000"},
      {"Administracion", "zept9:brwepr", "start Zept9:BrwEPR 25000"},
      {"Administracion", " Adm070", nullptr},
      {"Administracion", "Adm07", nullptr},
      {"Administracion", "BERKO:BRWBAT", nullptr},
      // The module picks the way of starting, in any letter case too.
      {"administracion", "ADM070", "start Adm070 25000"},
      {"Cualquiera", "ADM070", "start Adm070 25000"},
      {"Ayuda", "ADM070", nullptr},
      {"Politicas", "ADM070", nullptr},
      {"Ayuda", "nux:brwthy", "start Nux:BrwTHY 25000 Tvrix:TreeApp,Tvrix"},
      {"AYUDA", "NUX:TreeAyuda", "start Nux:TreeAyuda 25000 Tvrix:TreeApp"},
      {"Ayuda", "AyudasdelSistema", nullptr},
      {" Ayuda", "Nux:BrwTHY", nullptr},
      // The policies tree under its two keys; any other key starts nothing.
      {"Politicas", "GOSTU:TREEAPP", "start Gostu:TreeApp 25000"},
      {"POLITICAS", "gostu:treeapp", "start Gostu:TreeApp 25000"},
      {"Politicas", "GoSTU:TreeAPP34", "start Gostu:TreeApp 25000"},
      {"Politicas", "GOSTU:TREEAPP35", nullptr},
      {"Politicas", " GOSTU:TREEAPP", nullptr},
  };
  // One unit serves all cases, so whatever a case leaves behind must be reset in the loop or by
  // LaunchEntry itself.
  TreeUnit unit;
  for (const KeyCase& entry : cases) {
    SCOPED_TRACE(std::string(entry.module) + " / \"" + entry.key + "\"");
    // Every case uses the text "Una entrada", under which a policies start is registered. Left in
    // place, the record would make the next policies case wake that thread instead of starting
    // one.
    EmptyRegistry();
    Forget();
    unit.state.QPRC = QPRCRecord{};
    unit.state.QPRC.TEXTO = "Una entrada";
    unit.state.QPRC.MODULO = entry.module;
    // Trailing blanks never matter: the fixed field pads every key with them.
    unit.state.QPRC.PROCEDIMIENTO = entry.key;
    unit.state.HideAfterLaunch = "1";
    unit.manager.LaunchEntry();
    if (entry.start == nullptr) {
      EXPECT_EQ(events_.Texts(), std::vector<std::string>{});
      // The loop never resets LastThread. For " Adm070", which follows a case that started a
      // thread, this holds only if LaunchEntry clears the old number.
      EXPECT_EQ(unit.state.LastThread, runtime::kNoThread);
      EXPECT_FALSE(unit.window.Hidden(0));
    } else {
      ASSERT_EQ(events_.Started().size(), 1u);
      EXPECT_EQ(unit.state.LastThread, events_.Started()[0]);
      EXPECT_EQ(events_.Texts(), (std::vector<std::string>{entry.start, NotifyText(2, unit.state.LastThread, 1)}));
      EXPECT_TRUE(unit.window.Hidden(0));
    }
    // Undoes the hiding, or a following case that starts nothing would find the window hidden.
    unit.window.SetHide(0, false);
  }
}

TEST_F(LaunchEntryTest, TheRegistryRecordHoldsTheClippedTextTheKeyCutToSixtyAndIsSortedByThread) {
  TreeUnit unit;
  const std::string long_key(70, 'K');
  unit.state.QPRC.TEXTO = "Politicas";
  unit.state.QPRC.PROCEDIMIENTO = long_key;
  // AddRunningProcedure takes the thread from LastThread and the text and key from QPRC, so all
  // three are set before each call. Thread 9 goes in before thread 3, yet the records come back as
  // 3, 9.
  unit.state.LastThread = 9;
  unit.manager.AddRunningProcedure();
  unit.state.QPRC.TEXTO = "Otra";
  unit.state.QPRC.PROCEDIMIENTO = "GOSTU:TREEAPP";
  unit.state.LastThread = 3;
  unit.manager.AddRunningProcedure();

  const auto records = RegistryRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].HILO, 3);
  EXPECT_EQ(records[1].HILO, 9);
  EXPECT_EQ(std::string(records[1].NOMBRE.View()), "Politicas");
  // Of the seventy letters K the record keeps the first sixty.
  EXPECT_EQ(std::string(records[1].PROCEDIMIENTO.View()), long_key.substr(0, 60));
  EXPECT_EQ(records[1].VALOR, 1.0);

  // The look-up finds the record by its text alone, and leaves it in the buffer.
  unit.state.QPRC.TEXTO = "Politicas";
  // PROCEDIMIENTO still holds "GOSTU:TREEAPP" from the second record, while the record named
  // "Politicas" holds the letters K. Finding thread 9 thus shows that the key plays no part.
  unit.manager.FindRunningProcedure();
  EXPECT_EQ(unit.state.NotRunning, 0);
  EXPECT_EQ(rq40::GLO.QVARIA.Acquire()->Buffer().HILO, 9);
  unit.state.QPRC.TEXTO = "Ninguna";
  unit.manager.FindRunningProcedure();
  // NotRunning is 0 when a record was found and 1 when none has the text.
  EXPECT_EQ(unit.state.NotRunning, 1);
}

}  // namespace
}  // namespace tavrix::test
