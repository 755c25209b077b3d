/*
 * Files finished benchmark runs as medians, spreads or errors under the benchmark's function name,
 * for the comparisons to look up later. The reporter records a group of runs before the console
 * prints it. A lookup for an unknown benchmark or counter gives nullopt, so a missing figure can't
 * pass for a measured zero.
 */
#include "Results.h"

namespace bench {

void Results::Record(const benchmark::BenchmarkReporter::Run& run) {
  const std::string& name = run.run_name.function_name;
  if (run.error_occurred) {
    errors_[name] = run.error_message;
    return;
  }
  Counters* into = nullptr;
  // A spread is a bare ratio, whatever the benchmark's time unit.
  double real_time = run.GetAdjustedRealTime();
  if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) {
    if (run.aggregate_name == "median") into = &medians_[name];
    if (run.aggregate_name == "cv") {
      into = &spreads_[name];
      // The adjusted time would scale the ratio by the time unit: a cv of 0.02 in microseconds
      // would read 20000.
      real_time = run.real_accumulated_time;
    }
  } else if (run.repetitions <= 1) {
    // Without repetitions there are no aggregates, so the lone run stands as the median. With
    // several, the separate runs leave `into` null and are dropped, as are mean and stddev.
    into = &medians_[name];
  }
  if (into == nullptr) return;
  for (const auto& [counter, value] : run.counters) (*into)[counter] = value.value;
  (*into)["real_time"] = real_time;
}

std::optional<double> Results::Find(const std::map<std::string, Counters>& from, const std::string& benchmark,
                                    const std::string& counter) {
  auto found = from.find(benchmark);
  if (found == from.end()) return std::nullopt;
  auto value = found->second.find(counter);
  if (value == found->second.end()) return std::nullopt;
  return value->second;
}

std::optional<double> Results::Median(const std::string& benchmark, const std::string& counter) const {
  return Find(medians_, benchmark, counter);
}

std::optional<double> Results::Spread(const std::string& benchmark, const std::string& counter) const {
  return Find(spreads_, benchmark, counter);
}

std::optional<std::string> Results::Error(const std::string& benchmark) const {
  auto found = errors_.find(benchmark);
  if (found == errors_.end()) return std::nullopt;
  return found->second;
}

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) results_.Record(run);
  ConsoleReporter::ReportRuns(runs);
}

}  // namespace bench
