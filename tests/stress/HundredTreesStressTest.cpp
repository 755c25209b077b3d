// A hundred tree windows on a hundred threads at once, between the module's
// INIT and KILL: each folds and unfolds its tree, searches an entry and
// launches it, then the person closes it. Every thread ends and nothing is
// left: no window, no registry record.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "apps/host/Host.h"
#include "apps/host/LinkedModule.h"
#include "runtime/thread/Thread.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/treewindow/Controls.h"
#include "tests/stress/StressSupport.h"
#include "tests/tavrix/LaunchFixture.h"

namespace stress {
namespace {

using tavrix::test::kDeadline;
using tavrix::test::TreeRun;

constexpr int kTrees = 100;

struct Target {
  const char* caption;  // ISO 8859-1; the search text too
  const char* started;  // the procedure its launch starts
};

// The entries that start a procedure of their own. No caption is part of an
// earlier one, so a search from the top finds the entry itself.
const Target kTargets[] = {
    {"Politicas", "Gostu:TreeApp"},
    {"Formatos Generales", "wupa:BrwFMT"},
    {"Creacion de Formatos Patron", "wupa:WinCreaFMT"},
    {"Referencias de Multiples Relaciones", "Dreno:BrwRMU"},
    {"Estructura Administrativa", "Zept9:BrwTRC"},
    {"Compa\xF1ias para Estructuras Administrativas", "Zept9:BrwEPR"},
    {"Tablas de Estructura Administrativa", "Zept9:BrwDTR"},
    {"Variables Generales de Usuario", "Berko:BrwVSV"},
    {"Instalaci\xF3n de Archivos", "Berko:BrwARH"},
    {"Companias de Acceso", "Adm070"},
    {"Administracion de Seguridad", "Adm010"},
    {"Registro", "Nux:BrwTHY"},
    {"Buscar Ayuda sobre...", "Nux:TreeAyuda"},
};
constexpr int kTargetCount = static_cast<int>(std::size(kTargets));

class StressHundredTrees : public tavrix::test::LaunchFixture {
 protected:
  // Queues one action on every tree, then lets them all act at once.
  template <class Action>
  void OnEveryTree(const std::vector<TreeRun>& runs, Action action) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const runtime::ActionResult result = action(i, Id(runs[i]));
      ASSERT_FALSE(result.has_value()) << "tree " << i << ": " << result->reason;
    }
    Idle();
  }

  std::string StartName(const std::string& text) {
    // "start NAME STACK[ PARAMETER]"
    const std::size_t end = text.find(' ', 6);
    return text.substr(6, end - 6);
  }
};

TEST_F(StressHundredTrees, AHundredTreesFoldSearchAndLaunchAtOnceThenEveryThreadEnds) {
  const Stopwatch watch;
  // The suite's host, for the life of the process: the module keeps its
  // managers after KILL, and a repetition of this test runs INIT again.
  static hostkit::Host host{tavrix::test::TreeSettings{}};
  host.UseModule(hostkit::LinkedModule());
  host.ApplySettings();
  host.Init();

  std::vector<TreeRun> runs(kTrees);
  for (TreeRun& run : runs) {
    run.thread = host.OpenTree([outcome = run.outcome] { outcome->returned = true; });
    ASSERT_NE(run.thread, runtime::kNoThread);
  }
  Idle();
  runs_ = runs;
  for (const TreeRun& run : runs) ASSERT_NE(Tree(run), nullptr) << "tree of thread " << run.thread;
  const int branch = 1;  // "Administracion"
  const std::size_t collapsed = ShownCaptions(runs[0]).size();

  // Folding: all open, the first branch folded and unfolded, all closed and
  // all open again.
  OnEveryTree(runs, [&](std::size_t, std::uint64_t window) { return driver_.Press(window, tavrix::BUTTON7); });
  const std::size_t all = Rows(runs[0]).size();
  for (const TreeRun& run : runs) ASSERT_EQ(ShownCaptions(run).size(), all);
  OnEveryTree(runs,
              [&](std::size_t, std::uint64_t window) { return driver_.Fold(window, tavrix::LIST1, branch, true); });
  for (const TreeRun& run : runs) ASSERT_EQ(ShownCaptions(run).size(), all - 12) << "the branch did not fold";
  OnEveryTree(runs,
              [&](std::size_t, std::uint64_t window) { return driver_.Fold(window, tavrix::LIST1, branch, false); });
  OnEveryTree(runs, [&](std::size_t, std::uint64_t window) { return driver_.Press(window, tavrix::BUTTON8); });
  for (const TreeRun& run : runs) ASSERT_EQ(ShownCaptions(run).size(), collapsed);
  OnEveryTree(runs, [&](std::size_t, std::uint64_t window) { return driver_.Press(window, tavrix::BUTTON7); });

  // Searching: each tree looks for its entry, which the search selects and
  // shows in the search entry.
  OnEveryTree(runs, [&](std::size_t i, std::uint64_t window) {
    return driver_.Type(window, tavrix::LOC_FIND, kTargets[i % kTargetCount].caption);
  });
  std::vector<std::int32_t> found(kTrees);
  for (int i = 0; i < kTrees; ++i) {
    const std::string caption = kTargets[i % kTargetCount].caption;
    found[i] = RowOf(runs[i], caption);
    ASSERT_EQ(Control(runs[i], tavrix::LIST1).selected, found[i]) << "tree " << i << " did not find " << caption;
    ASSERT_EQ(Value(runs[i], tavrix::LOC_FIND), caption);
  }

  // Launching, all at once: the policies tree once, every other procedure
  // once for each tree that chose it.
  Forget();
  OnEveryTree(runs,
              [&](std::size_t i, std::uint64_t window) { return driver_.Confirm(window, tavrix::LIST1, found[i]); });
  std::map<std::string, int> expected;
  for (int i = 0; i < kTrees; ++i) ++expected[kTargets[i % kTargetCount].started];
  const int choosing_policies = expected["Gostu:TreeApp"];
  expected["Gostu:TreeApp"] = 1;
  std::map<std::string, int> started;
  for (const std::string& text : events_.Texts("start")) ++started[StartName(text)];
  EXPECT_EQ(started, expected);
  ASSERT_EQ(rq40::GLO.QVARIA.Records().size(), 1u);
  const runtime::ThreadNumber policies = rq40::GLO.QVARIA.Records()[0].HILO;
  EXPECT_EQ(events_.Texts("post 1024 ").size(), std::size_t(choosing_policies - 1));

  // The person closes every tree; the procedures they started go on.
  for (const TreeRun& run : runs) Close(run);
  for (const TreeRun& run : runs) ASSERT_FALSE(runtime::IsAlive(run.thread));
  runs_.clear();
  std::vector<runtime::ThreadNumber> procedures = events_.Started();
  ASSERT_EQ(procedures.size(), std::size_t(kTrees - choosing_policies + 1));

  // KILL ends the siblings, which close their procedures; the policies tree
  // is not theirs, and closes with the suite. KILL works once in a process
  // (the host calls it once): on a repetition of this test the suite's end
  // closes everything.
  spy_.Clear();
  host.Kill();
  const bool killed = !spy_.Named("BERKO:KILL").empty();
  for (runtime::ThreadNumber thread : procedures) {
    if (thread == policies || !killed) continue;
    ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline)) << "KILL did not end thread " << thread;
  }
  for (const auto& window : driver_.Windows()) {
    ASSERT_FALSE(driver_.Close(window->id).has_value());
  }
  ASSERT_TRUE(runtime::WaitAllEnded(kDeadline));
  EXPECT_TRUE(driver_.Windows().empty());
  EXPECT_TRUE(rq40::GLO.QVARIA.Records().empty());
  watch.Report(std::to_string(kTrees) + " trees and " + std::to_string(procedures.size()) + " procedures" +
               (killed ? ", KILL ending the siblings" : ", after an earlier KILL"));
}

}  // namespace
}  // namespace stress
