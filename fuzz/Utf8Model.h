#pragma once
// A plain model of UTF-8 decoding for the fuzz targets to compare the real
// converters with. It is written from the table of well-formed byte sequences
// alone, row by row, so that it shares no code and no shape with the decoder
// it checks. An ill-formed part is the longest run that begins some row of the
// table (at least one byte), as recommended for replacement.

#include <cstddef>
#include <string_view>
#include <vector>

namespace fuzz {

struct Utf8Unit {
  bool well_formed = false;
  char32_t code_point = 0;  // meaningful when well_formed
  std::size_t length = 1;   // bytes of the input it covers
};

// The input cut into well-formed characters and ill-formed parts, in order.
std::vector<Utf8Unit> DecodeUtf8Model(std::string_view input);

}  // namespace fuzz
