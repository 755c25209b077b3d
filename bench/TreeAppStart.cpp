// From Start() to idle in the event loop on a fresh thread: TreeApp (access
// checks, the tree built and folded, the control rights, the window shown on
// the headless display) next to a bare thread that starts, blocks on its
// inbox and so reports ready. Both are timed the same way, until WaitIdle()
// returns; closing them is not timed.
//
// And the same tree with its rights in a security store, which it reads
// once as it opens: on a PostgreSQL server on 127.0.0.1 through ODBC, next
// to an SQLite file, both holding the same rights (StoreSetting.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "StoreSetting.h"
#include "TreeSetting.h"
#include "apps/host/Host.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"
#include "siblings/kvb40/Kvb40.h"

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

// Trees opened with one store before the other store's turn.
constexpr int kTreesPerBatch = 20;

// One tree from its start to idle, then closed; its seconds to idle, or
// nullopt when it did not open and close.
std::optional<double> OpenTree(HeadlessScreen& screen) {
  const auto start = Clock::now();
  const runtime::ThreadNumber thread = StartTree();
  const bool idle = runtime::WaitIdle(10s);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!idle || !screen.CloseTree(thread) || !runtime::WaitEnded(thread, 10s)) return std::nullopt;
  return seconds;
}

// What the services said of a store that failed, on a tree's thread: a
// failing store answers "refused" at once, which would time nothing real.
class StoreFailures {
 public:
  StoreFailures() {
    kvb40::SetStoreErrorReporter([this](const std::string& error) {
      std::lock_guard lock(mutex_);
      if (first_.empty()) first_ = error;
    });
  }
  ~StoreFailures() { kvb40::SetStoreErrorReporter({}); }
  StoreFailures(const StoreFailures&) = delete;
  StoreFailures& operator=(const StoreFailures&) = delete;

  std::string First() const {
    std::lock_guard lock(mutex_);
    return first_;
  }

 private:
  mutable std::mutex mutex_;
  std::string first_;  // guarded by mutex_
};

// The statements a server was given (log_statement = all) that its log
// holds past `offset` bytes.
long StatementsSince(const std::string& log, std::uintmax_t offset) {
  std::ifstream in(log, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  long statements = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" LOG:  statement: ") != std::string::npos || line.find(" LOG:  execute ") != std::string::npos) {
      ++statements;
    }
  }
  return statements;
}

struct Batch {
  double seconds = 0;   // each tree's to idle, on average
  long statements = 0;  // the server was given while the trees opened
};

// kTreesPerBatch trees with their rights in the store of `locator`; nullopt
// with `error` when one did not open or the store failed. The store is
// opened as the suite opens it, and one tree opens untimed first, so that
// each side is timed with its connection made and its statement prepared,
// as for every tree of a run but the first. `server_log`: the server's, to
// count its statements in; nullptr for a file.
std::optional<Batch> StoreBatch(HeadlessScreen& screen, const kvb40::StoreLocator& locator,
                                const std::string* server_log, const StoreFailures& failures, std::string& error) {
  hostkit::Settings settings;
  settings.user = kStoreUser;
  settings.application = kStoreApplication;
  settings.security_db = locator;
  if (std::optional<std::string> refused = hostkit::ApplySettings(settings)) {
    error = *refused;
    return std::nullopt;
  }
  const auto failed = [&error] {
    error = "a tree did not open and close";
    return std::nullopt;
  };
  if (!OpenTree(screen)) return failed();
  const std::uintmax_t log_start = server_log ? std::filesystem::file_size(*server_log) : 0;
  Batch batch;
  for (int tree = 0; tree < kTreesPerBatch; ++tree) {
    const std::optional<double> seconds = OpenTree(screen);
    if (!seconds) return failed();
    batch.seconds += *seconds / kTreesPerBatch;
  }
  if (server_log) batch.statements = StatementsSince(*server_log, log_start);
  error = failures.First();
  if (!error.empty()) return std::nullopt;
  return batch;
}

// Both stores in turns within every iteration, batch by batch and in
// alternating order, so that both see the same moment of a machine whose
// load drifts; the figures are the medians of the batches' means, and the
// statements the server was given per tree.
void ReadyTreeAppStores(benchmark::State& state) {
  std::string error;
  const RightsStores* stores = TheStores(error);
  if (stores == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  HeadlessScreen screen;
  StoreFailures failures;
  std::vector<double> file_us;
  std::vector<double> server_us;
  long statements = 0;
  bool file_first = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2 && error.empty(); ++turn) {
      const bool file = (turn == 0) == file_first;
      const std::optional<Batch> batch = file
                                             ? StoreBatch(screen, stores->file, nullptr, failures, error)
                                             : StoreBatch(screen, stores->server, &stores->server_log, failures, error);
      if (!batch) break;
      (file ? file_us : server_us).push_back(batch->seconds * 1e6);
      statements += batch->statements;
    }
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    file_first = !file_first;
  }
  // The answers of the other benchmarks again; the store and its
  // connections go.
  GrantEverything();
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
  };
  state.counters["file_us"] = median(file_us);
  state.counters["server_us"] = median(server_us);
  if (!server_us.empty()) {
    state.counters["server_statements"] =
        static_cast<double>(statements) / static_cast<double>(server_us.size() * kTreesPerBatch);
  }
}

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("start/bare_thread", ReadyBareThread)->UseManualTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("start/tree_app", ReadyTreeApp)->UseManualTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("start/tree_app_stores", ReadyTreeAppStores)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace bench
