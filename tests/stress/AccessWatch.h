#pragma once
// Watches, from every thread at once, what the access property test needs:
// the entries each tree window ever showed (every snapshot it sent to the
// display), the procedures started and by which thread, the calls of the
// security definition and the help generator, and how much each thread has
// done (traces and attribute writes on it), so that a test can tell that an
// attempt changed nothing. It is the process's display, passing everything on.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/ForwardingDisplay.h"
#include "runtime/display/Display.h"
#include "runtime/text/Text.h"
#include "runtime/trace/Trace.h"
#include "tavrix/treewindow/TreeWindowDescription.h"
#include "tests/tavrix/EventSpy.h"

namespace stress {

class AccessWatch final : public runtime::testing_support::ForwardingDisplay, public runtime::TraceSink {
 public:
  struct Start {
    runtime::ThreadNumber from = runtime::kNoThread;
    runtime::ThreadNumber thread = runtime::kNoThread;
    std::string procedure;
  };
  struct Call {
    runtime::ThreadNumber thread = runtime::kNoThread;
    std::string name;
  };

  using ForwardingDisplay::ForwardingDisplay;

  // Display.
  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    NoteShown(*snapshot);
    ForwardingDisplay::WindowOpened(std::move(snapshot));
  }
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    NoteShown(*snapshot);
    ForwardingDisplay::WindowChanged(std::move(snapshot));
  }

  // Traces.
  void OnTrace(const runtime::TraceEvent& event) override {
    using tavrix::test::EventSpy;
    const runtime::ThreadNumber thread = runtime::ThisThread();
    std::lock_guard lock(mutex_);
    ++activity_[thread];
    if (event.kind == "start" && event["failed"].IsNull()) {
      starts_.push_back({static_cast<runtime::ThreadNumber>(EventSpy::Integer(event["from"])),
                         static_cast<runtime::ThreadNumber>(EventSpy::Integer(event["thread"])),
                         EventSpy::Text(event["start"])});
    } else if (event.kind == "call") {
      const std::string name = EventSpy::Text(event["call"]);
      if (name == "KVB045" || name == "Nux:GenAyuda") calls_.push_back({thread, name});
    }
  }

  int Activity(runtime::ThreadNumber thread) const {
    std::lock_guard lock(mutex_);
    const auto found = activity_.find(thread);
    return found == activity_.end() ? 0 : found->second;
  }
  // Every key the tree window of `thread` ever showed.
  std::set<std::string> ShownKeys(runtime::ThreadNumber thread) const {
    std::lock_guard lock(mutex_);
    const auto found = shown_.find(thread);
    return found == shown_.end() ? std::set<std::string>{} : found->second;
  }
  std::vector<Start> Starts() const {
    std::lock_guard lock(mutex_);
    return starts_;
  }
  std::vector<Call> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    activity_.clear();
    shown_.clear();
    starts_.clear();
    calls_.clear();
  }

 private:
  void NoteShown(const runtime::WindowSnapshot& snapshot) {
    if (snapshot.name != tavrix::TreeWindowDescription().name) return;
    std::set<std::string> keys;
    for (const runtime::ControlSnapshot& control : snapshot.controls) {
      if (control.rows == nullptr) continue;
      for (const runtime::RowSnapshot& row : *control.rows) {
        const std::optional<runtime::FieldValue> key = row.fields.Find("PROCEDIMIENTO");
        const auto* text = key ? std::get_if<std::string>(&*key) : nullptr;
        if (text != nullptr) keys.insert(std::string(runtime::Clip(*text)));
      }
    }
    std::lock_guard lock(mutex_);
    shown_[snapshot.thread].insert(keys.begin(), keys.end());
  }

  mutable std::mutex mutex_;
  std::map<runtime::ThreadNumber, int> activity_;                 // guarded by mutex_
  std::map<runtime::ThreadNumber, std::set<std::string>> shown_;  // guarded by mutex_
  std::vector<Start> starts_;                                     // guarded by mutex_
  std::vector<Call> calls_;                                       // guarded by mutex_
};

}  // namespace stress
