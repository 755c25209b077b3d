/*
 * Draws a window's JSON as plain text for a terminal. DrawWindow sizes a grid of one-byte cells
 * from the visible controls, scales their dialog units to columns and lines, lets DrawControl
 * paint them one after another, and adds the list of button names and an open message box below.
 * Work is done in ISO 8859-1 so that one byte is one cell; the conversion to UTF-8 comes last.
 * Missing or mistyped members mostly read as empty text or 0, so a partial object still gives a
 * picture.
 */
#include "display/console/TextView.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "display/console/Utf8.h"
#include "runtime/display/RowsInSight.h"
#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"

namespace console {
namespace {

constexpr int kUnitsPerColumn = 4;
constexpr int kUnitsPerLine = 8;
// With these two limits the grid has at most 200 * 120 = 24000 cells, whatever sizes the JSON
// claims.
constexpr int kMaxColumns = 200;
constexpr int kMaxLines = 120;

// Texts drawn in ISO 8859-1, one byte a cell; the whole picture goes back
// to UTF-8 at the end. A text may have come from input, so its control
// characters are drawn as escapes: nothing drawn can drive the terminal.
std::string RawLatin1(const Json& text) {
  // Unescaped, for DrawMessage, which must still find the line ends; other drawing goes through
  // Latin1.
  return text.is_string() ? runtime::Utf8ToLatin1(text.get<std::string>()).text : std::string();
}
std::string Latin1(const Json& text) { return EscapedLatin1(RawLatin1(text)); }

int Int(const Json& value) { return value.is_number() ? value.get<int>() : 0; }

class Canvas {
 public:
  Canvas(int columns, int lines)
      : columns_(std::clamp(columns, 1, kMaxColumns)),
        lines_(std::clamp(lines, 1, kMaxLines)),
        cells_(static_cast<std::size_t>(columns_ * lines_), ' ') {}

  int Columns() const { return columns_; }
  int Lines() const { return lines_; }

  // Clips at the edges of the grid, so callers may pass positions outside it, negative ones
  // included. What is put later overwrites what was there.
  void Put(int column, int line, std::string_view text, int max_width) {
    if (line < 0 || line >= lines_) return;
    for (int i = 0; i < static_cast<int>(text.size()) && i < max_width; ++i) {
      const int c = column + i;
      if (c >= 0 && c < columns_) cells_[static_cast<std::size_t>(line * columns_ + c)] = text[i];
    }
  }

  // Touches only the frame, so the inside keeps what was drawn before. Below two cells either way
  // there is no room for two edges and nothing is drawn.
  void Box(int column, int line, int width, int height) {
    if (width < 2 || height < 2) return;
    const std::string edge = "+" + std::string(static_cast<std::size_t>(width - 2), '-') + "+";
    Put(column, line, edge, width);
    Put(column, line + height - 1, edge, width);
    for (int l = line + 1; l < line + height - 1; ++l) {
      Put(column, l, "|", 1);
      Put(column + width - 1, l, "|", 1);
    }
  }

  std::string Text() const {
    std::string out;
    for (int l = 0; l < lines_; ++l) {
      // Converted row by row and only now: a letter above 0x7F takes two bytes in UTF-8 and would
      // shift the cells after it.
      const std::string_view row(cells_.data() + static_cast<std::size_t>(l * columns_), columns_);
      out += runtime::Latin1ToUtf8(runtime::Clip(row));
      out += '\n';
    }
    return out;
  }

 private:
  // The constructor sizes cells_ from the clamped columns_ and lines_, so these two must stay
  // declared before it.
  int columns_;
  int lines_;
  std::string cells_;
};

std::string KindOf(const Json& control) {
  const Json& kind = Member(control, "kind");
  return kind.is_string() ? kind.get<std::string>() : std::string();
}

std::string Caption(const Json& control) {
  std::string text = Latin1(Member(control, "text"));
  // The '&' marks an access key and is not shown: "&Save" is drawn as "Save". A control without a
  // text falls back to its name, "?OK" as "OK".
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  if (text.empty()) {
    text = Latin1(Member(control, "name"));
    if (!text.empty() && text[0] == '?') text.erase(0, 1);
  }
  return text;
}

// Pads on the left only: "OK" in 8 columns becomes three blanks and "OK", and the caller fills the
// rest. A text that is too long keeps its start.
std::string Centred(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text.substr(0, static_cast<std::size_t>(std::max(width, 0)));
  const int left = (width - static_cast<int>(text.size())) / 2;
  return std::string(static_cast<std::size_t>(left), ' ') + text;
}

// A button's caption centred in its width, as drawn between its brackets.
std::string ButtonCaption(const Json& control, int width) {
  const int inner = std::max(width - 2, 0);
  std::string caption = Centred(Caption(control), inner);
  caption.resize(static_cast<std::size_t>(inner), ' ');
  return caption;
}

int Column(const Json& control) { return Int(Member(control, "x")) / kUnitsPerColumn + 1; }
int Line(const Json& control) { return Int(Member(control, "y")) / kUnitsPerLine + 1; }
int Width(const Json& control) { return std::max(1, Int(Member(control, "width")) / kUnitsPerColumn); }

// The shown buttons in reading order, each as drawn with the control name
// that `press` takes beside it, in lines of at most `width` columns: what
// the person reads is what they type.
std::string ButtonNames(const Json& window, int width) {
  std::vector<const Json*> buttons;
  for (const Json& control : Member(window, "controls")) {
    if (KindOf(control) == "button" && Member(control, "hidden") != true) buttons.push_back(&control);
  }
  // Compares the scaled positions, so buttons at y 8 and y 15 count as the same line and go from
  // left to right. Buttons in the same cell keep their order in the window.
  std::stable_sort(buttons.begin(), buttons.end(), [](const Json* a, const Json* b) {
    return std::make_pair(Line(*a), Column(*a)) < std::make_pair(Line(*b), Column(*b));
  });
  std::string out;
  std::string line = "buttons:";
  for (const Json* button : buttons) {
    const bool disabled = Member(*button, "disabled") == true;
    std::string caption = Caption(*button);
    // Cut to the width between the brackets, as the picture cuts it, so that both show the same
    // caption.
    caption.resize(std::min(caption.size(), static_cast<std::size_t>(std::max(Width(*button) - 2, 0))));
    const std::string entry =
        std::string(disabled ? "(" : "[") + caption + (disabled ? ")" : "]") + " " + Latin1(Member(*button, "name"));
    // 8 is the length of both "buttons:" and the indentation, so a longer line already holds an
    // entry. An entry wider than the whole line therefore stands alone instead of leaving an empty
    // line before it.
    if (line.size() > 8 && static_cast<int>(line.size() + 2 + entry.size()) > width) {
      out += line + "\n";
      line = "        ";
    }
    line += (line.size() > 8 ? "  " : " ") + entry;
  }
  if (buttons.empty()) return out;
  return out + line + "\n";
}

const Json* RowOfRecord(const Json& rows, std::int64_t record) {
  for (const Json& row : rows) {
    if (Member(row, "record") == record) return &row;
  }
  return nullptr;
}

// The rows in sight of a list's rows as the JSON has them.
runtime::RowsInSight Drawn(const Json& rows, std::int64_t selected) {
  std::vector<runtime::RowFolding> folding;
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    folding.push_back({Int(Member(rows[i], "level")), Member(rows[i], "shown") == true});
    // A selection of 0 means none, so `chosen` stays empty even if a row has record 0.
    if (selected != 0 && Member(rows[i], "record") == selected) chosen = i;
  }
  return runtime::InSight(folding, chosen);
}

std::int64_t SelectedRecord(const Json& window) {
  const Json& selected = Member(window, "selected");
  return selected.is_number() ? selected.get<std::int64_t>() : 0;
}

// Each row starts with its record number, which the commands take, so that
// what the person reads is what they type.
void DrawTree(Canvas& canvas, const Json& rows, std::int64_t selected, int column, int line, int width, int height) {
  canvas.Box(column, line, width, height);
  const runtime::RowsInSight drawn = Drawn(rows, selected);
  std::vector<std::size_t> shown;
  std::size_t digits = 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (drawn.drawn[i]) shown.push_back(i);
    // Measured over the hidden rows too, so the number column keeps its width when branches open
    // or close.
    digits = std::max(digits, Member(rows[i], "record").dump().size());
  }
  const int room = height - 2;
  if (room <= 0) return;
  // Keep the selected row in view.
  std::size_t first = 0;
  // Scrolls just far enough to put the selected row on the last line: with room for 5 and the
  // selection at index 7, `first` becomes 3 and rows 3 to 7 are drawn. A selection within the
  // first `room` rows leaves the list at its top.
  for (std::size_t k = 0; k < shown.size(); ++k) {
    if (Member(rows[shown[k]], "record") == selected && k >= static_cast<std::size_t>(room)) {
      first = k - static_cast<std::size_t>(room) + 1;
    }
  }
  for (int n = 0; n < room && first + static_cast<std::size_t>(n) < shown.size(); ++n) {
    const std::size_t i = shown[first + static_cast<std::size_t>(n)];
    const Json& row = rows[i];
    const int level = Int(Member(row, "level"));
    const int depth = std::abs(level);
    // Looks at the next row of the whole list, shown or not, so a closed branch still gets its
    // "+". The sign of a level plays no part in the depth.
    const bool parent = i + 1 < rows.size() && std::abs(Int(Member(rows[i + 1], "level"))) > depth;
    std::string text = Member(row, "record") == selected ? ">" : " ";
    const std::string record = Member(row, "record").dump();
    // Right-aligned: with three digits, record 7 is written as two blanks and "7". Below, level 1
    // is not indented and level 3 gets four blanks.
    text += std::string(digits - std::min(digits, record.size()), ' ') + record + " ";
    text += std::string(static_cast<std::size_t>(std::max(depth - 1, 0) * 2), ' ');
    text += parent ? (drawn.open[i] ? "- " : "+ ") : "  ";
    text += Latin1(Member(row, "text"));
    canvas.Put(column + 1, line + 1 + n, text, width - 2);
  }
}

// `text` in at most `lines` lines of at most `width` characters, broken at
// blanks as a static text of the system breaks it; a word longer than a line
// is cut. Lines beyond the last are left out, as a display clips them.
std::vector<std::string> WrappedWords(const std::string& text, int width, int lines) {
  std::vector<std::string> wrapped;
  const std::size_t room = static_cast<std::size_t>(std::max(width, 0));
  std::size_t at = 0;
  while (at < text.size() && static_cast<int>(wrapped.size()) < lines) {
    std::size_t end = std::min(text.size(), at + room);
    if (end < text.size()) {
      const std::size_t blank = text.rfind(' ', end);
      // A blank right at `end` means the words fit exactly. "one two three" in 7 columns gives
      // "one two" and "three"; in 6 the cut would fall inside "two", so the line ends at the blank
      // before it and is "one".
      if (blank != std::string::npos && blank > at && text[end] != ' ') end = blank;
    }
    wrapped.push_back(text.substr(at, end - at));
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  return wrapped;
}

// Lines a control takes. A list takes no more than its shown rows need, so
// that a short tree does not fill the terminal with empty lines.
int DrawnHeight(const Json& control, const Json& window) {
  // Rounded up, so that a height of 12 units takes 2 lines and not 1.
  const int height = std::max(1, (Int(Member(control, "height")) + kUnitsPerLine - 1) / kUnitsPerLine);
  const std::string kind = KindOf(control);
  if (kind != "treelist" && kind != "list") return height;
  int shown = 0;
  for (const bool drawn : Drawn(Member(window, "rows"), SelectedRecord(window)).drawn) shown += drawn ? 1 : 0;
  // At least three rows are allowed for, plus two lines of frame: a list of 20 lines with one row
  // shown takes 5. DrawWindow uses the same height to find the bottom edge.
  return std::min(height, std::max(shown, 3) + 2);
}

void DrawControl(Canvas& canvas, const Json& control, const Json& window) {
  if (Member(control, "hidden") == true) return;
  const int column = Column(control);
  const int line = Line(control);
  // Rounded down, so that neighbours in dialog units do not overlap here.
  const int width = Width(control);
  const int height = DrawnHeight(control, window);
  const std::string kind = KindOf(control);
  const bool disabled = Member(control, "disabled") == true;
  const std::string open = disabled ? "(" : "[", close = disabled ? ")" : "]";
  if (kind == "sheet" || kind == "group") {
    canvas.Box(column, line, width, std::max(height, 2));
  } else if (kind == "button") {
    canvas.Put(column, line, open + ButtonCaption(control, width) + close, width);
  } else if (kind == "entry") {
    std::string value = Latin1(Member(control, "value"));
    // Cuts a long value or fills a short one: "AB" in a width of 10 is drawn as [AB______].
    value.resize(static_cast<std::size_t>(std::max(width - 2, 0)), '_');
    canvas.Put(column, line, open + value + close, std::max(width, 2));
  } else if (kind == "check") {
    const std::string value = Latin1(Member(control, "value"));
    const bool ticked = !value.empty() && value != "0";
    canvas.Put(column, line, open + (ticked ? "x" : " ") + close, 3);
  } else if (kind == "droplist") {
    std::string text;
    // The value is the record number of a row in the window's rows. A value that is not a number
    // reads as 0, and when no row matches the field is drawn blank.
    const std::int64_t record = std::atoll(Latin1(Member(control, "value")).c_str());
    if (const Json* row = RowOfRecord(Member(window, "rows"), record)) text = Latin1(Member((*row), "text"));
    // The brackets and the " v" take four columns.
    const int inner = std::max(width - 4, 0);
    text.resize(static_cast<std::size_t>(inner), ' ');
    canvas.Put(column, line, open + text + " v" + close, width);
  } else if (kind == "treelist" || kind == "list") {
    DrawTree(canvas, Member(window, "rows"), SelectedRecord(window), column, line, width, std::max(height, 2));
  } else if (kind == "prompt") {
    const std::vector<std::string> lines = WrappedWords(Caption(control), width, height);
    for (std::size_t n = 0; n < lines.size(); ++n) canvas.Put(column, line + static_cast<int>(n), lines[n], width);
  } else if (kind != "tab") {
    canvas.Put(column, line, Caption(control), width);
  }
}

}  // namespace

std::string DrawMessage(const Json& message) {
  std::vector<std::string> lines;
  std::string text = RawLatin1(Member(message, "text"));
  // Line ends come as CR LF from the suite; a line here ends at LF.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  // Split before escaping, as an escaped line end could no longer be found. The part after the
  // last line end is added even when empty, so a message without text still has one line.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(EscapedLatin1(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string buttons;
  for (const Json& button : Member(message, "buttons")) {
    const bool is_default = button == Member(message, "default");
    std::string name = Latin1(button);
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    buttons += (is_default ? "<" : "[") + name + (is_default ? ">" : "]") + " ";
  }
  lines.push_back(buttons);
  // The frame around a title takes 6 columns: "+- " before it, then a blank, at least one '-' and
  // the '+'. A text line needs 4, for "| " and " |".
  std::size_t width = Latin1(Member(message, "title")).size() + 6;
  for (const std::string& line : lines) width = std::max(width, line.size() + 4);
  width = std::min<std::size_t>(width, kMaxColumns);
  const std::string title = Latin1(Member(message, "title"));
  std::string out = "+- " + title + " ";
  out.resize(width - 1, '-');
  out += "+\n";
  for (std::string line : lines) {
    // Fills short lines and cuts those that the limit on the width leaves no room for.
    line.resize(width - 4, ' ');
    out += "| " + line + " |\n";
  }
  out += "+" + std::string(width - 2, '-') + "+\n";
  return runtime::Latin1ToUtf8(out);
}

std::string DrawWindow(const Json& window) {
  int right = 0, bottom = 0;
  for (const Json& control : Member(window, "controls")) {
    if (Member(control, "hidden") == true) continue;
    right = std::max(right, (Int(Member(control, "x")) + Int(Member(control, "width"))) / kUnitsPerColumn);
    bottom = std::max(bottom, Int(Member(control, "y")) / kUnitsPerLine + DrawnHeight(control, window));
  }
  // Two frame columns and a blank one before the right edge: a control at x 0 of width 40 fills
  // columns 1 to 10, and the frame stands at 0 and 12.
  const int columns = right + 3;
  const int lines = bottom + 2;
  Canvas canvas(columns, lines);
  canvas.Box(0, 0, canvas.Columns(), canvas.Lines());
  std::string title = " " + Latin1(Member(window, "title")) + " ";
  if (Member(window, "hidden") == true) title += "(hidden) ";
  canvas.Put(2, 0, title, canvas.Columns() - 4);
  // Drawn in the window's order, so where two controls overlap the later one is seen.
  for (const Json& control : Member(window, "controls")) DrawControl(canvas, control, window);
  // The button list may use 60 columns even when the window is narrower.
  std::string out = canvas.Text() + ButtonNames(window, std::max(canvas.Columns(), 60));
  if (Member(window, "message").is_object()) out += DrawMessage(Member(window, "message"));
  return out;
}

}  // namespace console
