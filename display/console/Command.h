#pragma once
// One console command, as the command reader (CommandReader.h) made it from a
// line. Plain data; any thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/display/MessageBox.h"

namespace console {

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

// The command's word as the contract writes it ("highlight").
std::string_view Word(CommandKind kind);

}  // namespace console
