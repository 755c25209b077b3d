#pragma once
// The one table `make bench` ends with: every comparison, both figures, their
// ratio and the goal it is held to. Figures are medians over repetitions
// that ran interleaved in the same run, so both sides of a row saw the same
// machine.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Results.h"

namespace bench {

// How a benchmark's counter is shown.
enum class Shown {
  Rate,     // items_per_second, in millions a second
  PerItem,  // items_per_second turned into microseconds per item
  Raw,      // the named counter as it is
};

struct Figure {
  std::string benchmark;
  Shown shown = Shown::Rate;
  std::string counter = "items_per_second";
  std::string unit;  // for Raw
};

enum class Bound { None, AtLeast, AtMost };

struct Goal {
  Bound bound = Bound::None;
  double limit = 0;
};

// With a reference, the goal holds the ratio ours / reference (both in their
// shown units); without one, it holds our figure itself.
struct Comparison {
  std::string what;
  Figure ours;
  std::optional<Figure> reference;
  Goal goal;
  // Said in place of figures for a comparison this program does not make.
  std::string note;
};

const std::vector<Comparison>& AllComparisons();

void PrintComparisons(const std::vector<Comparison>& comparisons, const Results& results,
                      const std::vector<std::string>& context, std::ostream& out);

}  // namespace bench
