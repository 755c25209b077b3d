#pragma once
// The module's tests drive TreeApp as the suite and a person do: the headless
// display stands in for the screen, the sibling stand-ins answer from the
// settings a test gives, and every tree window runs on a runtime thread of
// its own. A spy records the calls into the sibling libraries.
//
// Use from the test's own thread. Every wait has a deadline; none sleeps.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "apps/host/Host.h"
#include "apps/host/Settings.h"
#include "classlib/ToolbarClass.h"
#include "runtime/ForwardingDisplay.h"
#include "runtime/display/Driver.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/display/Snapshot.h"
#include "runtime/text/Text.h"
#include "runtime/thread/Thread.h"
#include "runtime/trace/Trace.h"
#include "runtime/window/Window.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Exports.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeState.h"
#include "tavrix/treewindow/TreeWindow.h"
#include "tavrix/treewindow/TreeWindowDescription.h"

namespace tavrix::test {

inline constexpr std::chrono::seconds kDeadline{20};
inline constexpr std::size_t kTreeStack = hostkit::kTreeStack;

// Records every "call" into a sibling library and every notification, in
// order, from any thread.
class CallSpy final : public runtime::TraceSink {
 public:
  void OnTrace(const runtime::TraceEvent& event) override {
    if (event.kind != "call" && event.kind != "notify") return;
    std::lock_guard lock(mutex_);
    (event.kind == "call" ? calls_ : notifications_).push_back(event);
  }
  std::vector<runtime::TraceEvent> Notifications() const {
    std::lock_guard lock(mutex_);
    return notifications_;
  }
  std::vector<runtime::TraceEvent> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The calls of one name ("O_VERIFI", "LEERSCC", "RQ40:INIT" ...).
  std::vector<runtime::TraceEvent> Named(std::string_view name) const {
    std::vector<runtime::TraceEvent> named;
    for (const runtime::TraceEvent& call : Calls()) {
      if (Text(call["call"]) == name) named.push_back(call);
    }
    return named;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    notifications_.clear();
  }

  static std::string Text(const runtime::TraceValue& value) {
    const auto* text = std::get_if<std::string>(&value.Get());
    return text == nullptr ? std::string() : *text;
  }
  // The arguments of a call as texts, exactly as passed.
  static std::vector<std::string> Arguments(const runtime::TraceEvent& call) {
    std::vector<std::string> texts;
    const auto* list = std::get_if<std::shared_ptr<const runtime::TraceList>>(&call["args"].Get());
    if (list == nullptr || *list == nullptr) return texts;
    for (const runtime::TraceValue& argument : **list) texts.push_back(Text(argument));
    return texts;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<runtime::TraceEvent> calls_;          // guarded by mutex_
  std::vector<runtime::TraceEvent> notifications_;  // guarded by mutex_
};

// The process's display during a test: the headless display, and a record
// of which threads ever had a window on the screen.
class RecordingDisplay final : public runtime::testing_support::ForwardingDisplay {
 public:
  explicit RecordingDisplay(runtime::HeadlessDisplay& headless) : ForwardingDisplay(headless) {}
  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    Note(*snapshot);
    ForwardingDisplay::WindowOpened(std::move(snapshot));
  }
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    Note(*snapshot);
    ForwardingDisplay::WindowChanged(std::move(snapshot));
  }

  bool EverShown(runtime::ThreadNumber thread) const {
    std::lock_guard lock(mutex_);
    return shown_.contains(thread);
  }

 private:
  void Note(const runtime::WindowSnapshot& snapshot) {
    if (!snapshot.shown || snapshot.hidden) return;
    std::lock_guard lock(mutex_);
    shown_.insert(snapshot.thread);
  }

  mutable std::mutex mutex_;
  std::set<runtime::ThreadNumber> shown_;  // guarded by mutex_
};

// What the suite holds when a tree opens, and what the system services
// answer: the host kit's settings, which the suite applies too, with the user
// ANA of group ADM in application TAVRIX unless a test says otherwise.
struct TreeSettings : hostkit::Settings {
  TreeSettings() {
    user = "ANA";
    application = "TAVRIX";
    group = "ADM";
  }
};

// One TreeApp call on its own thread.
struct TreeRun {
  runtime::ThreadNumber thread = runtime::kNoThread;
  struct Outcome {
    std::atomic<bool> returned{false};
    std::atomic<int> response{-1};  // GLOBALRESPONSE after TreeApp returned
    std::atomic<int> request{-1};   // GLOBALREQUEST after TreeApp returned
  };
  std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

inline void ApplySettings(const TreeSettings& settings) {
  const std::optional<std::string> refused = hostkit::ApplySettings(settings);
  EXPECT_EQ(refused, std::nullopt) << "the settings could not be applied";
}

// Answers that grant every key but those listed.
inline kvb40::Answers Denying(std::initializer_list<std::string> keys) {
  kvb40::Answers answers;
  answers.deny.insert(keys.begin(), keys.end());
  return answers;
}
// Answers that grant only the keys listed.
inline kvb40::Answers Allowing(std::initializer_list<std::string> keys) {
  kvb40::Answers answers;
  answers.allow.emplace(keys.begin(), keys.end());
  return answers;
}

// A field of a row of the tree list, by the record's field name.
inline runtime::FieldValue RowField(const runtime::RowSnapshot& row, std::string_view name) {
  if (std::optional<runtime::FieldValue> value = row.fields.Find(name)) return std::move(*value);
  ADD_FAILURE() << "no field " << name;
  return std::string();
}
inline std::string RowText(const runtime::RowSnapshot& row, std::string_view name) {
  const auto value = RowField(row, name);
  const auto* text = std::get_if<std::string>(&value);
  return text == nullptr ? std::string() : std::string(runtime::Clip(*text));
}
inline std::int64_t RowNumber(const runtime::RowSnapshot& row, std::string_view name) {
  const auto value = RowField(row, name);
  const auto* number = std::get_if<std::int64_t>(&value);
  return number == nullptr ? 0 : *number;
}

class TreeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::SetDisplay(&recording_);
    runtime::AddTraceSink(&spy_);
  }

  void TearDown() override {
    for (const auto& window : driver_.Windows()) driver_.Close(window->id);
    EXPECT_TRUE(runtime::WaitAllEnded(kDeadline)) << "a thread of the test did not end";
    runtime::RemoveTraceSink(&spy_);
    runtime::SetDisplay(nullptr);
  }

  // Applies the settings and starts the tree as the suite does (the host kit),
  // then waits until every thread is idle. `tree` runs the window on the new
  // thread: the module's TreeApp, or a test's own manager through
  // RunTreeWindow.
  TreeRun Open(const TreeSettings& settings = {}, std::function<void()> tree = ::TreeApp) {
    ApplySettings(settings);
    TreeRun run;
    run.thread = hostkit::StartTree(std::move(tree), settings.request, [outcome = run.outcome] {
      outcome->response = static_cast<std::uint8_t>(rq40::GLOBALRESPONSE);
      outcome->request = static_cast<std::uint8_t>(rq40::GLOBALREQUEST);
      outcome->returned = true;
    });
    EXPECT_NE(run.thread, runtime::kNoThread);
    EXPECT_TRUE(driver_.WaitIdle(kDeadline));
    return run;
  }

  // The tree window of a run as the person sees it now; nullptr when none.
  std::shared_ptr<const runtime::WindowSnapshot> Tree(const TreeRun& run) const { return driver_.WindowOf(run.thread); }
  const runtime::ControlSnapshot& Control(const TreeRun& run, int number) {
    snapshot_ = Tree(run);
    if (snapshot_ == nullptr || snapshot_->Find(number) == nullptr) {
      ADD_FAILURE() << "no tree window or no control " << number;
      static const runtime::ControlSnapshot none;
      return none;
    }
    return *snapshot_->Find(number);
  }
  // The rows of ?LIST1: every record of the menu queue, in order.
  std::vector<runtime::RowSnapshot> Rows(const TreeRun& run) {
    const auto& list = Control(run, LIST1);
    return list.rows == nullptr ? std::vector<runtime::RowSnapshot>{} : *list.rows;
  }
  // Captions of the rows the tree list shows (folded branches hidden).
  std::vector<std::string> ShownCaptions(const TreeRun& run) {
    std::vector<std::string> captions;
    for (const auto& row : Rows(run)) {
      if (row.shown) captions.push_back(RowText(row, "TEXTO"));
    }
    return captions;
  }

  // Closes the run's window, if it has one, and waits for its thread to end.
  void Close(const TreeRun& run) {
    if (auto window = Tree(run)) {
      EXPECT_FALSE(driver_.Close(window->id).has_value());
    }
    EXPECT_TRUE(runtime::WaitEnded(run.thread, kDeadline));
    EXPECT_TRUE(run.outcome->returned);
  }

  // Presses a button of the run's window and waits until idle.
  void Press(const TreeRun& run, int control) {
    auto window = Tree(run);
    ASSERT_NE(window, nullptr);
    const runtime::ActionResult result = driver_.Press(window->id, control);
    ASSERT_FALSE(result.has_value()) << result->reason;
    ASSERT_TRUE(driver_.WaitIdle(kDeadline));
  }

  runtime::HeadlessDisplay display_;
  RecordingDisplay recording_{display_};
  runtime::Driver driver_{display_};
  CallSpy spy_;
  std::shared_ptr<const runtime::WindowSnapshot> snapshot_;
};

// A tree window's parts on the calling thread, without its event loop, for
// tests of single operations: the state, the window opened from the
// description with its bindings (not shown), the toolbar and the manager.
struct TreeUnit {
  TreeState state;
  runtime::Window window{TreeWindowDescription(), TreeWindowBindings(state)};
  classlib::ToolbarClass toolbar;
  TreeWindow manager{state, window, toolbar};

  // Fills the queue with records of these levels, captions "1", "2" ...
  void Fill(const std::vector<std::int32_t>& levels) {
    state.QPRCQ.Free();
    int number = 0;
    for (std::int32_t level : levels) {
      state.QPRC = QPRCRecord{};
      state.QPRC.TEXTO = std::to_string(++number);
      state.QPRC.LEVEL = level;
      state.QPRCQ.Add();
    }
  }
  std::vector<std::int32_t> Levels() {
    std::vector<std::int32_t> levels;
    for (std::size_t position = 1; position <= state.QPRCQ.Records(); ++position) {
      QPRCRecord record;
      std::memcpy(&record, state.QPRCQ.RecordBytes(position), sizeof record);
      levels.push_back(record.LEVEL);
    }
    return levels;
  }
};

}  // namespace tavrix::test
