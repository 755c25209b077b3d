// Cross-thread posting: throughput from senders to receivers, and the round
// trip of one event between two threads.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"

namespace {

using namespace std::chrono_literals;

constexpr int kStop = -1;
constexpr int kGo = 1;
constexpr int kWork = 2;
constexpr int kEventsPerSenderAndRound = 20000;

bool IsStop(const runtime::Message& message) {
  const auto* event = std::get_if<runtime::EventMessage>(&message);
  return event != nullptr && event->event == kStop;
}

void ReceiveUntilStop() {
  for (runtime::Message message = runtime::WaitMessage(); !IsStop(message);
       message = runtime::WaitMessage()) {
    benchmark::DoNotOptimize(message);
  }
}

// Each round, every sender posts its share to the receivers in turn. The
// round is over once every thread is idle again: all posted, all handled.
void BM_PostThroughput(benchmark::State& state) {
  const int sender_count = static_cast<int>(state.range(0));
  const int receiver_count = static_cast<int>(state.range(1));
  std::vector<runtime::ThreadNumber> receivers;
  for (int r = 0; r < receiver_count; ++r) {
    receivers.push_back(runtime::Start("bench receiver", ReceiveUntilStop, 0));
  }
  std::vector<runtime::ThreadNumber> senders;
  for (int s = 0; s < sender_count; ++s) {
    senders.push_back(runtime::Start("bench sender", [receivers, s] {
      for (runtime::Message message = runtime::WaitMessage(); !IsStop(message);
           message = runtime::WaitMessage()) {
        for (int i = 0; i < kEventsPerSenderAndRound; ++i) {
          runtime::Post(kWork, 0, receivers[(i + s) % receivers.size()]);
        }
      }
    }, 0));
  }
  if (!runtime::WaitIdle(60s)) state.SkipWithError("threads did not settle");

  for (auto _ : state) {
    for (runtime::ThreadNumber sender : senders) runtime::Post(kGo, 0, sender);
    if (!runtime::WaitIdle(60s)) {
      state.SkipWithError("round did not finish");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * sender_count * kEventsPerSenderAndRound);

  for (runtime::ThreadNumber thread : senders) runtime::Post(kStop, 0, thread);
  for (runtime::ThreadNumber thread : receivers) runtime::Post(kStop, 0, thread);
  runtime::WaitAllEnded(60s);
}
BENCHMARK(BM_PostThroughput)->ArgNames({"senders", "receivers"})->Args({1, 1})->Args({8, 4})
    ->UseRealTime()->Unit(benchmark::kMillisecond);

// The benchmark's thread posts to an echo thread and waits for the answer.
void BM_RoundTrip(benchmark::State& state) {
  runtime::ThreadNumber echo = runtime::Start("bench echo", [] {
    for (runtime::Message message = runtime::WaitMessage(); !IsStop(message);
         message = runtime::WaitMessage()) {
      const auto& event = std::get<runtime::EventMessage>(message);
      runtime::Post(event.event, 0, event.from);
    }
  }, 0);
  for (auto _ : state) {
    runtime::Post(kWork, 0, echo);
    benchmark::DoNotOptimize(runtime::WaitMessage());
  }
  state.SetItemsProcessed(state.iterations());
  runtime::Post(kStop, 0, echo);
  runtime::WaitAllEnded(60s);
}
BENCHMARK(BM_RoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
