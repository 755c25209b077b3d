/*
 * Parses a list format into columns in the plainest way, as the expected result that the runtime
 * parser is compared with, and writes columns back as text. ParseListFormatModel moves one Cursor
 * through the whole text: Column reads a single column from it, and the caller then numbers that
 * column's fields, because the numbers run on from column to column. A failure at any depth comes
 * back as nullopt and ends the parse, so no partial format is returned and the cursor need not be
 * put back. RenderListFormat writes a fixed order of attributes, so its text can differ from the
 * input while SameColumns still holds after parsing it again.
 */
#include "fuzz/ListFormatModel.h"

#include <set>

namespace fuzz {
namespace {

constexpr long kLargest = 65535;

struct Cursor {
  std::string_view text;
  std::size_t at = 0;

  bool AtEnd() const { return at >= text.size(); }
  // Needs a character to be left; callers test AtEnd first.
  char Peek() const { return text[at]; }
  bool Digit() const { return !AtEnd() && Peek() >= '0' && Peek() <= '9'; }

  std::optional<int> Number() {
    if (!Digit()) return std::nullopt;
    long value = 0;
    while (Digit()) {
      value = value * 10 + (text[at++] - '0');
      // Tested after each digit, so value stays below 655360 and cannot overflow however many
      // digits follow. Leading zeros are accepted.
      if (value > kLargest) return std::nullopt;
    }
    return static_cast<int>(value);
  }

  // The text up to `close`, which is taken too; nullopt when it never comes.
  std::optional<std::string> Until(char close) {
    const std::size_t end = text.find(close, at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string inside(text.substr(at, end - at));
    at = end + 1;
    return inside;
  }
};

std::optional<runtime::ListColumn> Column(Cursor& in) {
  runtime::ListColumn column;
  const auto width = in.Number();
  // A width at the very end is refused too, since the alignment letter is required.
  if (!width || in.AtEnd()) return std::nullopt;
  column.width = *width;
  switch (in.text[in.at++]) {
    case 'L': column.align = runtime::Align::Left; break;
    case 'R': column.align = runtime::Align::Right; break;
    case 'C': column.align = runtime::Align::Centre; break;
    case 'D': column.align = runtime::Align::Decimal; break;
    default: return std::nullopt;
  }
  if (!in.AtEnd() && in.Peek() == '(') {
    ++in.at;
    const auto indent = in.Number();
    // Number needs at least one digit, so "()" is refused, while "(0)" gives the same indent as no
    // brackets.
    if (!indent || in.AtEnd() || in.Peek() != ')') return std::nullopt;
    ++in.at;
    column.indent = *indent;
  }
  // Attributes come in any order but at most once in each column; a repeat refuses the whole
  // format.
  std::set<char> seen;
  // A digit here starts the next column's width. Digits inside a header, tip or picture don't end
  // the column, because Until takes them with their text.
  while (!in.AtEnd() && !in.Digit()) {
    const char c = in.text[in.at++];
    if (!seen.insert(c).second) return std::nullopt;
    std::optional<std::string> inside;
    switch (c) {
      case '|': column.right_border = true; break;
      case 'M': column.resizable = true; break;
      case '*': column.colours = true; break;
      case 'I': column.icon = true; break;
      case 'T': column.tree = true; break;
      case 'Y': column.style = true; break;
      case '~':
        inside = in.Until('~');
        if (!inside) return std::nullopt;
        column.header = *inside;
        break;
      case 'Q':
        if (in.AtEnd() || in.Peek() != '\'') return std::nullopt;
        ++in.at;
        inside = in.Until('\'');
        if (!inside) return std::nullopt;
        column.tip = *inside;
        break;
      case '@':
        inside = in.Until('@');
        // An empty picture is refused, whereas an empty header or tip is accepted.
        if (!inside || inside->empty()) return std::nullopt;
        column.picture = *inside;
        break;
      default: return std::nullopt;
    }
  }
  return column;
}

char AlignLetter(runtime::Align align) {
  switch (align) {
    case runtime::Align::Left: return 'L';
    case runtime::Align::Right: return 'R';
    case runtime::Align::Centre: return 'C';
    case runtime::Align::Decimal: return 'D';
  }
  return '?';
}

}  // namespace

std::optional<runtime::ListFormat> ParseListFormatModel(std::string_view format) {
  Cursor in{format};
  runtime::ListFormat result;
  int field = 0;
  if (in.AtEnd()) return std::nullopt;
  while (!in.AtEnd()) {
    auto column = Column(in);
    if (!column) return std::nullopt;
    // The column's own field comes first, then four for colours, then one each for icon, tree and
    // style, whatever order the text had. For "40L*I20R" the first column gets field 0, colours 1
    // to 4 and icon 5, and the second column starts at 6.
    column->field = field++;
    if (column->colours) {
      column->colour_field = field;
      field += 4;
    }
    if (column->icon) column->icon_field = field++;
    if (column->tree) column->tree_field = field++;
    if (column->style) column->style_field = field++;
    result.columns.push_back(*column);
  }
  return result;
}

std::string RenderListFormat(const runtime::ListFormat& format) {
  std::string out;
  for (const runtime::ListColumn& c : format.columns) {
    out += std::to_string(c.width);
    out += AlignLetter(c.align);
    // Zero indents and empty texts are left out, as parsing gives the same column without them.
    if (c.indent != 0) out += "(" + std::to_string(c.indent) + ")";
    if (c.right_border) out += '|';
    if (c.resizable) out += 'M';
    if (c.colours) out += '*';
    if (c.icon) out += 'I';
    if (c.tree) out += 'T';
    if (c.style) out += 'Y';
    if (!c.header.empty()) out += "~" + c.header + "~";
    if (!c.tip.empty()) out += "Q'" + c.tip + "'";
    if (!c.picture.empty()) out += "@" + c.picture + "@";
  }
  return out;
}

bool SameColumns(const runtime::ListFormat& a, const runtime::ListFormat& b) {
  if (a.columns.size() != b.columns.size()) return false;
  for (std::size_t i = 0; i < a.columns.size(); ++i) {
    const runtime::ListColumn& x = a.columns[i];
    const runtime::ListColumn& y = b.columns[i];
    const bool same = x.width == y.width && x.align == y.align && x.indent == y.indent &&
                      x.right_border == y.right_border && x.resizable == y.resizable && x.colours == y.colours &&
                      x.icon == y.icon && x.tree == y.tree && x.style == y.style && x.header == y.header &&
                      x.tip == y.tip && x.picture == y.picture && x.field == y.field &&
                      x.colour_field == y.colour_field && x.icon_field == y.icon_field &&
                      x.tree_field == y.tree_field && x.style_field == y.style_field;
    if (!same) return false;
  }
  return true;
}

}  // namespace fuzz
