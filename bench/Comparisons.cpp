/*
 * Turns the medians gathered from a benchmark run into a printed table that sets one measured
 * figure against another, or against a fixed limit. Small builders describe each row as data:
 * which benchmark and counter to read, how to show it, and the goal it must hold. AllComparisons
 * keeps those rows as one fixed list. PrintComparisons then walks the rows it is given, has each
 * figure looked up and converted, forms the ratio from the converted values and judges it against
 * the goal. Nothing is measured here, and a result that is absent becomes words in its row, so the
 * rest of the table still prints.
 */
#include "Comparisons.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "runtime/text/Text.h"

namespace bench {

namespace {

// Leaves counter and unit at the defaults of Figure; only Raw fills them in, so Rate and PerItem
// both read the default counter and differ just in how Show converts it.
Figure Shows(std::string benchmark, Shown shown) {
  Figure figure;
  figure.benchmark = std::move(benchmark);
  figure.shown = shown;
  return figure;
}
Figure Rate(std::string benchmark) { return Shows(std::move(benchmark), Shown::Rate); }
Figure PerItem(std::string benchmark) { return Shows(std::move(benchmark), Shown::PerItem); }
// The unit is only a label: Show prints the counter's value unconverted, so it must name the unit
// the benchmark already reports in.
Figure Raw(std::string benchmark, std::string counter, std::string unit) {
  Figure figure = Shows(std::move(benchmark), Shown::Raw);
  figure.counter = std::move(counter);
  figure.unit = std::move(unit);
  return figure;
}
// Fits only benchmarks whose real_time is reported in microseconds, since nothing is converted
// here; the row for a single search hit reads the same counter labelled ns and so calls Raw
// directly.
Figure Microseconds(std::string benchmark) { return Raw(std::move(benchmark), "real_time", "us"); }

// One figure ready for its column. When value is empty, no ratio or goal can be worked out from
// it, and text carries the reason instead.
struct Shown_ {
  std::optional<double> value;
  std::string text;  // value with unit, or why there is none
};

// Looks up the median and converts it to the unit displayed, so that ratios are later taken
// between displayed quantities and not raw counters. An error is checked first and wins over any
// median recorded for the same benchmark.
Shown_ Show(const Figure& figure, const Results& results) {
  if (auto error = results.Error(figure.benchmark)) return {std::nullopt, "error: " + *error};
  std::optional<double> raw = results.Median(figure.benchmark, figure.counter);
  if (!raw) return {std::nullopt, "not run"};
  char text[64];
  double value = *raw;
  switch (figure.shown) {
    case Shown::Rate:
      // The counter holds items per second: 25,000,000 becomes 25 M/s.
      value = *raw / 1e6;
      std::snprintf(text, sizeof text, "%.3g M/s", value);
      break;
    case Shown::PerItem:
      // Guards the division below, as the time per item is the inverse of the rate: 250,000 items
      // per second gives 1e6 / 250,000 = 4 us.
      if (*raw <= 0) return {std::nullopt, "no items"};
      value = 1e6 / *raw;
      std::snprintf(text, sizeof text, "%.3g us", value);
      break;
    case Shown::Raw: std::snprintf(text, sizeof text, "%.4g %s", value, figure.unit.c_str()); break;
  }
  // Copied out before the buffer is used again for the spread.
  std::string shown = text;
  if (std::optional<double> spread = results.Spread(figure.benchmark, figure.counter)) {
    // The spread is a fraction of the median, so 0.03 prints as 3%. Without one, the figure stands
    // alone.
    std::snprintf(text, sizeof text, " ±%.0f%%", *spread * 100);
    shown += text;
  }
  return {value, shown};
}

// With a reference the limit is a ratio, as in ">= 50x"; without one it is an amount in the unit
// of our own figure, as in "<= 2 s". A lone figure with a goal therefore needs its unit set, which
// Raw does.
std::string GoalText(const Comparison& comparison) {
  if (comparison.goal.bound == Bound::None) return "(reported)";
  char text[48];
  const char* op = comparison.goal.bound == Bound::AtLeast ? ">=" : "<=";
  if (comparison.reference) {
    std::snprintf(text, sizeof text, "%s %gx", op, comparison.goal.limit);
  } else {
    std::snprintf(text, sizeof text, "%s %g %s", op, comparison.goal.limit, comparison.ours.unit.c_str());
  }
  return text;
}

// A limit that is exactly reached counts as met. The value judged is not rounded, while the table
// shows three digits: a ratio of 1.0504 against at most 1.05 prints as 1.05x and is still MISSED.
// A goal with nothing to judge gives "?", so a benchmark left out by a filter is not taken for a
// failure.
std::string Verdict(const Goal& goal, std::optional<double> held) {
  if (goal.bound == Bound::None) return "";
  if (!held) return "?";
  const bool met = goal.bound == Bound::AtLeast ? *held >= goal.limit : *held <= goal.limit;
  return met ? "met" : "MISSED";
}

// Setting the reference is what makes the goal's limit a ratio of ours to it.
Comparison Versus(std::string what, Figure ours, Figure reference, Goal goal = {}) {
  Comparison comparison;
  comparison.what = std::move(what);
  comparison.ours = std::move(ours);
  comparison.reference = std::move(reference);
  comparison.goal = goal;
  return comparison;
}

// The reference stays empty, which leaves its column and the ratio blank and has the goal judged
// on the figure itself.
Comparison Alone(std::string what, Figure ours, Goal goal = {}) {
  Comparison comparison;
  comparison.what = std::move(what);
  comparison.ours = std::move(ours);
  comparison.goal = goal;
  return comparison;
}

Goal AtLeast(double limit) { return {Bound::AtLeast, limit}; }
Goal AtMost(double limit) { return {Bound::AtMost, limit}; }

}  // namespace

// Built once, on the first call, and alive until the program ends, so callers may keep the
// reference. Rows print in this order. The benchmark and counter names must match those in the
// results exactly; a name that is not found shows as "not run". Rows that judge paired runs name
// the same benchmark on both sides and differ only in the counter. Rates improve upwards and so
// take AtLeast, while times take AtMost.
const std::vector<Comparison>& AllComparisons() {
  static const std::vector<Comparison> comparisons = {
      Versus("post 1->1, ours / Qt glib", Rate("post/1to1/ours"), Rate("post/1to1/qt_glib"), AtLeast(50)),
      Versus("post 1->1, ours / Qt unix", Rate("post/1to1/ours"), Rate("post/1to1/qt_unix")),
      Versus("post 1->1, ours / mutex+cv", Rate("post/1to1/ours"), Rate("post/1to1/mutex_cv"), AtLeast(1)),
      Versus("post 1->1, untraced / do-nothing sink", Rate("post/1to1/ours"), Rate("post/1to1/ours_traced")),
      Versus("post 8->4, ours / Qt glib", Rate("post/8to4/ours"), Rate("post/8to4/qt_glib"), AtLeast(8)),
      Versus("post 8->4, ours / Qt unix", Rate("post/8to4/ours"), Rate("post/8to4/qt_unix")),
      Versus("post 8->4, ours / mutex+cv", Rate("post/8to4/ours"), Rate("post/8to4/mutex_cv"), AtLeast(1)),
      Versus("round trip asleep, ours / futex", Raw("roundtrip/paired_asleep", "ours_us", "us"),
             Raw("roundtrip/paired_asleep", "reference_us", "us"), AtMost(1.05)),
      Versus("round trip spin, ours / atomic", Raw("roundtrip/paired_spinning", "ours_us", "us"),
             Raw("roundtrip/paired_spinning", "reference_us", "us"), AtMost(3)),
      Versus("round trip asleep, run apart", PerItem("roundtrip/ours_sleeping"), PerItem("roundtrip/futex_floor")),
      Versus("round trip spin, run apart", PerItem("roundtrip/ours_spinning"), PerItem("roundtrip/atomic_floor")),
      Versus("round trip, ours spin / Qt glib", PerItem("roundtrip/ours_spinning"), PerItem("roundtrip/qt_glib")),
      Versus("round trip, ours spin / Qt unix", PerItem("roundtrip/ours_spinning"), PerItem("roundtrip/qt_unix")),
      Versus("round trip, ours asleep / Qt glib", PerItem("roundtrip/ours_sleeping"), PerItem("roundtrip/qt_glib")),
      Versus("TreeApp ready / bare thread ready", Microseconds("start/tree_app"), Microseconds("start/bare_thread"),
             AtMost(2)),
      // The same tree with its rights read once as it opens, from a
      // PostgreSQL server on 127.0.0.1 through ODBC and from an SQLite file
      // holding the same rights; judged on paired runs.
      Versus("TreeApp ready, loopback server / file", Raw("start/tree_app_stores", "server_us", "us"),
             Raw("start/tree_app_stores", "file_us", "us"), AtMost(1.5)),
      Versus("search 17 exact / memcmp, per entry", PerItem("search/17/ours_exact"), PerItem("search/17/memcmp"),
             AtMost(3)),
      Versus("search 17 part / memcmp, per entry", PerItem("search/17/ours_part"), PerItem("search/17/memcmp")),
      Versus("search 100k exact / memcmp, per entry", PerItem("search/100k/ours_exact"), PerItem("search/100k/memcmp"),
             AtMost(3)),
      Versus("search 100k part / memcmp, per entry", PerItem("search/100k/ours_part"), PerItem("search/100k/memcmp")),
      // The same with the accents ignored ("no accents": --search-accents
      // ignore), under the same goals.
      Versus("search 17 exact, no accents / memcmp", PerItem("search/17/ours_exact_ignore"),
             PerItem("search/17/memcmp"), AtMost(3)),
      Versus("search 17 part, no accents / memcmp", PerItem("search/17/ours_part_ignore"), PerItem("search/17/memcmp")),
      Versus("search 100k exact, no accents / memcmp", PerItem("search/100k/ours_exact_ignore"),
             PerItem("search/100k/memcmp"), AtMost(3)),
      Versus("search 100k part, no accents / memcmp", PerItem("search/100k/ours_part_ignore"),
             PerItem("search/100k/memcmp")),
      // What a hit costs beside the walk (selection, attributes, the posted
      // event): at 17 entries it is most of a search.
      Alone("search, a hit alone", Raw("search/hit_alone", "real_time", "ns")),
      // A console command costs the same however many trees are open beside
      // the one it acts on.
      Versus("console wait, 1,000 trees / 1 tree", Microseconds("console/1000_trees"), Microseconds("console/1_tree"),
             AtMost(2)),
      Alone("10,000 headless trees: all idle", Raw("windows/10000/headless", "idle_s", "s"), AtMost(2)),
      Alone("10,000 headless trees: per window", Raw("windows/10000/headless", "kib_per_window", "KiB"), AtMost(64)),
      Alone("10,000 trees, ids-only display: idle", Raw("windows/10000/ids_only", "idle_s", "s")),
      Alone("10,000 trees, ids-only: per window", Raw("windows/10000/ids_only", "kib_per_window", "KiB")),
      Versus("Qt tree, start to 1st frame / plain", Raw("qt/first_frame", "ours_ms", "ms"),
             Raw("qt/first_frame", "reference_ms", "ms"), AtMost(1.1)),
      Versus("Qt tree window open+close / plain", Raw("qt/window", "ours_ms", "ms"),
             Raw("qt/window", "reference_ms", "ms"), AtMost(1.1)),
      Versus("Qt tree window open to 1st frame", Raw("qt/window", "ours_paint_ms", "ms"),
             Raw("qt/window", "reference_paint_ms", "ms")),
  };
  return comparisons;
}

// A row with a note prints just its title and the note, without any lookup.
void PrintComparisons(const std::vector<Comparison>& comparisons, const Results& results,
                      const std::vector<std::string>& context, std::ostream& out) {
  out << "\n";
  for (const std::string& line : context) out << line << "\n";
  char line[256];
  std::snprintf(line, sizeof line, "%-38s %-20s %-20s %9s %-10s %s", "comparison", "ours", "reference", "ratio", "goal",
                "");
  out << runtime::Clip(line) << "\n" << std::string(106, '-') << "\n";
  for (const Comparison& comparison : comparisons) {
    if (!comparison.note.empty()) {
      std::snprintf(line, sizeof line, "%-38s %s", comparison.what.c_str(), comparison.note.c_str());
      out << line << "\n";
      continue;
    }
    const Shown_ ours = Show(comparison.ours, results);
    Shown_ reference{std::nullopt, ""};
    // For a row without a reference, our own value is what the goal judges.
    std::optional<double> held = ours.value;
    std::string ratio = "";
    if (comparison.reference) {
      reference = Show(*comparison.reference, results);
      // Dropped before the ratio is tried: if the reference is missing, the verdict must be "?"
      // and not our absolute value measured against a ratio limit.
      held.reset();
      // The reference must be above zero to divide by it. Shown times of 4 us and 2 us give 2x,
      // although the underlying rates, 250,000 and 500,000 per second, would give 0.5.
      if (ours.value && reference.value && *reference.value > 0) {
        held = *ours.value / *reference.value;
        char text[32];
        std::snprintf(text, sizeof text, "%.3gx", *held);
        ratio = text;
      }
    }
    // The widths are minimums: a long error text pushes the later columns to the right and is not
    // cut, except where the whole row would outgrow the buffer.
    std::snprintf(line, sizeof line, "%-38s %-20s %-20s %9s %-10s %s", comparison.what.c_str(), ours.text.c_str(),
                  reference.text.c_str(), ratio.c_str(), GoalText(comparison).c_str(),
                  Verdict(comparison.goal, held).c_str());
    out << runtime::Clip(line) << "\n";
  }
  out << "ratio: ours / reference in the units shown (rates: higher is faster; times: lower "
         "is faster); ± is the spread over repetitions.\n"
         "round trips against their floors are judged on paired runs, which alternate both "
         "sides batch by batch.\n";
}

}  // namespace bench
