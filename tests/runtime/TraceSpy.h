/*
 * Renders trace events as text and collects them while a TraceSpy exists. The spy registers itself
 * as a sink, OnTrace() stores each event under the mutex, and Lines() renders a copy of the stored
 * events on request. The Render() overloads call each other, so nested lists and objects come out
 * in full on the same line.
 */
#pragma once
// Records every trace while it exists, rendered as one line each, so that a
// test compares the whole list with the one it expects.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/trace/Trace.h"

namespace runtime::test {

inline std::string Render(const TraceValue& value);

inline std::string Render(const TraceObject& object) {
  std::string text = "{";
  for (const auto& [name, member] : object) {
    // A size of 1 means only the brace is there, so the first member gets no comma and an empty
    // object gives "{}". Two members give, for example, {thread: 0, failed: true}.
    if (text.size() > 1) text += ", ";
    text += name + ": " + Render(member);
  }
  return text + "}";
}

inline std::string Render(const TraceValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    // %g keeps six significant digits, so 0.1234567 is rendered as 0.123457.
    std::string operator()(double number) const {
      char text[32];
      std::snprintf(text, sizeof text, "%g", number);
      return text;
    }
    // Quotes and bytes above 0x7F inside the text are not escaped; expected lines must hold them
    // as they are.
    std::string operator()(const std::string& text) const { return "\"" + text + "\""; }
    std::string operator()(const std::shared_ptr<const TraceList>& list) const {
      std::string text = "[";
      for (const auto& item : *list) text += (text.size() > 1 ? ", " : "") + Render(item);
      return text + "]";
    }
    std::string operator()(const std::shared_ptr<const TraceObject>& object) const { return Render(*object); }
  };
  return std::visit(Visitor{}, value.Get());
}

inline std::string Render(const TraceEvent& event) { return event.kind + " " + Render(event.fields); }

class TraceSpy : public TraceSink {
 public:
  TraceSpy() { AddTraceSink(this); }
  // The body runs before the members are destroyed, so the spy is removed as a sink while mutex_
  // and events_ still exist.
  ~TraceSpy() override { RemoveTraceSink(this); }

  void OnTrace(const TraceEvent& event) override {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  // Returns a copy, so Lines() can render without holding the lock while other threads go on
  // tracing.
  std::vector<TraceEvent> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // The rendered events of one kind ("" for all).
  std::vector<std::string> Lines(std::string_view kind = "") const {
    std::vector<std::string> lines;
    for (const auto& event : Events()) {
      if (kind.empty() || event.kind == kind) lines.push_back(Render(event));
    }
    return lines;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<TraceEvent> events_;  // guarded by mutex_
};

}  // namespace runtime::test
