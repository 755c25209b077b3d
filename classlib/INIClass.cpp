/*
 * Looks up and sets entries in one INI text file, holding nothing of its contents between calls.
 * Fetch and Update both load the file as a list of lines and walk it with the same helpers,
 * remembering whether the latest section line matched. Update changes that list and writes the
 * whole of it back. Each operation holds the manager's one mutex from start to end, so the
 * remembered file name and a read followed by a write stay together.
 */
#include "classlib/INIClass.h"

#include <fstream>
#include <mutex>
#include <vector>

#include "runtime/text/Text.h"

namespace classlib {

namespace {

// A file written elsewhere may end its lines in CR LF; the CR is a blank here.
std::string_view Trim(std::string_view text) { return runtime::Trim(text, runtime::Blanks::SpaceTabReturn); }

// Section and entry names compare caselessly in their ASCII letters only.
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  // Sizes are compared after trimming, so " Name " matches "NAME", while a blank inside a name
  // still counts.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (runtime::Lower(a[i], runtime::Letters::Ascii) != runtime::Lower(b[i], runtime::Letters::Ascii)) return false;
  }
  return true;
}

// The section a line opens, if it is a "[section]" line.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  // The size test keeps front() and back() off an empty line. "[]" passes and opens a section with
  // an empty name; "[a] x" does not, as the bracket must come last.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// The entry line's name and value, if it is an entry line.
std::optional<std::pair<std::string_view, std::string_view>> EntryOf(std::string_view line) {
  // Ruled out first because such lines may hold a '=' too, as in ";x=1" or "[a=b]".
  if (IsComment(line) || SectionOf(line)) return std::nullopt;
  // The first '=' splits the line, so "path=a=b" has the name "path" and the value "a=b".
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// Tells a file that cannot be opened (nullopt) from an empty one (no lines). Binary mode leaves a
// CR at the end of its line, so untouched lines go back as they were.
std::optional<std::vector<std::string>> ReadLines(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

struct INIClass::Private {
  mutable std::mutex mutex;  // guards the fields below and serialises file access
  // Empty means no file is named; Fetch and Update test for that before anything else.
  std::string file;
  int storage = 0;
  int options = 0;
};

INIClass::INIClass() : private_(std::make_unique<Private>()) {}
INIClass::~INIClass() = default;

void INIClass::Init(std::string_view file, int storage, int options) {
  std::lock_guard lock(private_->mutex);
  private_->file.assign(file);
  private_->storage = storage;
  private_->options = options;
}

void INIClass::Kill() {
  std::lock_guard lock(private_->mutex);
  private_->file.clear();
  private_->storage = 0;
  private_->options = 0;
}

std::string INIClass::FileName() const {
  std::lock_guard lock(private_->mutex);
  return private_->file;
}

int INIClass::Storage() const {
  std::lock_guard lock(private_->mutex);
  return private_->storage;
}

int INIClass::Options() const {
  std::lock_guard lock(private_->mutex);
  return private_->options;
}

std::optional<std::string> INIClass::Fetch(std::string_view section, std::string_view entry) const {
  std::lock_guard lock(private_->mutex);
  if (private_->file.empty()) return std::nullopt;
  auto lines = ReadLines(private_->file);
  if (!lines) return std::nullopt;
  bool in_section = false;
  for (const std::string& line : *lines) {
    if (auto name = SectionOf(line)) {
      // Set again at each section line, so a section that occurs twice is searched in both places
      // and the first matching entry wins.
      in_section = SameName(*name, section);
    } else if (in_section) {
      if (auto found = EntryOf(line); found && SameName(found->first, entry)) return std::string(found->second);
    }
  }
  return std::nullopt;
}

bool INIClass::Update(std::string_view section, std::string_view entry, std::string_view value) {
  std::lock_guard lock(private_->mutex);
  if (private_->file.empty()) return false;
  // A file that cannot be opened counts as having no lines, which lets the write below create it.
  std::vector<std::string> lines = ReadLines(private_->file).value_or(std::vector<std::string>{});

  std::string new_line = std::string(Trim(entry)) + "=" + std::string(value);
  bool in_section = false;
  std::optional<std::size_t> section_end;  // one past the last line of the section
  bool done = false;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    if (auto name = SectionOf(lines[i])) {
      in_section = SameName(*name, section);
      if (in_section) section_end = i + 1;
    } else if (in_section) {
      if (auto found = EntryOf(lines[i]); found && SameName(found->first, entry)) {
        // The entry keeps its name as the file spells it.
        lines[i] = std::string(found->first) + "=" + std::string(value);
        done = true;
      } else if (!Trim(lines[i]).empty()) {
        // Blank lines do not move the end: for "[a]", "x=1", "", "[b]" it goes from 1 to 2, and a
        // new entry lands before the blank line.
        section_end = i + 1;
      }
    }
  }
  if (!done && section_end) {
    lines.insert(lines.begin() + std::ptrdiff_t(*section_end), new_line);
  } else if (!done) {
    lines.push_back("[" + std::string(Trim(section)) + "]");
    lines.push_back(new_line);
  }

  // Opening with trunc empties the file, so this must come after all lines were read.
  std::ofstream out(private_->file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string& line : lines) out << line << '\n';
  // Pushes out buffered text so that a failed write shows in the stream state returned below.
  out.flush();
  return bool(out);
}

}  // namespace classlib
