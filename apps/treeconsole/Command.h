#pragma once
// The tree console's command language: one console command, as the command
// reader (CommandReader.h) made it from a line, and the one table of the
// commands (Command.cpp) that the reader takes its words from and `help` its
// lines. Plain data and constants; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/MessageBox.h"

namespace treeconsole {

enum class CommandKind {
  Open,
  Use,
  Highlight,
  Choose,
  Pick,
  Find,
  Exact,
  Press,
  Fold,
  Unfold,
  Key,
  Answer,
  Resize,
  Post,
  Close,
  Wait,
  Show,
  Help,
  Quit,
  Right,
  Save,
  Cancel,
};

enum class Tick { Off, On };

// What `right` sets a control to in the security definition.
enum class ControlRight { Normal, Hidden, Disabled };

struct Command {
  CommandKind kind = CommandKind::Wait;
  // use: the thread; highlight, choose, pick, fold, unfold: the row;
  // resize: the width; post: the event.
  std::int32_t number = 0;
  // resize: the height; post: the thread, 0 for the tree's own.
  std::int32_t second = 0;
  std::string text;                                // find: the text in ISO 8859-1; press, right: the control name
  std::string group;                               // right: the group named, in ISO 8859-1; empty: none
  ControlRight right = ControlRight::Normal;       // right
  Tick tick = Tick::Off;                           // exact
  int key = 0;                                     // key: the key code
  runtime::Button button = runtime::Button::None;  // answer
};

struct CommandEntry {
  std::string_view word;  // as typed, in any letter case ("highlight")
  CommandKind kind;
  std::string_view usage;  // the word and its arguments ("highlight R")
  std::string_view help;   // what it does, in a line
};

// Every command, in the order `help` lists them.
std::span<const CommandEntry> Commands();
// The command's word as the contract writes it ("highlight").
std::string_view Word(CommandKind kind);
// The command of that word, in any letter case; nullopt for none.
std::optional<CommandKind> KindOf(std::string_view word);
// One line for each command, its usage first, for `help` and the
// documentation.
std::vector<std::string> HelpLines();

}  // namespace treeconsole
