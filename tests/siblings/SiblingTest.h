#pragma once
// What the sibling tests share: the headless display, a spy on the traces
// that renders each event as one line of text (so whole lists compare and
// print readably), and waits with deadlines.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Driver.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/thread/Thread.h"
#include "runtime/trace/Trace.h"

namespace siblingtest {

inline constexpr std::chrono::seconds kDeadline{10};

runtime::HeadlessDisplay& Display();

// {"call":"O_VERIFI","args":["ana","APP         "],"result":1}: texts quoted,
// bytes outside printable ASCII as \xNN.
std::string Render(const runtime::TraceValue& value);
std::string Render(const runtime::TraceEvent& event);

// Records the trace events of one kind while it lives.
class TraceSpy final : public runtime::TraceSink {
 public:
  explicit TraceSpy(std::string kind = "call");
  ~TraceSpy() override;
  void OnTrace(const runtime::TraceEvent& event) override;
  std::vector<std::string> Events() const;
  std::vector<runtime::TraceEvent> Raw() const;

 private:
  std::string kind_;
  mutable std::mutex mutex_;
  std::vector<runtime::TraceEvent> events_;  // guarded by mutex_
};

// The window that `thread` has open once every thread is idle; nullptr when
// there is none by the deadline.
std::shared_ptr<const runtime::WindowSnapshot> WindowOnceIdle(runtime::Driver& driver, runtime::ThreadNumber thread);
// The texts of a snapshot's controls, in their order.
std::vector<std::string> ControlTexts(const runtime::WindowSnapshot& window);

}  // namespace siblingtest
