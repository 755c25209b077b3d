// One console command, `wait`, with 1 tree window open and with 1,000: what a
// script pays for a line, from reading it to its JSON state written (here to
// nothing). The trees are opened by the console's own `open` before the
// timing starts, and the console ends as at the end of its input.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <streambuf>

#include "apps/host/Host.h"
#include "apps/host/LinkedModule.h"
#include "apps/treeconsole/TreeConsole.h"
#include "display/console/LineSource.h"
#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"

namespace bench {
namespace {

using namespace std::chrono_literals;

constexpr int kCommands = 200;

// Takes every byte and keeps none: the state is built and written in full.
class Nowhere final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// `open` until `trees` are open (the first opens at start), then `wait` for
// every timed iteration, then the end of the input.
class BenchLines final : public console::LineSource {
 public:
  BenchLines(benchmark::State& state, int trees) : state_(state), opens_(trees - 1) {}
  std::optional<console::InputLine> Next() override {
    if (opens_ > 0) {
      --opens_;
      return Line("open");
    }
    if (state_.KeepRunning()) return Line("wait");
    return std::nullopt;
  }

 private:
  static console::InputLine Line(const char* text) {
    console::InputLine line;
    line.text = text;
    line.length = line.text.size();
    return line;
  }
  benchmark::State& state_;
  int opens_;
};

// The host of every run. The module takes INIT once in a process and keeps
// the error and INI managers it was given from then on, also for the trees
// of the other benchmarks, so the host that owns them is kept to the end, as
// the suite keeps its one host: a host of one run, gone after it, left the
// trees opened later with a manager that was no more.
hostkit::Host& ConsoleHost() {
  static hostkit::Host* const host = [] {
    hostkit::Settings settings;
    settings.user = "ANA";
    settings.application = "TAVRIX";
    settings.group = "ADM";
    auto* made = new hostkit::Host(settings);
    made->UseModule(hostkit::LinkedModule());
    return made;
  }();
  return *host;
}

void ConsoleCommand(benchmark::State& state, int trees) {
  runtime::HeadlessDisplay display;
  runtime::SetDisplay(&display);
  {
    hostkit::Host& host = ConsoleHost();
    host.ApplySettings();
    Nowhere nowhere;
    std::ostream out(&nowhere);
    treeconsole::ConsoleOptions options;
    options.format = treeconsole::OutputFormat::Json;
    treeconsole::TreeConsole console(host, display, options, out);
    host.Init();
    console.Start(treeconsole::OpenAtStart::Yes);
    BenchLines lines(state, trees);
    console.Run(lines);
    if (hostkit::Shutdown(hostkit::kShutdownDeadline) != hostkit::Ended::All) {
      state.SkipWithError("the trees did not end");
    }
  }
  runtime::SetDisplay(nullptr);
}

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("console/1_tree", ConsoleCommand, 1)
      ->Iterations(kCommands)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("console/1000_trees", ConsoleCommand, 1000)
      ->Iterations(kCommands)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace bench
