#pragma once
// The tree as a person drives it, for the tests of launching, commands, help,
// search and window events: TreeFixture's windows and stand-ins, plus a spy of
// what the tree sends out (EventSpy), a watcher of the attributes it writes,
// and a registry that starts and ends every test empty.
//
// Use from the test's own thread. Every wait has a deadline; none sleeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "runtime/display/Driver.h"
#include "runtime/thread/Thread.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/launch/LaunchTexts.h"
#include "tavrix/module/Interface.h"
#include "tavrix/treewindow/Controls.h"
#include "tests/tavrix/AttributeWrites.h"
#include "tests/tavrix/EventSpy.h"
#include "tests/tavrix/TreeFixture.h"

namespace tavrix::test {

// Captions of the catalogue, as the tree shows them (ISO 8859-1).
inline constexpr const char* kPoliticas = "Politicas";
inline constexpr const char* kFormatosGenerales = "Formatos Generales";

// Records every attribute write of the windows: (control, number, value).
class AttributeSpy final : public runtime::TraceSink {
 public:
  using Write = std::tuple<int, int, std::int64_t>;
  void OnTrace(const runtime::TraceEvent& event) override {
    const std::optional<AttributeWrite> write = AttributeWriteOf(event);
    if (!write) return;
    std::lock_guard lock(mutex_);
    writes_.emplace_back(write->control, write->number, write->value);
  }
  std::vector<Write> Writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    writes_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Write> writes_;  // guarded by mutex_
};

inline void EmptyRegistry() {
  auto registry = rq40::GLO.QVARIA.Acquire();
  registry->Free();
  registry->ClearBuffer();
}

class LaunchFixture : public TreeFixture {
 protected:
  void SetUp() override {
    TreeFixture::SetUp();
    EmptyRegistry();
    runtime::AddTraceSink(&events_);
    runtime::AddTraceSink(&attributes_);
  }

  void TearDown() override {
    // A hidden tree takes no input from the person, so it could not be closed.
    for (const TreeRun& run : runs_) {
      if (runtime::IsAlive(run.thread)) runtime::Post(kShowTreeEvent, 0, run.thread);
    }
    Idle();
    TreeFixture::TearDown();
    runtime::RemoveTraceSink(&attributes_);
    runtime::RemoveTraceSink(&events_);
    EmptyRegistry();
  }

  // Opens a tree, waits until it is idle and forgets what its opening sent.
  TreeRun OpenTree(const TreeSettings& settings = {}) {
    TreeRun run = Open(settings);
    runs_.push_back(run);
    Forget();
    return run;
  }
  // Shows a hidden tree again, as the suite does with event 99999.
  void ShowAgain(const TreeRun& run) {
    runtime::Post(kShowTreeEvent, 0, run.thread);
    Idle();
  }
  void Forget() {
    events_.Clear();
    attributes_.Clear();
  }
  void Idle() { ASSERT_TRUE(driver_.WaitIdle(kDeadline)); }

  std::uint64_t Id(const TreeRun& run) {
    auto window = Tree(run);
    EXPECT_NE(window, nullptr);
    return window == nullptr ? 0 : window->id;
  }
  bool Hidden(const TreeRun& run) {
    auto window = Tree(run);
    EXPECT_NE(window, nullptr);
    return window != nullptr && window->hidden;
  }
  // The record number of the entry with this caption; 0 when none.
  std::int32_t RowOf(const TreeRun& run, std::string_view caption) {
    for (const auto& row : Rows(run)) {
      if (RowText(row, "TEXTO") == caption) return row.record;
    }
    ADD_FAILURE() << "no entry " << caption;
    return 0;
  }
  std::string Value(const TreeRun& run, int control) { return Control(run, control).value; }

  // Acts as the person and waits until every thread is idle.
  void Act(const runtime::ActionResult& result) {
    ASSERT_FALSE(result.has_value()) << result->reason;
    Idle();
  }
  // Unfolds the whole tree with "Expandir Todo", then forgets what that sent.
  void ExpandTree(const TreeRun& run) {
    Press(run, BUTTON7);
    Forget();
  }
  // Double-clicks the entry with this caption in the unfolded tree.
  void Choose(const TreeRun& run, std::string_view caption) {
    const std::int32_t row = RowOf(run, caption);
    ASSERT_NE(row, 0);
    Act(driver_.Confirm(Id(run), LIST1, row));
  }

  // The message box open over the tree; nullptr when none.
  std::shared_ptr<const runtime::MessageRequest> MessageOver(const TreeRun& run) {
    return driver_.MessageOver(Id(run));
  }
  void Answer(const TreeRun& run, runtime::Button button) {
    auto message = MessageOver(run);
    ASSERT_NE(message, nullptr) << "no message box over the tree";
    Act(driver_.Answer(message->id, button));
  }

  static std::string PostText(int event, int control, runtime::ThreadNumber to) {
    return "post " + std::to_string(event) + " " + std::to_string(control) + " -> " + std::to_string(to);
  }
  static std::string NotifyText(int code, std::int32_t parameter, runtime::ThreadNumber to) {
    return "notify " + std::to_string(code) + " " + std::to_string(parameter) + " -> " + std::to_string(to);
  }

  EventSpy events_;
  AttributeSpy attributes_;
  std::vector<TreeRun> runs_;
};

}  // namespace tavrix::test
