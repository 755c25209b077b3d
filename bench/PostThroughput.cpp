// Cross-thread post throughput: senders post events round-robin to
// receivers, each receiver on a thread of its own that handles one event at
// a time. The same senders and the same count of events go to the runtime's
// inboxes, to a mutex and condition-variable inbox, and to QObjects living in
// QThreads (with the glib dispatcher and with Qt's own).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MutexInbox.h"
#include "QtLoops.h"
#include "RoundTally.h"
#include "SenderGang.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"
#include "runtime/trace/Trace.h"

namespace bench {
namespace {

using namespace std::chrono_literals;

// Enough that starting and ending a round (a few wake-ups) is a small part of it.
constexpr int kEventsPerSender = 100000;
constexpr int kWork = 2;
constexpr int kStop = -1;

bool IsStop(const runtime::Message& message) {
  const auto* event = std::get_if<runtime::EventMessage>(&message);
  return event != nullptr && event->event == kStop;
}

class RuntimeReceivers {
 public:
  RuntimeReceivers(int count, RoundTally& tally) {
    for (int r = 0; r < count; ++r) {
      threads_.push_back(runtime::Start(
          "bench receiver",
          [&tally] {
            std::int64_t handled = 0;
            for (runtime::Message message = runtime::WaitMessage(); !IsStop(message);
                 message = runtime::WaitMessage()) {
              tally.Handled(handled);
            }
          },
          0));
    }
  }
  ~RuntimeReceivers() {
    for (runtime::ThreadNumber thread : threads_) runtime::Post(kStop, 0, thread);
    for (runtime::ThreadNumber thread : threads_) runtime::WaitEnded(thread, 60s);
  }
  std::string Problem() const { return {}; }
  void Send(int receiver, int value) { runtime::Post(kWork, value, threads_[receiver]); }

 private:
  std::vector<runtime::ThreadNumber> threads_;
};

// The same receivers with a trace sink installed that does nothing: what
// watching costs a post, the post itself taking the same path.
class TracedRuntimeReceivers : public RuntimeReceivers {
 public:
  TracedRuntimeReceivers(int count, RoundTally& tally) : RuntimeReceivers(count, tally) {
    runtime::AddTraceSink(&sink_);
  }
  ~TracedRuntimeReceivers() { runtime::RemoveTraceSink(&sink_); }

 private:
  struct DoNothing : runtime::TraceSink {
    void OnTrace(const runtime::TraceEvent&) override {}
  };
  DoNothing sink_;
};

class MutexReceivers {
 public:
  MutexReceivers(int count, RoundTally& tally) {
    for (int r = 0; r < count; ++r) {
      inboxes_.push_back(std::make_unique<MutexInbox<runtime::Message>>());
      threads_.emplace_back([&inbox = *inboxes_.back(), &tally] {
        std::int64_t handled = 0;
        for (runtime::Message message = inbox.Pop(); !IsStop(message); message = inbox.Pop()) {
          tally.Handled(handled);
        }
      });
    }
  }
  ~MutexReceivers() {
    for (auto& inbox : inboxes_) inbox->Push(runtime::EventMessage{kStop, 0, 0});
    for (std::thread& thread : threads_) thread.join();
  }
  std::string Problem() const { return {}; }
  void Send(int receiver, int value) { inboxes_[receiver]->Push(runtime::EventMessage{kWork, value, 0}); }

 private:
  std::vector<std::unique_ptr<MutexInbox<runtime::Message>>> inboxes_;
  std::vector<std::thread> threads_;
};

template <QtDispatcher kDispatcher>
class QtReceivers {
 public:
  QtReceivers(int count, RoundTally& tally) : loops_(count, kDispatcher) {
    for (int r = 0; r < count; ++r) {
      receivers_.push_back(
          loops_.Place(r, std::make_unique<QtHandler>(
                              [&tally, handled = std::int64_t{0}](QEvent&) mutable { tally.Handled(handled); })));
    }
  }
  std::string Problem() const { return loops_.Mismatch().empty() ? "" : "Qt runs " + loops_.Mismatch(); }
  void Send(int receiver, int) { QCoreApplication::postEvent(receivers_[receiver], new QEvent(kQtWork)); }

 private:
  QtLoops loops_;
  std::vector<QtHandler*> receivers_;
};

template <class Receivers>
void PostThroughput(benchmark::State& state, int senders, int receivers) {
  RoundTally tally(std::int64_t{kEventsPerSender} * senders / receivers);
  Receivers side(receivers, tally);
  if (std::string problem = side.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    for (auto _ : state) {
    }
    return;
  }
  SenderGang gang(senders, [&side, receivers](int sender) {
    int receiver = sender % receivers;
    for (int i = 0; i < kEventsPerSender; ++i) {
      side.Send(receiver, i);
      if (++receiver == receivers) receiver = 0;
    }
  });
  // One round untimed, so that every thread is up and every inbox has grown.
  int rounds = 1;
  gang.Go();
  tally.AwaitTotal(rounds * receivers);
  for (auto _ : state) {
    gang.Go();
    tally.AwaitTotal(++rounds * receivers);
  }
  state.SetItemsProcessed(state.iterations() * senders * kEventsPerSender);
}

struct Shape {
  const char* name;
  int senders;
  int receivers;
};

template <class Receivers>
void Register(const Shape& shape, const char* side) {
  const std::string name = std::string("post/") + shape.name + "/" + side;
  benchmark::RegisterBenchmark(
      name.c_str(),
      [shape](benchmark::State& state) { PostThroughput<Receivers>(state, shape.senders, shape.receivers); })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = [] {
  for (const Shape& shape : {Shape{"1to1", 1, 1}, Shape{"8to4", 8, 4}}) {
    Register<RuntimeReceivers>(shape, "ours");
    Register<MutexReceivers>(shape, "mutex_cv");
    Register<QtReceivers<QtDispatcher::Glib>>(shape, "qt_glib");
    Register<QtReceivers<QtDispatcher::Unix>>(shape, "qt_unix");
  }
  Register<TracedRuntimeReceivers>(Shape{"1to1", 1, 1}, "ours_traced");
  return true;
}();

}  // namespace
}  // namespace bench
