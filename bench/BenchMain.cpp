// tavrix-bench: every comparison runs both sides in this one program and run,
// repeated and interleaved, and ends with one table of medians and ratios.
// Google Benchmark's own flags work as usual; without them each benchmark is
// repeated five times in random order.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QtGlobal>

#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "Comparisons.h"
#include "Machine.h"
#include "ManyWindows.h"
#if TAVRIX_BENCH_QT
#include "QtTreeWindow.h"
#endif
#include "Results.h"
#include "StoreSetting.h"
#include "runtime/thread/Thread.h"

namespace {

bool Given(const std::vector<char*>& arguments, const char* flag) {
  for (const char* argument : arguments) {
    if (std::strncmp(argument, flag, std::strlen(flag)) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t flag_length = std::strlen(bench::kWindowsChildFlag);
  if (argc == 2 && std::strncmp(argv[1], bench::kWindowsChildFlag, flag_length) == 0) {
    return bench::RunWindowsChild(argv[1] + flag_length);
  }
#if TAVRIX_BENCH_QT
  if (argc == 2 && std::strcmp(argv[1], bench::kQtWindowChildFlag) == 0) return bench::RunQtWindowChild();
#endif
  bench::UseTheBuildsOdbc();
  runtime::AdoptMainThread();
  std::vector<char*> arguments(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  if (!Given(arguments, "--benchmark_repetitions")) arguments.push_back(repetitions.data());
  if (!Given(arguments, "--benchmark_enable_random_interleaving")) {
    arguments.push_back(interleave.data());
  }
  if (!Given(arguments, "--benchmark_report_aggregates_only")) {
    arguments.push_back(aggregates.data());
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

  // Qt's comparisons run in QThreads of their own; the application object
  // only has to exist.
  int qt_argc = 1;
  QCoreApplication application(qt_argc, argv);

  const std::string load_before = bench::LoadAverages();
  bench::Results results;
  bench::RecordingReporter reporter(results);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::EndStores();
  const std::string load_after = bench::LoadAverages();

  std::vector<std::string> context = {
      "machine: " + bench::ProcessorName() + ", " + std::to_string(std::thread::hardware_concurrency()) +
          " cores; Qt " + qVersion(),
      "load average (1 5 15 min): " + load_before + " before, " + load_after + " after",
  };
  bench::PrintComparisons(bench::AllComparisons(), results, context, std::cout);
  benchmark::Shutdown();
  return 0;
}
