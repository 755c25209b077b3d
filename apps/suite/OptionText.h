#pragma once
// How a text of the command line or of a profile becomes a text inside, for
// the suite's settings (Options.cpp) and the `security` subcommand
// (SecurityOptions.cpp) alike: UTF-8 outside, ISO 8859-1 inside, refused
// rather than changed when it does not convert or does not fit. Pure; any
// thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/text/Latin1.h"

namespace suite {

// Room of a field of the shared data library, in characters.
template <class T>
constexpr std::size_t Room() {
  if constexpr (requires { T::kMaxLength; }) {
    return T::kMaxLength;
  } else {
    return T::kSize;
  }
}

// UTF-8 from outside to ISO 8859-1 inside, into `out`; what is wrong when the
// text does not convert or holds more than `room` characters.
inline std::optional<std::string> ToLatin1(std::string_view utf8, std::size_t room, std::string& out) {
  runtime::Latin1Result latin1 = runtime::Utf8ToLatin1(utf8);
  if (latin1.replaced > 0) return "holds characters that ISO 8859-1 cannot hold, or is not well-formed UTF-8";
  if (latin1.text.size() > room) {
    return "holds " + std::to_string(latin1.text.size()) + " characters, at most " + std::to_string(room) + " fit";
  }
  out = std::move(latin1.text);
  return std::nullopt;
}

}  // namespace suite
