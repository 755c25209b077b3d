#pragma once
// What the comparisons read: for every benchmark, the median of each of its
// counters over the repetitions (the single run's value when there is one
// repetition), its spread, or the error that stopped it.

#include <map>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

class Results {
 public:
  void Record(const benchmark::BenchmarkReporter::Run& run);

  std::optional<double> Median(const std::string& benchmark, const std::string& counter) const;
  // Coefficient of variation over the repetitions, when there were several.
  std::optional<double> Spread(const std::string& benchmark, const std::string& counter) const;
  std::optional<std::string> Error(const std::string& benchmark) const;

 private:
  using Counters = std::map<std::string, double>;
  static std::optional<double> Find(const std::map<std::string, Counters>& from, const std::string& benchmark,
                                    const std::string& counter);

  std::map<std::string, Counters> medians_;
  std::map<std::string, Counters> spreads_;
  std::map<std::string, std::string> errors_;
};

// Prints as the console reporter does and keeps every figure in `results`.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  explicit RecordingReporter(Results& results) : ConsoleReporter(OO_None), results_(results) {}
  void ReportRuns(const std::vector<Run>& runs) override;

 private:
  Results& results_;
};

}  // namespace bench
