#pragma once
// The format string of a list control, parsed into columns. A column is
// written as its width in dialog units, an alignment letter (L, R, C, D) with
// an optional indent in parentheses, then modifiers:
//   |      right border            M      resizable
//   *      the next four fields are the row's colours (normal fg, normal bg,
//          selected fg, selected bg)
//   I      the next field is the row's icon number
//   T      the next field is the row's tree level (folded where negative)
//   Y      the next field is the row's style number
//   ~text~ header text             Q'text'  tip text of the column
//   @pic@  picture of the column's own field
// A column shows one field of the record; the attribute fields it takes (in
// the order *, I, T, Y as they apply to the record) follow that field, and the
// next column's field follows them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/Export.h"

namespace runtime {

enum class Align { Left, Right, Centre, Decimal };

struct TAVRT_API ListColumn {
  int width = 0;
  Align align = Align::Left;
  int indent = 0;
  bool right_border = false;
  bool resizable = false;
  bool colours = false;
  bool icon = false;
  bool tree = false;
  bool style = false;
  std::string header;
  std::string tip;
  std::string picture;  // without the @ signs, e.g. "s100"; empty when none
  int field = 0;        // 0-based index of the record field this column shows
  int colour_field = -1, icon_field = -1, tree_field = -1, style_field = -1;
};

struct TAVRT_API ListFormat {
  std::vector<ListColumn> columns;
  bool HasTree() const;
  const ListColumn* TreeColumn() const;
};

struct TAVRT_API ListFormatError {
  std::size_t position = 0;  // 0-based offset in the format string
  std::string reason;
};

// Parses a whole format string; an error names where and why it failed.
TAVRT_API std::optional<ListFormat> ParseListFormat(std::string_view format, ListFormatError* error = nullptr);

}  // namespace runtime
