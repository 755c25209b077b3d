// A procedure the tree started that fails at once: it throws out of its
// window, or its window closes as soon as it opens so that it returns. The
// runtime ends its thread cleanly and the tree goes on: it can be shown
// again, folded, and launch again, and a policies tree that ended that way
// leaves no record behind to block the next start.
//
// The fault is injected through the display: the procedure's window is opened
// on the display from the procedure's own thread, so a display that throws
// there makes the procedure throw, and one that asks the window to close makes
// it return.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/ForwardingDisplay.h"
#include "runtime/display/Display.h"
#include "runtime/thread/Input.h"
#include "runtime/thread/Thread.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/treewindow/Controls.h"
#include "tests/runtime/TraceSpy.h"
#include "tests/stress/StressSupport.h"
#include "tests/tavrix/LaunchFixture.h"

namespace stress {
namespace {

using tavrix::test::kDeadline;
using tavrix::test::TreeRun;

enum class Fault { Throws, ReturnsAtOnce };

// Passes everything on to the test's display, except that the first window
// opened with the armed name fails as told.
class FaultyDisplay final : public runtime::testing_support::ForwardingDisplay {
 public:
  using ForwardingDisplay::ForwardingDisplay;

  void Arm(std::string window_name, Fault fault) {
    std::lock_guard lock(mutex_);
    armed_ = std::move(window_name);
    fault_ = fault;
  }

  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    std::optional<Fault> fault;
    {
      std::lock_guard lock(mutex_);
      if (!armed_.empty() && snapshot->name == armed_) {
        fault = fault_;
        armed_.clear();
      }
    }
    if (fault == Fault::Throws) throw std::runtime_error("injected fault in " + snapshot->name);
    const std::uint64_t id = snapshot->id;
    ForwardingDisplay::WindowOpened(std::move(snapshot));
    if (fault == Fault::ReturnsAtOnce) {
      runtime::Input close;
      close.kind = runtime::InputKind::CloseRequest;
      runtime::PostInput(id, close);
    }
  }

 private:
  std::mutex mutex_;
  std::string armed_;            // guarded by mutex_; empty: nothing armed
  Fault fault_ = Fault::Throws;  // guarded by mutex_
};

struct FaultCase {
  const char* entry;        // caption of the entry chosen; nullptr: ?Button1
  const char* window_name;  // of the procedure's window
  const char* procedure;    // as traces name it
  Fault fault;
};

const FaultCase kCases[] = {
    {"Formatos Generales", "WUPA$BRWFMT", "wupa:BrwFMT", Fault::Throws},
    {"Instalaci\xF3n de Archivos", "BERKO$BRWARH", "Berko:BrwARH", Fault::ReturnsAtOnce},
    {"Registro", "NUX$BRWTHY", "Nux:BrwTHY", Fault::Throws},
    {"Buscar Ayuda sobre...", "NUX$TREEAYUDA", "Nux:TreeAyuda", Fault::ReturnsAtOnce},
    {nullptr, "BERKO$BRWBAT", "Berko:BrwBAT", Fault::Throws},
    {"Politicas", "GOSTU$TREEAPP", "Gostu:TreeApp", Fault::ReturnsAtOnce},
};

class FaultSiblingProcedure : public tavrix::test::LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    runtime::SetDisplay(&faulty_);
  }

  // The "returned" trace of a thread; null when there is none.
  static const runtime::TraceEvent* Returned(const std::vector<runtime::TraceEvent>& events,
                                             runtime::ThreadNumber thread) {
    for (const runtime::TraceEvent& event : events) {
      if (event.kind == "returned" && tavrix::test::EventSpy::Integer(event["thread"]) == thread) return &event;
    }
    return nullptr;
  }

  // One case: open a tree that hides after a launch, make the procedure fail,
  // and see the tree go on.
  void Check(const FaultCase& fault) {
    tavrix::test::TreeSettings settings;
    settings.hide_after_launch = "1";
    SCOPED_TRACE(std::string(fault.procedure) + (fault.fault == Fault::Throws ? " throws" : " returns at once"));
    const TreeRun run = OpenTree(settings);
    ExpandTree(run);
    runtime::test::TraceSpy traces;
    faulty_.Arm(fault.window_name, fault.fault);
    if (fault.entry == nullptr) {
      Press(run, tavrix::BUTTON1);
    } else {
      Choose(run, fault.entry);
    }
    ASSERT_EQ(events_.Started().size(), 1u);
    const runtime::ThreadNumber failed = events_.Started()[0];
    ASSERT_TRUE(runtime::WaitEnded(failed, kDeadline));
    const std::vector<runtime::TraceEvent> traced = traces.Events();
    const runtime::TraceEvent* returned = Returned(traced, failed);
    ASSERT_NE(returned, nullptr) << "no end of the procedure was reported";
    EXPECT_EQ(tavrix::test::EventSpy::Text((*returned)["returned"]), fault.procedure);
    if (fault.fault == Fault::Throws) {
      EXPECT_EQ(tavrix::test::EventSpy::Text((*returned)["exception"]),
                std::string("injected fault in ") + fault.window_name);
    } else {
      EXPECT_TRUE((*returned)["exception"].IsNull());
    }
    EXPECT_TRUE(rq40::GLO.QVARIA.Records().empty()) << "the ended procedure left its record";

    // The tree goes on: shown again, folded, and launching the same entry
    // again starts a new procedure that works.
    ASSERT_TRUE(runtime::IsAlive(run.thread));
    if (fault.entry != nullptr) {
      EXPECT_TRUE(Hidden(run)) << "a launch that started a thread hides the tree";
      ShowAgain(run);
    }
    Press(run, tavrix::BUTTON8);
    ExpandTree(run);
    if (fault.entry == nullptr) {
      Press(run, tavrix::BUTTON1);
    } else {
      Choose(run, fault.entry);
    }
    ASSERT_EQ(events_.Started().size(), 1u);
    const runtime::ThreadNumber again = events_.Started()[0];
    EXPECT_TRUE(runtime::IsAlive(again));
    EXPECT_NE(driver_.WindowOf(again), nullptr) << "the procedure started again shows no window";

    if (fault.entry != nullptr) ShowAgain(run);
    if (auto window = driver_.WindowOf(again)) {
      ASSERT_FALSE(driver_.Close(window->id).has_value());
    }
    ASSERT_TRUE(runtime::WaitEnded(again, kDeadline));
    Close(run);
    runs_.clear();
  }

  FaultyDisplay faulty_{recording_};
};

TEST_F(FaultSiblingProcedure, AProcedureThatThrowsOrReturnsAtOnceEndsCleanlyAndTheTreeGoesOn) {
  for (const FaultCase& fault : kCases) Check(fault);
}

// A policies tree that throws must still leave the registry: its record would
// name a thread that has gone, and every later choice of "Politicas" would
// wake it instead of starting the tree.
TEST_F(FaultSiblingProcedure, APoliciesTreeThatThrowsLeavesNoRecordToBlockTheNextStart) {
  Check({"Politicas", "GOSTU$TREEAPP", "Gostu:TreeApp", Fault::Throws});
}

}  // namespace
}  // namespace stress
