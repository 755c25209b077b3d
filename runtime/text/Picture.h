#pragma once

// Display pictures: how a control or a list column shows a value.
//
//   text   "s255", "@s100", "@S20"        at most that many characters
//   number "@n3", "n3"                    right-aligned in 3 places, blanks before
//          "@n03", "n03"                  3 places, zeros before ("007")
//          "@n-6", "@n-06"                as above, and a '-' may be typed in
//
// Anything else is not a picture we know and parses to nothing. Formatting
// never loses information: a value wider than its picture is written in full,
// and a negative value always shows its '-' (the picture's sign tells an
// entry field whether a person may type one). Pure functions, any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/Export.h"

namespace runtime {

enum class PictureKind { Text, Number };
enum class NumberFill { Blank, Zero };
enum class NumberSign { Unsigned, Signed };

struct TAVRT_API Picture {
  PictureKind kind = PictureKind::Text;
  std::size_t width = 0;  // always at least 1 in a parsed picture
  NumberFill fill = NumberFill::Blank;
  NumberSign sign = NumberSign::Unsigned;

  friend bool operator==(const Picture&, const Picture&) = default;
};

// The widest picture we accept; a larger width is surely a typing error.
inline constexpr std::size_t kMaxPictureWidth = 65535;

TAVRT_API std::optional<Picture> ParsePicture(std::string_view picture);

// The value in the picture's width. A picture that is not a number picture
// (or not a picture at all) gives the plain decimal value.
TAVRT_API std::string FormatNumber(long long value, const Picture& picture);
TAVRT_API std::string FormatNumber(long long value, std::string_view picture);

// The text cut to the picture's width; a shorter text is not padded.
TAVRT_API std::string FormatText(std::string_view text, const Picture& picture);

}  // namespace runtime
