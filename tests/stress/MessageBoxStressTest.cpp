// A message box open over one tree window while posts keep arriving for it
// and the other trees go on working: the tree acts on none of the posts while
// the box waits for its answer, and on all of them afterwards, in the order
// they came, before what its answer asked for.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "runtime/thread/Thread.h"
#include "runtime/trace/Trace.h"
#include "runtime/window/Events.h"
#include "tavrix/module/Interface.h"
#include "tavrix/treewindow/Controls.h"
#include "tests/stress/StressSupport.h"
#include "tests/tavrix/EventSpy.h"
#include "tests/tavrix/LaunchFixture.h"

namespace stress {
namespace {

using tavrix::test::TreeRun;

constexpr int kCycles = 10;
constexpr int kPairs = 100;  // "Ocultar" accepted, then "show the tree again"
constexpr int kOtherTrees = 4;

// What one thread does, in the order it does it: its Hide writes, the
// notifications it sends, the message boxes it opens and the procedures it
// starts. All of them are reported on that thread itself.
class ThreadDoings final : public runtime::TraceSink {
 public:
  void Follow(runtime::ThreadNumber thread) {
    std::lock_guard lock(mutex_);
    thread_ = thread;
    lines_.clear();
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

  void OnTrace(const runtime::TraceEvent& event) override {
    using tavrix::test::EventSpy;
    if (const auto write = tavrix::test::AttributeWriteOf(event)) {
      if (write->number == tavrix::test::kHideAttribute && write->control == 0) {
        Add(runtime::ThisThread(), "hide " + std::to_string(write->value));
      }
    } else if (event.kind == "notify") {
      Add(runtime::ThisThread(),
          "notify " + EventSpy::Number(event["notify"]) + " " + EventSpy::Number(event["parameter"]));
    } else if (event.kind == "message" || event.kind == "start") {
      Add(runtime::ThisThread(), event.kind);
    }
  }

 private:
  void Add(runtime::ThreadNumber thread, std::string line) {
    std::lock_guard lock(mutex_);
    if (thread == thread_) lines_.push_back(std::move(line));
  }

  std::mutex mutex_;
  runtime::ThreadNumber thread_ = runtime::kNoThread;  // guarded by mutex_
  std::vector<std::string> lines_;                     // guarded by mutex_
};

class StressMessageBox : public tavrix::test::LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    runtime::AddTraceSink(&doings_);
  }
  void TearDown() override {
    LaunchFixture::TearDown();
    runtime::RemoveTraceSink(&doings_);
  }

  ThreadDoings doings_;
};

TEST_F(StressMessageBox, PostsForATreeUnderAMessageBoxWaitForTheAnswerAndKeepTheirOrder) {
  const Stopwatch watch;
  const TreeRun boxed = OpenTree();
  std::vector<TreeRun> others;
  for (int i = 0; i < kOtherTrees; ++i) {
    others.push_back(OpenTree());
    ExpandTree(others.back());
  }
  const std::int32_t formatos = RowOf(others[0], tavrix::test::kFormatosGenerales);
  doings_.Follow(boxed.thread);

  std::vector<std::string> after_answer;
  for (int pair = 0; pair < kPairs; ++pair) {
    after_answer.insert(after_answer.end(), {"hide 1", "notify 2 0", "hide 0"});
  }
  // Yes asks to search again from the first row: that comes after the posts,
  // finds nothing again and asks again.
  after_answer.push_back("message");

  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    Act(driver_.Type(Id(boxed), tavrix::LOC_FIND, "zzz"));
    ASSERT_NE(MessageOver(boxed), nullptr) << "the search did not ask";
    ASSERT_EQ(doings_.Take(), std::vector<std::string>{"message"});

    for (int pair = 0; pair < kPairs; ++pair) {
      runtime::Post(runtime::event::kAccepted, tavrix::BUTTON4, boxed.thread);
      runtime::Notify(9, boxed.thread, pair);
      runtime::Post(tavrix::kShowTreeEvent, 0, boxed.thread);
    }
    // The other trees work meanwhile: each folds, unfolds and launches.
    Forget();
    for (const TreeRun& other : others) ASSERT_FALSE(driver_.Press(Id(other), tavrix::BUTTON8).has_value());
    Idle();
    for (const TreeRun& other : others) ASSERT_FALSE(driver_.Press(Id(other), tavrix::BUTTON7).has_value());
    Idle();
    for (const TreeRun& other : others) {
      ASSERT_FALSE(driver_.Confirm(Id(other), tavrix::LIST1, formatos).has_value());
    }
    Idle();
    EXPECT_EQ(events_.Texts("start").size(), std::size_t{kOtherTrees}) << "the other trees did not launch";
    EXPECT_EQ(doings_.Take(), std::vector<std::string>{}) << "the tree acted under its message box";
    ASSERT_NE(MessageOver(boxed), nullptr);
    EXPECT_FALSE(Hidden(boxed));

    Answer(boxed, runtime::Button::Yes);
    EXPECT_EQ(doings_.Take(), after_answer);
    ASSERT_NE(MessageOver(boxed), nullptr);
    EXPECT_FALSE(Hidden(boxed));
    Answer(boxed, runtime::Button::No);
    EXPECT_EQ(doings_.Take(), std::vector<std::string>{});
  }
  watch.Report(std::to_string(kCycles) + " message boxes over a tree, each with " + std::to_string(3 * kPairs) +
               " posts and notifications waiting and " + std::to_string(kOtherTrees) + " other trees launching");
}

}  // namespace
}  // namespace stress
