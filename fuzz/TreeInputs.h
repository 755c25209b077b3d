#pragma once
// Texts for the tree targets, drawn from the fuzzer's bytes: captions of the
// real catalogue with their letters' case changed and blanks added, pieces
// of them, and raw bytes. Matches then come often enough to be searched for.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace fuzz {

// A caption: one of the catalogue's, or raw bytes (up to a little more than
// a caption holds).
std::string DrawCaption(FuzzedDataProvider& data);

// A search text: raw bytes, or the whole or a piece of one of `captions`
// (or of the catalogue's) in other letter cases, with blanks added around
// it; at times longer than the search entry holds.
std::string DrawSearchText(FuzzedDataProvider& data, const std::vector<std::string>& captions);

}  // namespace fuzz
