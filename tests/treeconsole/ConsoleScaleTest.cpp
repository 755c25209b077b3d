// What one console command costs does not depend on how many trees were
// opened before it, closed or still open beside the one it acts on: `wait`
// with many trees costs what it costs with one. Timed as ratios within one
// run, so that a slow or loaded machine slows both sides alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "apps/host/Host.h"
#include "apps/host/LinkedModule.h"
#include "apps/treeconsole/TreeConsole.h"
#include "display/console/LineSource.h"
#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTrees = 200;
constexpr int kWaits = 15;
// With one tree the state is mostly that tree; beside it, every other tree
// adds its thread to "trees" and nothing else.
constexpr double kMostTimes = 4;

// Takes every byte and keeps none.
class Nowhere final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Hands out its lines and notes when each was asked for: a line's cost is
// the time until the next one is asked for.
class TimedLines final : public console::LineSource {
 public:
  void Add(const std::string& line, int times = 1) {
    for (int i = 0; i < times; ++i) lines_.push_back(line);
  }
  std::optional<console::InputLine> Next() override {
    asked_.push_back(Clock::now());
    if (lines_.empty()) return std::nullopt;
    console::InputLine line;
    line.text = lines_.front();
    line.length = line.text.size();
    lines_.pop_front();
    return line;
  }
  // The median cost of the `count` lines from the `first` (0 for the first
  // line handed out).
  double MedianMs(std::size_t first, std::size_t count) const {
    std::vector<double> costs;
    for (std::size_t i = first; i < first + count && i + 1 < asked_.size(); ++i) {
      costs.push_back(std::chrono::duration<double, std::milli>(asked_[i + 1] - asked_[i]).count());
    }
    if (costs.empty()) return 0;
    std::sort(costs.begin(), costs.end());
    return costs[costs.size() / 2];
  }

 private:
  std::deque<std::string> lines_;
  std::vector<Clock::time_point> asked_;
};

TEST(ConsoleScale, ACommandCostsTheSameBesideManyTreesOpenedBefore) {
  runtime::HeadlessDisplay display;
  runtime::SetDisplay(&display);
  TimedLines lines;
  // One tree open; then as many opened and closed again; then as many open
  // beside the first.
  lines.Add("wait", kWaits);
  const std::size_t alone = 0;
  for (int i = 0; i < kTrees; ++i) {
    lines.Add("open");
    lines.Add("close");
  }
  const std::size_t after_closed = kWaits + 2 * kTrees;
  lines.Add("wait", kWaits);
  lines.Add("open", kTrees);
  const std::size_t beside_open = after_closed + kWaits + kTrees;
  lines.Add("wait", kWaits);
  Nowhere nowhere;
  std::ostream out(&nowhere);
  {
    hostkit::Settings settings;
    settings.user = "ANA";
    hostkit::Host host(settings);
    ASSERT_EQ(host.ApplySettings(), std::nullopt);
    host.UseModule(hostkit::LinkedModule());
    treeconsole::ConsoleOptions options;
    options.format = treeconsole::OutputFormat::Json;
    treeconsole::TreeConsole console(host, display, options, out);
    host.Init();
    console.Start(treeconsole::OpenAtStart::Yes);
    EXPECT_EQ(console.Run(lines), treeconsole::RunEnd::EndOfInput);
    EXPECT_EQ(hostkit::Shutdown(hostkit::kShutdownDeadline), hostkit::Ended::All);
  }
  runtime::SetDisplay(nullptr);

  const double one = lines.MedianMs(alone, kWaits);
  const double closed = lines.MedianMs(after_closed, kWaits);
  const double open = lines.MedianMs(beside_open, kWaits);
  RecordProperty("wait_ms_one_tree", std::to_string(one));
  RecordProperty("wait_ms_after_closed", std::to_string(closed));
  RecordProperty("wait_ms_beside_open", std::to_string(open));
  EXPECT_LE(closed, kMostTimes * one) << kTrees << " trees opened and closed before: " << closed << " ms against "
                                      << one << " ms";
  EXPECT_LE(open, kMostTimes * one) << kTrees << " trees open beside: " << open << " ms against " << one << " ms";
}

}  // namespace
