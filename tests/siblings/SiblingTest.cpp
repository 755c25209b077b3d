/*
 * Turns trace values into one line of JSON-like text and collects trace events for tests to
 * compare. Render and RenderObject call each other, so nested lists and objects come out in full.
 * A TraceSpy stays registered as a sink from construction to destruction; OnTrace fills its list
 * under the mutex, and readers get copies.
 */
#include "SiblingTest.h"

#include <cstdio>
#include <variant>

namespace siblingtest {
namespace {

std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, 0xF1 would reach the %02X below as FFFFFFF1 and be cut to \xFF; as
    // unsigned it gives \xF1, which with its terminator fills the five bytes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string RenderObject(const runtime::TraceObject& object) {
  std::string text = "{";
  for (std::size_t i = 0; i < object.size(); ++i) {
    if (i > 0) text += ",";
    // Fields keep their stored order, so expected text must list them in that order.
    text += Quote(object[i].first) + ":" + Render(object[i].second);
  }
  return text + "}";
}

}  // namespace

std::string Render(const runtime::TraceValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t n) const { return std::to_string(n); }
    std::string operator()(double d) const {
      char text[32];
      // Six significant digits: 0.1234567 gives 0.123457, and 2.0 gives 2, just like the integer.
      std::snprintf(text, sizeof text, "%g", d);
      return text;
    }
    std::string operator()(const std::string& s) const { return Quote(s); }
    std::string operator()(const std::shared_ptr<const runtime::TraceList>& list) const {
      std::string text = "[";
      for (std::size_t i = 0; i < list->size(); ++i) {
        if (i > 0) text += ",";
        text += Render((*list)[i]);
      }
      return text + "]";
    }
    std::string operator()(const std::shared_ptr<const runtime::TraceObject>& object) const {
      return RenderObject(*object);
    }
  };
  return std::visit(Visitor{}, value.Get());
}

std::string Render(const runtime::TraceEvent& event) { return RenderObject(event.fields); }

// Registered in the body, once every member is ready to receive events.
TraceSpy::TraceSpy(std::string kind) : kind_(std::move(kind)) { runtime::AddTraceSink(this); }
TraceSpy::~TraceSpy() { runtime::RemoveTraceSink(this); }

void TraceSpy::OnTrace(const runtime::TraceEvent& event) {
  // Needs no lock, as kind_ does not change after construction.
  if (event.kind != kind_) return;
  std::lock_guard lock(mutex_);
  events_.push_back(event);
}

std::vector<std::string> TraceSpy::Events() const {
  std::vector<std::string> rendered;
  // Raw returns a copy, so rendering runs without holding the mutex.
  for (const runtime::TraceEvent& event : Raw()) rendered.push_back(Render(event));
  return rendered;
}

std::vector<runtime::TraceEvent> TraceSpy::Raw() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::shared_ptr<const runtime::WindowSnapshot> WindowOnceIdle(runtime::Driver& driver, runtime::ThreadNumber thread) {
  // A lookup before the threads settle could return a window about to change.
  if (!driver.WaitIdle(kDeadline)) return nullptr;
  return driver.WindowOf(thread);
}

std::vector<std::string> ControlTexts(const runtime::WindowSnapshot& window) {
  std::vector<std::string> texts;
  for (const runtime::ControlSnapshot& control : window.controls) texts.push_back(control.text);
  return texts;
}

}  // namespace siblingtest
