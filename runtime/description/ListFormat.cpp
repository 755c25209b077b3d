/*
 * Reads a list format in one pass from left to right: ParseColumn builds each column, then Parse
 * numbers its fields. The reading methods share the position at_ and move it past what they
 * accept. The first error is stored through Fail and every caller then gives up, so a partly read
 * format is never returned. A Parser serves one Parse, because its position and failure flag are
 * not reset.
 */
#include "runtime/description/ListFormat.h"

namespace runtime {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
 public:
  Parser(std::string_view format, ListFormatError* error) : format_(format), error_(error) {}

  std::optional<ListFormat> Parse() {
    ListFormat result;
    int next_field = 0;
    if (format_.empty()) return Fail(0, "a list format has at least one column");
    while (at_ < format_.size()) {
      std::optional<ListColumn> column = ParseColumn();
      if (!column) return std::nullopt;
      // The column's own field first, then the attribute fields in the
      // order the record holds them.
      column->field = next_field++;
      // In "10L*I5R" the first column takes field 0, its colours 1 to 4 and its icon 5, so the
      // second column takes field 6.
      if (column->colours) {
        column->colour_field = next_field;
        next_field += 4;
      }
      if (column->icon) column->icon_field = next_field++;
      if (column->tree) column->tree_field = next_field++;
      if (column->style) column->style_field = next_field++;
      result.columns.push_back(std::move(*column));
    }
    return result;
  }

 private:
  std::optional<ListColumn> ParseColumn() {
    ListColumn column;
    const std::optional<int> width = Number();
    // When Number has already reported a value that is too large, Fail keeps that report, so this
    // message appears only where no digit stood.
    if (!width) {
      Fail(at_, "a column starts with its width");
      return std::nullopt;
    }
    column.width = *width;
    if (at_ >= format_.size()) {
      Fail(at_, "alignment letter (L, R, C or D) expected");
      return std::nullopt;
    }
    switch (format_[at_]) {
      case 'L': column.align = Align::Left; break;
      case 'R': column.align = Align::Right; break;
      case 'C': column.align = Align::Centre; break;
      case 'D': column.align = Align::Decimal; break;
      default: Fail(at_, "alignment letter (L, R, C or D) expected"); return std::nullopt;
    }
    ++at_;
    if (at_ < format_.size() && format_[at_] == '(') {
      const std::size_t open = at_++;
      const std::optional<int> indent = Number();
      if (!indent) {
        Fail(at_, "indent expected after '('");
        return std::nullopt;
      }
      if (at_ >= format_.size() || format_[at_] != ')') {
        Fail(open, "indent not closed with ')'");
        return std::nullopt;
      }
      ++at_;
      column.indent = *indent;
    }
    // Modifiers, up to the width of the next column. A delimited text may be
    // empty, so whether it was given is kept apart from what it holds.
    bool header_given = false, tip_given = false, picture_given = false;
    // Digits within a header, picture or tip do not end the column, because Delimited moves past
    // the whole text before this test runs again.
    while (at_ < format_.size() && !IsDigit(format_[at_])) {
      const std::size_t where = at_;
      const char c = format_[at_++];
      bool repeated = false;
      switch (c) {
        case '|': repeated = Flag(column.right_border); break;
        case 'M': repeated = Flag(column.resizable); break;
        case '*': repeated = Flag(column.colours); break;
        case 'I': repeated = Flag(column.icon); break;
        case 'T': repeated = Flag(column.tree); break;
        case 'Y': repeated = Flag(column.style); break;
        case '~':
          if (!Delimited('~', where, header_given, column.header)) return std::nullopt;
          break;
        case '@':
          if (!Delimited('@', where, picture_given, column.picture)) return std::nullopt;
          // An empty header or tip is accepted, but an empty picture is not.
          if (column.picture.empty()) {
            Fail(where, "empty picture");
            return std::nullopt;
          }
          break;
        case 'Q':
          if (at_ >= format_.size() || format_[at_] != '\'') {
            Fail(at_, "quoted tip text expected after Q");
            return std::nullopt;
          }
          ++at_;
          // The position passed is that of the Q, so errors point to the Q and name it, not the
          // quote after it.
          if (!Delimited('\'', where, tip_given, column.tip)) return std::nullopt;
          break;
        default: Fail(where, std::string("unknown modifier '") + c + "'"); return std::nullopt;
      }
      if (repeated) {
        Fail(where, std::string("modifier '") + c + "' given twice");
        return std::nullopt;
      }
    }
    return column;
  }

  // Sets a flag; true when it was already set.
  static bool Flag(bool& flag) {
    const bool was = flag;
    flag = true;
    return was;
  }

  // Reads up to the closing `close`; `open` is where the opening sign stood.
  bool Delimited(char close, std::size_t open, bool& given, std::string& out) {
    // There is no escape: the first closing sign ends the text, which therefore cannot contain
    // that sign. This is tested before repetition, so a second header left open is reported as not
    // closed.
    const std::size_t end = format_.find(close, at_);
    if (end == std::string_view::npos) {
      Fail(open, std::string("'") + format_[open] + "' not closed");
      return false;
    }
    if (given) {
      Fail(open, std::string("'") + format_[open] + "' given twice");
      return false;
    }
    given = true;
    out = std::string(format_.substr(at_, end - at_));
    at_ = end + 1;
    return true;
  }

  std::optional<int> Number() {
    const std::size_t start = at_;
    long value = 0;
    while (at_ < format_.size() && IsDigit(format_[at_])) {
      value = value * 10 + (format_[at_] - '0');
      // Tested after each digit, so value never exceeds 65535 * 10 + 9 = 655359 and cannot
      // overflow however many digits follow.
      if (value > 65535) {
        Fail(start, "number too large");
        return std::nullopt;
      }
      ++at_;
    }
    // No digit is not reported here, since only the caller knows whether a width or an indent was
    // expected.
    if (at_ == start) return std::nullopt;
    return static_cast<int>(value);
  }

  std::nullopt_t Fail(std::size_t position, std::string reason) {
    // Later calls leave the first, most precise report in place. The caller may pass no error
    // object and still gets nullopt.
    if (error_ != nullptr && !failed_) {
      error_->position = position;
      error_->reason = std::move(reason);
    }
    failed_ = true;
    return std::nullopt;
  }

  std::string_view format_;
  ListFormatError* error_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace

bool ListFormat::HasTree() const { return TreeColumn() != nullptr; }

// Several columns may carry T; the first one counts. The pointer leads into columns, so it lasts
// only until that vector changes or goes away.
const ListColumn* ListFormat::TreeColumn() const {
  for (const ListColumn& column : columns) {
    if (column.tree) return &column;
  }
  return nullptr;
}

// On success the error object is left untouched, so the returned optional tells whether parsing
// failed.
std::optional<ListFormat> ParseListFormat(std::string_view format, ListFormatError* error) {
  return Parser(format, error).Parse();
}

}  // namespace runtime
