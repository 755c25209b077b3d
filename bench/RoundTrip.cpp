// Round trips between two threads: a pinger sends, an echo sends back, a
// thousand times per measured batch. The runtime's inboxes once with the
// owner going to sleep at once and once with its short spin; next to them
// the floors (two threads handing a value through one word, with a futex
// wait and spinning) and Qt's postEvent between two QThreads. The goals are
// judged on the paired runs, which alternate ours and the floor batch by
// batch.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Futex.h"
#include "QtLoops.h"
#include "RoundTally.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/SpinBeforeSleep.h"
#include "runtime/thread/Thread.h"

namespace bench {
namespace {

using namespace std::chrono_literals;

constexpr int kExchanges = 1000;
constexpr int kPing = 1;
constexpr int kGo = 2;
constexpr int kStop = -1;

enum class Spin { Default, None };

class RuntimePair {
 public:
  RuntimePair(RoundTally& tally, Spin spin) {
    // Set before either thread starts. The destructor puts the default back, so a later pair
    // doesn't inherit the zero spin.
    if (spin == Spin::None) runtime::detail::SetSpinBeforeSleep(std::chrono::nanoseconds::zero());
    echo_ = runtime::Start(
        "bench echo",
        [] {
          for (;;) {
            const auto event = std::get<runtime::EventMessage>(runtime::WaitMessage());
            if (event.event == kStop) return;
            runtime::Post(event.event, 0, event.from);
          }
        },
        0);
    // Started second because it captures the echo's number by value. The echo needs no such
    // number: it answers to the `from` of each message.
    pinger_ = runtime::Start(
        "bench pinger",
        [&tally, echo = echo_] {
          int left = 0;
          std::int64_t batches = 0;
          for (;;) {
            const auto event = std::get<runtime::EventMessage>(runtime::WaitMessage());
            if (event.event == kStop) return;
            if (event.event == kGo) {
              // The go message carries the batch size and falls through to send the first ping.
              // With 1000, replies 1 to 999 each send another ping and the 1000th reports the
              // batch, so exactly 1000 round trips are made. The counts live on the pinger's own
              // stack and need no synchronization.
              left = event.control;
            } else if (--left == 0) {
              tally.Handled(batches);
              continue;
            }
            runtime::Post(kPing, 0, echo);
          }
        },
        0);
  }
  ~RuntimePair() {
    runtime::Post(kStop, 0, pinger_);
    runtime::Post(kStop, 0, echo_);
    runtime::WaitEnded(pinger_, 60s);
    runtime::WaitEnded(echo_, 60s);
    runtime::detail::SetSpinBeforeSleep(runtime::detail::kDefaultSpinBeforeSleep);
  }
  std::string Problem() const { return {}; }
  void Go() { runtime::Post(kGo, kExchanges, pinger_); }

 private:
  runtime::ThreadNumber echo_ = runtime::kNoThread;
  runtime::ThreadNumber pinger_ = runtime::kNoThread;
};

enum class Floor { Futex, Spinning };

// The word counts hand-offs: the pinger makes it odd, the echo even.
class FloorPair {
 public:
  FloorPair(RoundTally& tally, Floor floor) : floor_(floor) {
    echo_ = std::thread([this] {
      std::uint32_t seen = 0;
      // With the word at 0, the pinger stores 1, the echo sees it and stores 2, and the pinger
      // takes 2 as its new value. Each side waits for a value other than the last one it knows, so
      // one word carries both directions.
      for (;;) {
        seen = AwaitChange(seen);
        if (seen == kStopWord) return;
        word_.store(++seen, std::memory_order_release);
        Wake();
      }
    });
    pinger_ = std::thread([this, &tally] {
      std::int64_t batches = 0;
      int started = 0;
      std::uint32_t value = 0;
      for (;;) {
        // Waits for `go_` to differ from the last value seen, so a Go that comes before the pinger
        // sleeps isn't lost. Two Go calls seen as one change would run a single batch, so callers
        // await the tally between them.
        go_.wait(started);
        started = go_.load();
        if (started < 0) return;
        for (int i = 0; i < kExchanges; ++i) {
          word_.store(++value, std::memory_order_release);
          Wake();
          value = AwaitChange(value);
        }
        tally.Handled(batches);
      }
    });
  }
  ~FloorPair() {
    go_.store(-1);
    go_.notify_all();
    // The pinger is joined while the echo still answers. After that nobody else is waiting to
    // write the word, so the stop value reaches the echo intact.
    pinger_.join();
    word_.store(kStopWord, std::memory_order_release);
    Wake();
    echo_.join();
  }
  std::string Problem() const { return {}; }
  void Go() {
    go_.fetch_add(1);
    go_.notify_all();
  }

 private:
  static constexpr std::uint32_t kStopWord = 0xFFFFFFFF;

  std::uint32_t AwaitChange(std::uint32_t seen) {
    for (;;) {
      const std::uint32_t now = word_.load(std::memory_order_acquire);
      if (now != seen) return now;
      if (floor_ == Floor::Futex) {
        // The futex sleeps only while the word still equals `seen`, so a store between the load
        // above and this call isn't missed. The loop reads the word again after every wake, which
        // also covers spurious ones.
        FutexWait(word_, seen);
      } else {
        Pause();
      }
    }
  }
  void Wake() {
    if (floor_ == Floor::Futex) FutexWake(word_);
  }

  const Floor floor_;
  std::atomic<std::uint32_t> word_{0};
  std::atomic<int> go_{0};
  std::thread echo_;
  std::thread pinger_;
};

template <QtDispatcher kDispatcher>
class QtPair {
 public:
  explicit QtPair(RoundTally& tally) : loops_(2, kDispatcher) {
    // The handler reads `pinger_` when an event arrives, not when it is built. It may therefore be
    // placed before the pinger exists, as no event is sent until Go. Qt takes ownership of each
    // posted event.
    echo_ = loops_.Place(
        1, std::make_unique<QtHandler>([this](QEvent&) { QCoreApplication::postEvent(pinger_, new QEvent(kQtPing)); }));
    pinger_ = loops_.Place(
        0, std::make_unique<QtHandler>([this, &tally, left = 0, batches = std::int64_t{0}](QEvent& event) mutable {
          if (event.type() == kQtGo) {
            left = static_cast<QtCountEvent&>(event).count;
          } else if (--left == 0) {
            tally.Handled(batches);
            return;
          }
          QCoreApplication::postEvent(echo_, new QEvent(kQtPing));
        }));
  }
  std::string Problem() const { return loops_.Mismatch().empty() ? "" : "Qt runs " + loops_.Mismatch(); }
  void Go() { QCoreApplication::postEvent(pinger_, new QtCountEvent(kQtGo, kExchanges)); }

 private:
  QtLoops loops_;
  QtHandler* echo_ = nullptr;
  QtHandler* pinger_ = nullptr;
};

template <class Pair, class... Options>
void RoundTrip(benchmark::State& state, Options... options) {
  // Declared before the pair so that it is destroyed after it: the pair's threads hold a reference
  // to the tally.
  RoundTally tally(1);
  Pair pair(tally, options...);
  if (std::string problem = pair.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    // After SkipWithError this loop ends without an iteration, and no batch is started.
    for (auto _ : state) {
    }
    return;
  }
  // The tally is never reset, so waits name running totals. One batch runs untimed first to get
  // the threads going; the first measured iteration then waits for a total of 2.
  int batches = 1;
  pair.Go();
  tally.AwaitTotal(batches);
  for (auto _ : state) {
    pair.Go();
    tally.AwaitTotal(++batches);
  }
  state.SetItemsProcessed(state.iterations() * kExchanges);
}

// Both sides in turns within every iteration, batch by batch and in
// alternating order, so that they see the same moment of a machine whose
// load drifts; the figures are the medians of the batches' round trips.
template <class Ours, class Reference>
void PairedRoundTrip(benchmark::State& state, Spin spin, Floor floor) {
  RoundTally ours_tally(1);
  RoundTally reference_tally(1);
  Ours ours(ours_tally, spin);
  Reference reference(reference_tally, floor);
  int ours_batches = 0;
  int reference_batches = 0;
  // Times one batch with its own clock, since an iteration covers both sides, and returns
  // microseconds per round trip: a batch of 2 ms gives 2.0.
  auto batch = [](auto& pair, RoundTally& tally, int& batches) {
    const auto start = std::chrono::steady_clock::now();
    pair.Go();
    tally.AwaitTotal(++batches);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kExchanges;
  };
  // One batch of each side is run and its time discarded before sampling starts.
  batch(ours, ours_tally, ours_batches);
  batch(reference, reference_tally, reference_batches);
  std::vector<double> ours_us;
  std::vector<double> reference_us;
  bool ours_first = true;
  for (auto _ : state) {
    if (ours_first) {
      ours_us.push_back(batch(ours, ours_tally, ours_batches));
      reference_us.push_back(batch(reference, reference_tally, reference_batches));
    } else {
      reference_us.push_back(batch(reference, reference_tally, reference_batches));
      ours_us.push_back(batch(ours, ours_tally, ours_batches));
    }
    ours_first = !ours_first;
  }
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: of four samples, the third
    // smallest. The vector is taken by value, so sorting leaves the samples in order.
    return values.empty() ? 0.0 : values[values.size() / 2];
  };
  state.counters["ours_us"] = median(ours_us);
  state.counters["reference_us"] = median(reference_us);
  // Each iteration makes a batch on both sides, hence the factor of two.
  state.SetItemsProcessed(state.iterations() * 2 * kExchanges);
}

// The options are copied into the closure because it runs after this function has returned. Real
// time is used since the work happens on other threads while the benchmark's thread mostly waits,
// which its CPU time wouldn't show.
template <class Pair, class... Options>
void Register(const char* side, Options... options) {
  const std::string name = std::string("roundtrip/") + side;
  benchmark::RegisterBenchmark(name.c_str(),
                               [options...](benchmark::State& state) { RoundTrip<Pair>(state, options...); })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
}

// The initializer registers everything during static initialization; the bool exists just to run
// it.
[[maybe_unused]] const bool registered = [] {
  Register<RuntimePair>("ours_sleeping", Spin::None);
  Register<FloorPair>("futex_floor", Floor::Futex);
  Register<RuntimePair>("ours_spinning", Spin::Default);
  Register<FloorPair>("atomic_floor", Floor::Spinning);
  Register<QtPair<QtDispatcher::Glib>>("qt_glib");
  Register<QtPair<QtDispatcher::Unix>>("qt_unix");
  benchmark::RegisterBenchmark(
      "roundtrip/paired_asleep",
      [](benchmark::State& state) { PairedRoundTrip<RuntimePair, FloorPair>(state, Spin::None, Floor::Futex); })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  // Like is set against like: the default spin against the spinning floor here, immediate sleep
  // against the futex floor above.
  benchmark::RegisterBenchmark(
      "roundtrip/paired_spinning",
      [](benchmark::State& state) { PairedRoundTrip<RuntimePair, FloorPair>(state, Spin::Default, Floor::Spinning); })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace bench
