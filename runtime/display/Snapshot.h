#pragma once
// Immutable pictures of a window, handed to displays. A snapshot never changes
// after it is made; a display may keep it and read it on any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/description/WindowDescription.h"
#include "runtime/display/RowFields.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/thread/Thread.h"

namespace runtime {

struct TAVRT_API RowSnapshot {
  std::int32_t record = 0;  // position in the bound queue, from 1
  std::string text;         // the first column's text, after its picture
  std::int32_t level = 1;   // the tree level with its sign; 1 in a list without tree
  Colour normal_fg = kNoColour, normal_bg = kNoColour;
  Colour selected_fg = kNoColour, selected_bg = kNoColour;
  std::int32_t icon = 0;
  bool shown = true;          // false while a folded branch above hides it
  bool has_children = false;  // the next row is deeper
  // Every field of the record by name, for readers that show more than the
  // list does; decoded when read, from the record as it was when the row was built.
  RowFields fields;
};

struct TAVRT_API ControlSnapshot {
  int number = 0;
  std::string name;
  ControlKind kind = ControlKind::Button;
  int parent = 0;
  std::int32_t x = 0, y = 0, width = 0, height = 0;  // dialog units, defaults resolved
  std::string text;
  std::string value;  // screen value (Window::ScreenValue)
  bool hidden = false;
  bool disabled = false;
  std::string tip, message, picture, icon, cursor;
  std::string accessible_name;  // the description's, for a control without caption or tip
  std::optional<Font> font;
  Colour background = kNoColour;
  Colour foreground = kNoColour;
  std::string true_value, false_value;
  std::size_t max_length = 0;  // entries: the picture's width; 0 when unlimited
  int drop_rows = 0;
  std::optional<ListFormat> format;
  std::shared_ptr<const std::vector<RowSnapshot>> rows;  // lists only
  std::int32_t selected = 0;                             // lists: selected row, 0 none
  std::map<int, std::int64_t> attributes;                // runtime attributes that were set
};

struct TAVRT_API WindowSnapshot {
  std::uint64_t id = 0;
  ThreadNumber thread = kNoThread;
  std::uint64_t version = 0;  // grows with every snapshot of the window
  std::string name;
  std::string title;
  bool shown = false;   // Show() was called
  bool hidden = false;  // the Hide attribute
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  Font font;
  Colour background = kNoColour;
  std::string icon;
  int focus = 0;  // the control with the keyboard focus, as far as the window knows
  // How often the window gave a control the focus (Select). A display moves
  // its focus when this grew, even to the control that the window's focus
  // already names: the person may have moved it away since.
  std::uint64_t focus_requests = 0;
  std::vector<int> alerted_keys;
  std::map<int, std::int64_t> attributes;
  // How often each window attribute was written so far. A snapshot shows the
  // attributes as an event left them; a request that repeats a value, or that
  // the same event wrote and undid, shows here as a count that grew.
  std::map<int, std::uint64_t> attribute_writes;
  std::vector<ControlSnapshot> controls;

  const ControlSnapshot* Find(int number) const;
  const ControlSnapshot* Find(std::string_view name) const;  // any letter case
};

}  // namespace runtime
