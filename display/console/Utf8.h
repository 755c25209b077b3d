#pragma once
// UTF-8 checks for text that arrives from outside (a line typed, a profile
// file), built on the runtime's decoder (runtime/text/Utf8.h): an ill-formed
// part is what the decoder takes as one. Pure functions, any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// How many ill-formed parts the text holds (0: it is well-formed UTF-8). Each
// maximal ill-formed part counts once.
std::size_t CountIllFormedUtf8(std::string_view text);

// The text with each ill-formed part replaced by U+FFFD, so that it can be
// shown and written into JSON without losing the well-formed rest.
std::string ValidUtf8(std::string_view text);

// The longest prefix of at most `max_bytes` bytes that does not end inside a
// well-formed sequence.
std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes);

}  // namespace console
