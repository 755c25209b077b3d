#pragma once
// Records, from any thread and in order, what the tree sends out: the
// procedures it starts, the events it posts, the notifications it sends and
// the calls into the sibling libraries, each as one short text so that a test
// compares the whole list at once:
//   "start wupa:BrwFMT 2500"        "start Nux:BrwTHY 25000 Tvrix:TreeApp,Tvrix"
//   "post 1024 0 -> 7"              "notify 2 7 -> 1"
//   "call O_TRAERTF(TavRIX_TreeApp, TAVRIX      , TAVRIX, TavRIX:TreeApp)"
// A failed start ends in " failed". Non-text arguments of a call show as
// "[n]" for a list of n values (a queue) and "-" for anything else.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/thread/Thread.h"
#include "runtime/trace/Trace.h"

namespace tavrix::test {

class EventSpy final : public runtime::TraceSink {
 public:
  void OnTrace(const runtime::TraceEvent& event) override {
    std::string text;
    runtime::ThreadNumber started = runtime::kNoThread;
    if (event.kind == "start") {
      text = "start " + Text(event["start"]) + " " + Number(event["stack"]);
      if (!event["parameter"].IsNull()) text += " " + Text(event["parameter"]);
      if (!event["failed"].IsNull()) {
        text += " failed";
      } else {
        started = static_cast<runtime::ThreadNumber>(Integer(event["thread"]));
      }
    } else if (event.kind == "post") {
      text = "post " + Number(event["post"]) + " " + Number(event["control"]) + " -> " + Number(event["to"]);
    } else if (event.kind == "notify") {
      text = "notify " + Number(event["notify"]) + " " + Number(event["parameter"]) + " -> " + Number(event["to"]);
    } else if (event.kind == "call") {
      text = "call " + Text(event["call"]) + "(" + Arguments(event["args"]) + ")";
    } else {
      return;
    }
    std::lock_guard lock(mutex_);
    if (event.kind == "call") calls_.push_back(event);
    texts_.push_back(std::move(text));
    if (started != runtime::kNoThread) started_.push_back(started);
    changed_.notify_all();
  }

  std::vector<std::string> Texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }
  // The threads started so far, in order.
  std::vector<runtime::ThreadNumber> Started() const {
    std::lock_guard lock(mutex_);
    return started_;
  }
  // The calls into the sibling libraries, with all their arguments.
  std::vector<runtime::TraceEvent> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Only the texts that begin with `prefix` ("start", "call KVB045").
  std::vector<std::string> Texts(std::string_view prefix) const {
    std::vector<std::string> texts;
    for (std::string& text : Texts()) {
      if (text.starts_with(prefix)) texts.push_back(std::move(text));
    }
    return texts;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    texts_.clear();
    started_.clear();
    calls_.clear();
  }
  // Waits until `count` texts have been recorded; false when the deadline passed.
  bool WaitForCount(std::size_t count, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, deadline, [&] { return texts_.size() >= count; });
  }

  static std::string Text(const runtime::TraceValue& value) {
    const auto* text = std::get_if<std::string>(&value.Get());
    return text == nullptr ? std::string() : *text;
  }
  static std::int64_t Integer(const runtime::TraceValue& value) {
    const auto* number = std::get_if<std::int64_t>(&value.Get());
    return number == nullptr ? 0 : *number;
  }
  static std::string Number(const runtime::TraceValue& value) { return std::to_string(Integer(value)); }

 private:
  static std::string Arguments(const runtime::TraceValue& args) {
    const auto* list = std::get_if<std::shared_ptr<const runtime::TraceList>>(&args.Get());
    if (list == nullptr || *list == nullptr) return {};
    std::string joined;
    for (const runtime::TraceValue& argument : **list) {
      if (!joined.empty()) joined += ", ";
      if (const auto* text = std::get_if<std::string>(&argument.Get())) {
        joined += *text;
      } else if (const auto* items = std::get_if<std::shared_ptr<const runtime::TraceList>>(&argument.Get())) {
        joined += "[" + std::to_string(*items == nullptr ? 0 : (*items)->size()) + "]";
      } else {
        joined += "-";
      }
    }
    return joined;
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> texts_;              // guarded by mutex_
  std::vector<runtime::ThreadNumber> started_;  // guarded by mutex_
  std::vector<runtime::TraceEvent> calls_;      // guarded by mutex_
};

}  // namespace tavrix::test
