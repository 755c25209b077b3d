// 10,000 headless tree windows at once, each TreeApp on a thread of its own:
// the time from the first Start() until every thread is idle in its event
// loop, and the resident memory the process gained per window. Once with the
// headless display, once with a display that keeps only the windows' ids,
// which shows how much of it is the display's own bookkeeping. start_s tells
// how much of the time the one starting thread spent in Start() itself.
//
// Each round runs in a fresh process of this same program, so that the
// resident figure does not depend on what earlier benchmarks left in the
// allocator; the child reports its figures on its standard output.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ManyWindows.h"
#include "TreeSetting.h"
#include "WindowIdsDisplay.h"
#include "runtime/display/Display.h"
#include "runtime/thread/Thread.h"

extern char** environ;

namespace bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWindows = 10000;
constexpr const char* kHeadless = "headless";
constexpr const char* kIdsOnly = "ids_only";

double ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

struct Figures {
  double idle_s = 0;
  double start_s = 0;  // of idle_s, the time the starting thread took to start them all
  double kib_per_window = 0;
};

// The process's display for one round: the headless display, or one that
// keeps nothing but the ids of the open windows.
class ScreenFor {
 public:
  explicit ScreenFor(bool headless) {
    if (headless) {
      headless_.emplace();
    } else {
      GrantEverything();
      runtime::SetDisplay(&ids_);
    }
  }
  ~ScreenFor() {
    if (!headless_) runtime::SetDisplay(nullptr);
  }
  std::vector<std::uint64_t> OpenWindows() const { return headless_ ? headless_->OpenWindows() : ids_.OpenWindows(); }

 private:
  std::optional<HeadlessScreen> headless_;
  WindowIdsDisplay ids_;
};

std::optional<Figures> OpenAll(bool headless, int count) {
  runtime::AdoptMainThread();
  ScreenFor screen(headless);
  std::vector<runtime::ThreadNumber> threads;
  threads.reserve(count);
  const double before = ResidentKiB();
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) threads.push_back(StartTree());
  const auto started_all = Clock::now();
  const bool idle = runtime::WaitIdle(120s);
  Figures figures;
  figures.idle_s = std::chrono::duration<double>(Clock::now() - start).count();
  figures.start_s = std::chrono::duration<double>(started_all - start).count();
  figures.kib_per_window = (ResidentKiB() - before) / count;

  const std::vector<std::uint64_t> windows = screen.OpenWindows();
  CloseWindows(windows);
  const bool ended = runtime::WaitAllEnded(120s);
  const bool started = std::find(threads.begin(), threads.end(), runtime::kNoThread) == threads.end();
  if (!idle || !started || windows.size() != static_cast<std::size_t>(count) || !ended) return std::nullopt;
  return figures;
}

// Runs this program again as a child for one round and reads its figures.
std::optional<Figures> OpenAllInChild(const char* kind, std::string& error) {
  int out[2];
  if (pipe(out) != 0) {
    error = "no pipe";
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string flag = std::string(kWindowsChildFlag) + kind;
  char self[] = "/proc/self/exe";
  char* arguments[] = {self, flag.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "the child round failed: " + text;
    return std::nullopt;
  }
  Figures figures;
  if (std::sscanf(text.c_str(), "idle_s=%lf start_s=%lf kib_per_window=%lf", &figures.idle_s, &figures.start_s,
                  &figures.kib_per_window) != 3) {
    error = "the child said: " + text;
    return std::nullopt;
  }
  return figures;
}

void TenThousandWindows(benchmark::State& state, const char* kind) {
  for (auto _ : state) {
    std::string error;
    const std::optional<Figures> figures = OpenAllInChild(kind, error);
    if (!figures) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(figures->idle_s);
    state.counters["idle_s"] = figures->idle_s;
    state.counters["start_s"] = figures->start_s;
    state.counters["kib_per_window"] = figures->kib_per_window;
  }
}

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("windows/10000/headless", TenThousandWindows, kHeadless)
      ->Iterations(1)
      ->Repetitions(3)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("windows/10000/ids_only", TenThousandWindows, kIdsOnly)
      ->Iterations(1)
      ->Repetitions(3)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

int RunWindowsChild(std::string_view kind) {
  int count = kWindows;
  if (const std::size_t slash = kind.find('/'); slash != std::string_view::npos) {
    const std::string_view digits = kind.substr(slash + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (error != std::errc() || end != digits.data() + digits.size() || count <= 0) {
      std::printf("bad window count in %.*s\n", static_cast<int>(kind.size()), kind.data());
      return 1;
    }
    kind = kind.substr(0, slash);
  }
  const std::optional<Figures> figures = OpenAll(kind == kHeadless, count);
  if (!figures) {
    std::printf("not every tree window opened, went idle and closed\n");
    return 1;
  }
  std::printf("idle_s=%.6f start_s=%.6f kib_per_window=%.3f\n", figures->idle_s, figures->start_s,
              figures->kib_per_window);
  return 0;
}

}  // namespace bench
