#pragma once
// Reads a stream one line at a time (LineSource.h), whatever it holds. Used
// by one thread at a time.

#include <cstddef>
#include <istream>
#include <optional>

#include "display/console/LineSource.h"

namespace console {

class LineReader final : public LineSource {
 public:
  explicit LineReader(std::istream& in, std::size_t max_bytes = kDefaultMaxBytes);

  std::optional<InputLine> Next() override;

 private:
  std::istream& in_;
  std::size_t max_bytes_;
};

}  // namespace console
