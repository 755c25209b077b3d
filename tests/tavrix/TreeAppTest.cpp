// TreeApp, the tree window's start and end and its description, as the suite
// and a person meet them.

#include <gtest/gtest.h>

#include "AttributeWrites.h"
#include "TreeFixture.h"
#include "classlib/Level.h"
#include "tavrix/module/ModuleServices.h"
#include "tavrix/treewindow/TreeApp.h"

namespace tavrix::test {
namespace {

using TreeAppTest = TreeFixture;

constexpr std::uint8_t kAllGranted = 0;

// Denying the window's own key must end the thread before anything is shown. TreeRun's outcome
// starts with -1 in both numbers, so the 0 and Fatal found at the end prove that TreeApp ran and
// wrote them.
TEST_F(TreeAppTest, RefusedUserNeverSeesTheWindowAndNoRightsAreRead) {
  TreeSettings settings;
  settings.process = "Berko:BrwVSV";
  settings.request = 4;
  settings.answers = Denying({"TavRIX:TreeApp"});
  const TreeRun run = Open(settings);
  ASSERT_TRUE(runtime::WaitEnded(run.thread, kDeadline));

  // The recording display is asked, not the driver: it remembers threads that ever had a visible
  // window, so a window that opened and closed again before this line would still be found.
  EXPECT_FALSE(recording_.EverShown(run.thread));
  EXPECT_TRUE(run.outcome->returned);
  // The only question asked is the one about the window itself.
  const auto calls = spy_.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(CallSpy::Text(calls[0]["call"]), "O_VERIFI");
  // The application name is passed padded with blanks to 12 characters, six letters and six
  // spaces. CallSpy keeps arguments exactly as passed, so a clipped name would not match here.
  EXPECT_EQ(CallSpy::Arguments(calls[0]), (std::vector<std::string>{"ANA", "TAVRIX      ", "TavRIX:TreeApp"}));
  // The window puts its own name into KVB:PROCESO even when the user is refused, replacing the
  // "Berko:BrwVSV" set above.
  EXPECT_EQ(rq40::KVB.PROCESO.Get(), "TavRIX:TreeApp");
  EXPECT_EQ(run.outcome->request, 0);
  EXPECT_EQ(run.outcome->response, static_cast<int>(classlib::Level::Fatal));
}

// Writes of runtime attributes and the access checks, in the order they happen.
class OrderSpy final : public runtime::TraceSink {
 public:
  // Both kinds of event go into one list, because the tests compare positions between them. An
  // attribute write becomes "attribute control:number=value" with the numbers in decimal, and a
  // call becomes its name and its last argument, as in "O_VERIFI ADMNOMINA". The event is parsed
  // before the lock is taken, so the mutex covers just the append.
  void OnTrace(const runtime::TraceEvent& event) override {
    if (const std::optional<AttributeWrite> write = AttributeWriteOf(event)) {
      std::lock_guard lock(mutex_);
      order_.push_back("attribute " + std::to_string(write->control) + ":" + std::to_string(write->number) + "=" +
                       std::to_string(write->value));
      return;
    }
    if (event.kind != "call") return;
    const auto arguments = CallSpy::Arguments(event);
    std::lock_guard lock(mutex_);
    order_.push_back(CallSpy::Text(event["call"]) + " " + (arguments.empty() ? "" : arguments.back()));
  }
  // Returns a copy made under the lock, so a caller can keep iterators into it while tree threads
  // go on adding entries.
  std::vector<std::string> Order() const {
    std::lock_guard lock(mutex_);
    return order_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> order_;  // guarded by mutex_
};

// The order matters here, not just the final values: both writes have to come before the first
// access check on a menu entry. The expected texts are built with to_string because OrderSpy
// writes decimal numbers, so 0x7A47 appears as 31303.
TEST_F(TreeAppTest, BotonSSetsTheWindowAttributesBeforeTheTreeIsBuilt) {
  const std::string kStacking = "attribute 0:" + std::to_string(0x7A47) + "=19";
  const std::string kStackingFlags = "attribute 0:" + std::to_string(0x7A48) + "=16";
  struct Case {
    std::string boton;
    bool sets;
  };
  // Just the capital "S" switches the attributes on. The small letter, another letter and an empty
  // value all leave them unset.
  for (const Case& c : {Case{"S", true}, Case{"s", false}, Case{"N", false}, Case{"", false}}) {
    SCOPED_TRACE("GLO:BOTON '" + c.boton + "'");
    OrderSpy order;
    runtime::AddTraceSink(&order);
    TreeSettings settings;
    settings.boton = c.boton;
    const TreeRun run = Open(settings);
    const auto window = Tree(run);
    ASSERT_NE(window, nullptr);
    runtime::RemoveTraceSink(&order);

    const auto log = order.Order();
    const auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry); };
    const auto first_entry_check = at("O_VERIFI ADMNOMINA");
    // This must hold before the comparisons below. If the check were missing, its position would
    // be the end of the log, and a write made at any time would count as earlier.
    ASSERT_NE(first_entry_check, log.end());
    // An entry that is not in the log yields log.end(), which is never before the check. One
    // comparison therefore covers both a write that is missing and a write that comes too late.
    EXPECT_EQ(at(kStacking) < first_entry_check, c.sets);
    EXPECT_EQ(at(kStackingFlags) < first_entry_check, c.sets);
    EXPECT_EQ(window->attributes.contains(0x7A47), c.sets);
    if (c.sets) {
      EXPECT_EQ(window->attributes.at(0x7A47), 19);
      EXPECT_EQ(window->attributes.at(0x7A48), 16);
    }
    Close(run);
  }
}

TEST_F(TreeAppTest, OpensShownWithTheTreeTitleFocusOnTheFirstButtonAndEveryControlUsable) {
  const TreeRun run = Open();
  const auto window = Tree(run);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->shown);
  EXPECT_EQ(window->name, TreeWindowDescription().name);
  // The description itself has an empty title, so this text is set while the window opens.
  EXPECT_EQ(window->title, "Administracion");
  EXPECT_EQ(window->focus, BUTTON1);
  ASSERT_EQ(window->controls.size(), TreeWindowDescription().controls.size());
  for (const runtime::ControlSnapshot& control : window->controls) {
    SCOPED_TRACE(control.name);
    EXPECT_FALSE(control.hidden);
    EXPECT_FALSE(control.disabled);
  }

  // The reference points into the snapshot that `window` holds, so it stays valid for the whole
  // test whatever the live window does.
  const auto& tree = *window->Find(LIST1);
  EXPECT_EQ(tree.attributes.at(0x7CFD), 10);
  const auto& flat = *window->Find(LIST2);
  // Both lists show the same records in the same order, so a row number
  // names the same entry in either.
  ASSERT_NE(tree.rows, nullptr);
  ASSERT_NE(flat.rows, nullptr);
  // Without this, two empty lists would pass the row comparison below with nothing compared.
  ASSERT_FALSE(tree.rows->empty());
  ASSERT_EQ(tree.rows->size(), flat.rows->size());
  for (std::size_t i = 0; i < tree.rows->size(); ++i) {
    EXPECT_EQ((*tree.rows)[i].record, (*flat.rows)[i].record);
    EXPECT_EQ((*tree.rows)[i].text, (*flat.rows)[i].text);
  }

  EXPECT_EQ(window->Find(LOC_EXACT)->value, "0") << "LOC:EXACT starts not ticked";
  // The suite's main thread is told that a tree is ready, and the hot keys
  // are alerted.
  const auto notifications = spy_.Notifications();
  ASSERT_EQ(notifications.size(), 1u);
  // The numbers in a trace event are 64-bit. std::get throws on another type, which fails the test
  // instead of comparing a wrong value.
  EXPECT_EQ(std::get<std::int64_t>(notifications[0]["notify"].Get()), 1);
  EXPECT_EQ(std::get<std::int64_t>(notifications[0]["parameter"].Get()), 0);
  EXPECT_EQ(std::get<std::int64_t>(notifications[0]["to"].Get()), runtime::kMainThread);
  EXPECT_EQ(std::get<std::int64_t>(notifications[0]["from"].Get()), run.thread);
  EXPECT_NE(std::find(window->alerted_keys.begin(), window->alerted_keys.end(), 0x47A), window->alerted_keys.end());
  EXPECT_NE(std::find(window->alerted_keys.begin(), window->alerted_keys.end(), 0x47B), window->alerted_keys.end());
  Close(run);
}

TEST_F(TreeAppTest, PreselectsTheProcedureInHandInAnExpandedTree) {
  struct Case {
    std::string process;
    std::int32_t selected;  // 0: the tree stays collapsed, nothing selected
  };
  // Matching ignores case and trailing blanks, but a leading blank counts, so " Berko:BrwVSV"
  // finds nothing. The expected numbers are rows counted from 1: "Nux:GenAyuda" is 17, the last of
  // the 17 rows. An unknown or empty name leaves the tree collapsed.
  const Case cases[] = {
      {"Berko:BrwVSV", 9},
      {"BERKO:BRWVSV", 9},
      {"berko:brwvsv", 9},
      {"Berko:BrwVSV   ", 9},
      {"Nux:GenAyuda", 17},
      {"Nada:Nada", 0},
      {"", 0},
      {" Berko:BrwVSV", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("KVB:PROCESO '" + c.process + "'");
    TreeSettings settings;
    settings.process = c.process;
    const TreeRun run = Open(settings);
    const auto& tree = Control(run, LIST1);
    EXPECT_EQ(tree.selected, c.selected);
    ASSERT_NE(tree.rows, nullptr);
    ASSERT_EQ(tree.rows->size(), 17u);
    const bool expanded = c.selected != 0;
    // The sign of the level tells whether a branch is open: 1 is expanded and -1 is collapsed.
    // Indexes 0 and 13 are the two top rows, the ones still shown when everything is folded.
    EXPECT_EQ((*tree.rows)[0].level, expanded ? 1 : -1);
    EXPECT_EQ((*tree.rows)[13].level, expanded ? 1 : -1);
    // ShownCaptions takes a new snapshot through Control, which may free the one `tree` refers to.
    // The checks that read `tree` therefore come before it.
    EXPECT_EQ(ShownCaptions(run).size(), expanded ? 17u : 2u);
    Close(run);
    EXPECT_EQ(rq40::KVB.PROCESO.Get(), "TavRIX:TreeApp");
  }
}

TEST_F(TreeAppTest, RequestOfTheThreadIsTheWindowsAndBothPerThreadValuesAreCleared) {
  TreeSettings settings;
  settings.request = 2;
  settings.answers.read_rights = "1";
  settings.answers.controls["?Button1"] = "2X";
  const TreeRun run = Open(settings);
  // Request 2 reached the window: the "2" right applies only under it.
  EXPECT_TRUE(Control(run, BUTTON1).disabled);
  Close(run);
  EXPECT_EQ(run.outcome->request, 0);
  // The window was closed by the person: the manager's response.
  EXPECT_EQ(run.outcome->response, classlib::kRequestCancelled);
}

// A tree window standing on a base whose Init and Kill end with chosen
// levels, after doing what the window manager's own do.
class LevelTreeWindow final : public TreeWindow {
 public:
  LevelTreeWindow(TreeState& state, runtime::Window& window, classlib::ToolbarClass& toolbar,
                  std::optional<classlib::Level> init, std::optional<classlib::Level> kill)
      : TreeWindow(state, window, toolbar), init_(init), kill_(kill) {}

 protected:
  // The real BaseInit runs first, so its effects take place even when a chosen level then replaces
  // its result. Without a chosen level the real one passes through.
  classlib::Level BaseInit() override {
    const classlib::Level level = TreeWindow::BaseInit();
    return init_.value_or(level);
  }
  classlib::Level BaseKill() override {
    const classlib::Level level = TreeWindow::BaseKill();
    return kill_.value_or(level);
  }

 private:
  const std::optional<classlib::Level> init_;
  const std::optional<classlib::Level> kill_;
};

// A level chosen for Init ends the run at once and becomes the response; one chosen for Kill does
// so after a normal run. With neither, closing the window gives kRequestCancelled. Odd values such
// as 7 and 9 show that the level is passed on as a number and not mapped to another.
TEST_F(TreeAppTest, LevelsOfTheBaseInitAndKillPassBackUnchanged) {
  const auto level = [](int value) { return static_cast<classlib::Level>(value); };
  struct Case {
    std::optional<classlib::Level> init, kill;
    int response;
  };
  const Case cases[] = {
      {level(3), {}, 3}, {level(5), {}, 5}, {level(7), {}, 7},
      {{}, level(5), 5}, {{}, level(9), 9}, {{}, {}, classlib::kRequestCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("init " + std::to_string(int(c.init.value_or(level(0)))) + " kill " +
                 std::to_string(int(c.kill.value_or(level(0)))));
    TreeSettings settings;
    // A name other than the window's own, so the check below can tell an untouched KVB:PROCESO
    // from one that was overwritten.
    settings.process = "Adm070";
    const TreeRun run = Open(settings, [c] { RunTreeWindow<LevelTreeWindow>(c.init, c.kill); });
    if (c.init) {
      // Stopped at once: nothing asked, nothing shown, KVB:PROCESO untouched.
      ASSERT_TRUE(runtime::WaitEnded(run.thread, kDeadline));
      EXPECT_FALSE(recording_.EverShown(run.thread));
      EXPECT_TRUE(spy_.Calls().empty());
      EXPECT_EQ(rq40::KVB.PROCESO.Get(), "Adm070");
    } else {
      ASSERT_NE(Tree(run), nullptr);
    }
    Close(run);
    EXPECT_EQ(run.outcome->response, c.response);
    // A Kill that stopped early leaves the procedure name with the errors.
    const bool name_left = !c.init && c.kill;
    EXPECT_EQ(CurrentErrors().ProcedureName(), name_left ? "TavRIX:TreeApp" : "");
    // The name and the recorded calls outlast the run, so both are cleared here; otherwise they
    // would show up in the next case's checks.
    CurrentErrors().SetProcedureName();
    spy_.Clear();
  }
}

// Init and Kill are called directly on the test's thread, without an event loop, so the per-thread
// values can be set before and read between the two calls. They start at 4 and 7 so that the zeros
// found later must come from Init.
TEST(TreeWindowInit, HandsTheManagerItsItemsAndClearsTheThreadsRequestAndResponse) {
  ApplySettings(TreeSettings{});
  rq40::GLOBALREQUEST = 4;
  rq40::GLOBALRESPONSE = 7;
  TreeUnit unit;
  ASSERT_EQ(unit.manager.Init(), classlib::Level::Benign);
  // The manager has to take the request before the per-thread value is cleared: it keeps 4 while
  // GLOBALREQUEST reads 0 below.
  EXPECT_EQ(unit.manager.Request, 4);
  EXPECT_EQ(unit.manager.FirstField, BUTTON1);
  // The addresses are compared, not the values, because the manager must work on this thread's own
  // VCR request and on the shared error and translator objects, not on copies.
  EXPECT_EQ(unit.manager.VCRRequest, &rq40::VCRREQUEST.ThisThreadsAtomic());
  EXPECT_EQ(unit.manager.Errors, &CurrentErrors());
  EXPECT_EQ(unit.manager.Toolbar(), &unit.toolbar);
  EXPECT_EQ(unit.manager.Translator(), &ModuleTranslator());
  EXPECT_EQ(unit.manager.GetWindow(), &unit.window);
  EXPECT_EQ(unit.manager.OwnerWindow(), nullptr);
  EXPECT_EQ(static_cast<int>(rq40::GLOBALREQUEST), 0);
  EXPECT_EQ(static_cast<int>(rq40::GLOBALRESPONSE), 0);
  EXPECT_EQ(CurrentErrors().ProcedureName(), "TavRIX:TreeApp");
  EXPECT_EQ(unit.state.QPRCQ.Records(), 17u);

  // The end empties the tree and takes the name back; KVB:PROCESO stays.
  EXPECT_EQ(unit.manager.Kill(), classlib::Level::Benign);
  EXPECT_EQ(unit.state.QPRCQ.Records(), 0u);
  EXPECT_EQ(CurrentErrors().ProcedureName(), "");
  EXPECT_EQ(rq40::KVB.PROCESO.Get(), "TavRIX:TreeApp");
}

// A tree window that notes what reaches the base's Run(number, request).
class RunSpyTreeWindow final : public TreeWindow {
 public:
  using TreeWindow::TreeWindow;
  std::vector<std::pair<int, int>> runs;  // (number, request)

 protected:
  // Notes the request as it arrives from TreeWindow's Run, after any change made there, then lets
  // the base do its work.
  classlib::Level BaseRun(std::uint16_t number, std::uint8_t request) override {
    runs.emplace_back(number, request);
    return TreeWindow::BaseRun(number, request);
  }
};

// The four flags are added up in one byte. A sum of 0 turns the request into 6 whatever it was;
// any other sum lets it through. So {0, 0, 0, 1} with request 3 passes 3, while {128, 128, 0, 0}
// adds up to 256, which is 0 in a byte, and passes 6.
TEST(TreeWindowRun, ViewOnlyRequestWhenTheUserHasNoAccessFlag) {
  struct Case {
    std::array<std::uint8_t, 4> flags;
    std::uint8_t request;
    std::uint8_t passed;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0, 6}, {{0, 0, 0, 0}, 1, 6}, {{0, 0, 0, 0}, 2, 6},     {{0, 0, 0, 0}, 6, 6}, {{1, 0, 0, 0}, 2, 2},
      {{0, 0, 0, 1}, 3, 3}, {{1, 1, 1, 1}, 0, 0}, {{128, 128, 0, 0}, 2, 6},  // the BYTE sum wraps to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags[0]) + "," + std::to_string(c.flags[1]) + "," +
                 std::to_string(c.flags[2]) + "," + std::to_string(c.flags[3]) + " request " +
                 std::to_string(c.request));
    TreeSettings settings;
    settings.flags = c.flags;
    ApplySettings(settings);
    TreeState state;
    // The bindings tie the window to `state`, and the manager refers to all three objects. They
    // are declared in this order so that they are destroyed after whatever uses them.
    runtime::Window window(TreeWindowDescription(), TreeWindowBindings(state));
    classlib::ToolbarClass toolbar;
    RunSpyTreeWindow manager(state, window, toolbar);
    ASSERT_EQ(manager.Init(), classlib::Level::Benign);
    EXPECT_EQ(manager.Run(4, c.request), classlib::Level::Benign);
    // Comparing the whole list also proves that the base's Run was reached exactly once.
    EXPECT_EQ(manager.runs, (std::vector<std::pair<int, int>>{{4, c.passed}}));
    manager.Kill();
  }
}

}  // namespace
}  // namespace tavrix::test
