/*
 * Holds the one table of console commands and the lookups over it. KindOf turns a typed word into
 * a kind, Word turns a kind back into its word, and HelpLines formats the rows for printing. All
 * of them search or walk the table in its own order, so a new command needs a row here as well as
 * a kind.
 */
#include <algorithm>
#include <array>

#include "apps/treeconsole/Command.h"
#include "runtime/text/Text.h"

namespace treeconsole {
namespace {

// Rows stand in the order of the help, not of CommandKind, so a kind is no index into them. Words
// must be lower case to be found. The count must match the rows: with too few, the array would end
// in entries with an empty word and the kind Open.
constexpr std::array<CommandEntry, 22> kCommands{{
    {"open", CommandKind::Open, "open", "open a tree window on a new thread; later commands act on it"},
    {"use", CommandKind::Use, "use THREAD", "act on the tree window of that thread"},
    {"highlight", CommandKind::Highlight, "highlight R", "move the tree's highlight to row R"},
    {"choose", CommandKind::Choose, "choose R", "double-click row R: start its procedure"},
    {"pick", CommandKind::Pick, "pick R", "choose row R in the drop-down list"},
    {"find", CommandKind::Find, "find TEXT", "type TEXT into the search entry and search"},
    {"exact", CommandKind::Exact, "exact on|off", "tick or clear the search's exact match"},
    {"press", CommandKind::Press, "press NAME", "press the button named NAME (\"buttons:\" lists the names)"},
    {"fold", CommandKind::Fold, "fold R", "fold the branch at row R"},
    {"unfold", CommandKind::Unfold, "unfold R", "unfold the branch at row R"},
    {"key", CommandKind::Key, "key NAME", "press a key on the tree window: alt+f11, alt+f12, enter, ..."},
    {"answer", CommandKind::Answer, "answer BUTTON", "answer the open message box: yes, no, cancel, ok, ..."},
    {"resize", CommandKind::Resize, "resize W H", "resize the tree window to W by H dialog units"},
    {"post", CommandKind::Post, "post E [THREAD]",
     "post event E (decimal or 0x hex) to the tree's thread or to THREAD"},
    {"close", CommandKind::Close, "close", "close the tree window, or first the window in front of it"},
    {"show", CommandKind::Show, "show", "show the hidden trees again (event 99999 to every tree's thread)"},
    {"right", CommandKind::Right, "right CONTROL normal|hidden|disabled [GROUP]",
     "set a control's right in the security definition (the user's group, or GROUP)"},
    {"save", CommandKind::Save, "save", "in the security definition: save the rights changed"},
    {"cancel", CommandKind::Cancel, "cancel", "in the security definition: close it, saving nothing"},
    {"wait", CommandKind::Wait, "wait", "only wait until every thread is idle and print the state"},
    {"help", CommandKind::Help, "help", "this list"},
    {"quit", CommandKind::Quit, "quit", "end the suite (also: the end of the input)"},
}};

}  // namespace

// The span looks at a constant table, so it stays valid for the whole run.
std::span<const CommandEntry> Commands() { return kCommands; }

std::string_view Word(CommandKind kind) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.kind == kind) return entry.word;
  }
  // Reached only by a kind that has no row.
  return "?";
}

std::optional<CommandKind> KindOf(std::string_view word) {
  // Words are ASCII; the line is still UTF-8 here.
  const std::string lower = runtime::Lower(word, runtime::Letters::Ascii);
  for (const CommandEntry& entry : kCommands) {
    // The whole word must match: "HIGHLIGHT" is found, "high" is not.
    if (entry.word == lower) return entry.kind;
  }
  return std::nullopt;
}

std::vector<std::string> HelpLines() {
  std::vector<std::string> lines;
  for (const CommandEntry& entry : kCommands) {
    std::string usage(entry.usage);
    // Help texts start at column 18 where the usage leaves at least two blanks: "open" is padded
    // from 4 to 18 characters, while the usage of "right" has 44 and grows to 46, pushing its help
    // further right.
    usage.resize(std::max<std::size_t>(usage.size() + 2, 18), ' ');
    lines.push_back(usage.append(entry.help));
  }
  return lines;
}

}  // namespace treeconsole
