// The tree console ends the module however it ends. A failed write of a
// state (a full disk, a closed pipe) stops it at once: KILL through the host,
// and no further line read.

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "apps/host/Host.h"
#include "apps/host/LinkedModule.h"
#include "apps/treeconsole/TreeConsole.h"
#include "display/console/LineReader.h"
#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/trace/Trace.h"

namespace {

// Takes what is written until its first flush has passed; from then on
// every write fails, as a file on a full disk does.
class FailingAfterFirstFlush final : public std::streambuf {
 public:
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    if (failing_) return traits_type::eof();
    taken.push_back(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (failing_) return 0;
    taken.append(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    if (failing_) return -1;
    failing_ = true;
    return 0;
  }

 private:
  bool failing_ = false;
};

class CallNames final : public runtime::TraceSink {
 public:
  void OnTrace(const runtime::TraceEvent& event) override {
    if (event.kind != "call") return;
    const auto* name = std::get_if<std::string>(&event["call"].Get());
    std::lock_guard lock(mutex_);
    if (name != nullptr) names_.push_back(*name);
  }
  std::vector<std::string> Names() const {
    std::lock_guard lock(mutex_);
    return names_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> names_;  // guarded by mutex_
};

TEST(TreeConsoleEnd, AFailedWriteEndsTheModuleAndReadsNothingMore) {
  runtime::HeadlessDisplay display;
  runtime::SetDisplay(&display);
  CallNames calls;
  runtime::AddTraceSink(&calls);
  FailingAfterFirstFlush buffer;
  std::ostream out(&buffer);
  std::istringstream in("wait\nopen\nquit\n");
  {
    hostkit::Host host{hostkit::Settings{}};
    host.UseModule(hostkit::LinkedModule());
    treeconsole::ConsoleOptions options;
    options.format = treeconsole::OutputFormat::Json;
    treeconsole::TreeConsole console(host, display, options, out);
    host.Init();
    console.Start(treeconsole::OpenAtStart::Yes);
    ASSERT_NE(buffer.taken.find("\"command\":null"), std::string::npos) << "the first state was written";
    console::LineReader reader(in);
    EXPECT_EQ(console.Run(reader), treeconsole::RunEnd::OutputFailed);
    EXPECT_EQ(hostkit::Shutdown(hostkit::kShutdownDeadline), hostkit::Ended::All);
  }
  // "wait" was read and its state failed; "open" was never read.
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "open");
  const std::vector<std::string> names = calls.Names();
  const std::vector<std::string> kills = {"RQ40:KILL",  "KVB40:KILL",   "BERKO:KILL", "WUPA:KILL",
                                          "ZEPT9:KILL", "PADRENO:KILL", "NUX:KILL"};
  ASSERT_GE(names.size(), kills.size());
  EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(kills.size()), names.end()), kills);
  runtime::RemoveTraceSink(&calls);
  runtime::SetDisplay(nullptr);
}

}  // namespace
