// From Start() to idle in the event loop on a fresh thread: TreeApp (access
// checks, the tree built and folded, the control rights, the window shown on
// the headless display) next to a bare thread that starts, blocks on its
// inbox and so reports ready. Both are timed the same way, until WaitIdle()
// returns; closing them is not timed.

#include <benchmark/benchmark.h>

#include <chrono>

#include "TreeSetting.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"

namespace bench {
namespace {

using namespace std::chrono_literals;

constexpr int kStop = -1;

using Clock = std::chrono::steady_clock;

void ReadyBareThread(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    const runtime::ThreadNumber thread = runtime::Start(
        "bench bare",
        [] {
          while (std::get<runtime::EventMessage>(runtime::WaitMessage()).event != kStop) {
          }
        },
        kTreeStack);
    const bool idle = runtime::WaitIdle(10s);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    runtime::Post(kStop, 0, thread);
    if (!idle || !runtime::WaitEnded(thread, 10s)) {
      state.SkipWithError("the bare thread did not settle");
      break;
    }
  }
}

void ReadyTreeApp(benchmark::State& state) {
  HeadlessScreen screen;
  for (auto _ : state) {
    const auto start = Clock::now();
    const runtime::ThreadNumber thread = StartTree();
    const bool idle = runtime::WaitIdle(10s);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!idle || !screen.CloseTree(thread) || !runtime::WaitEnded(thread, 10s)) {
      state.SkipWithError("the tree window did not open and close");
      break;
    }
  }
}

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("start/bare_thread", ReadyBareThread)->UseManualTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("start/tree_app", ReadyTreeApp)->UseManualTime()->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace bench
