#pragma once
// A plain model of the list-format grammar for the fuzz target to compare
// ParseListFormat with: which strings are formats, and the columns they give.
//
//   format   = column { column }
//   column   = number align [ "(" number ")" ] { modifier }
//   align    = "L" | "R" | "C" | "D"
//   modifier = "|" | "M" | "*" | "I" | "T" | "Y"
//            | "~" { not "~" } "~" | "Q'" { not "'" } "'" | "@" not "@" { not "@" } "@"
//   number   = digit { digit }, at most 65535
//
// Each modifier stands at most once in a column. Fields are numbered in
// record order: a column's own field, then four colour fields (*), the icon
// (I), the tree level (T) and the style (Y) as the column has them.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/description/ListFormat.h"

namespace fuzz {

std::optional<runtime::ListFormat> ParseListFormatModel(std::string_view format);

// The columns written back as a format string, modifiers in a fixed order.
std::string RenderListFormat(const runtime::ListFormat& format);

bool SameColumns(const runtime::ListFormat& a, const runtime::ListFormat& b);

}  // namespace fuzz
