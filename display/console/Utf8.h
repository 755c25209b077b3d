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

// The text as a terminal may show it: well-formed UTF-8 (U+FFFD for each
// ill-formed part) in which every control character, C0, DEL and C1, is
// written as JSON writes it (\t, \n, \r, \b, \f, else \u001b), so that no
// text that came from outside can drive the terminal that shows it.
std::string Escaped(std::string_view text);
// The same for a text in ISO 8859-1, which stays ISO 8859-1: its control
// bytes become those escapes, in ASCII.
std::string EscapedLatin1(std::string_view latin1);

// The longest prefix of at most `max_bytes` bytes that does not end inside a
// well-formed sequence.
std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes);

}  // namespace console
