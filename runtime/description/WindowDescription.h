#pragma once
// A window described as data: the window and its controls, with the places in
// dialog units, texts, fonts, colours, pictures, list formats, icons and the
// names of the variables they are bound to. A description is immutable; a
// Window is opened from it (Window.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/description/ListFormat.h"

namespace runtime {

// 00BBGGRR: red in the lowest byte. kNoColour: the control's own default.
using Colour = std::int32_t;
inline constexpr Colour kNoColour = -1;

struct TAVRT_API Font {
  std::string face;
  int points = 8;
  int weight = 400;  // 400 normal, 700 bold
  bool operator==(const Font&) const = default;
};

enum class ControlKind { Button, Entry, Check, List, DropList, Sheet, Tab, Prompt, Group };

// A place in dialog units; a missing width or height takes the platform's
// default size for the control's kind.
struct TAVRT_API Place {
  int x = 0;
  int y = 0;
  std::optional<int> width;
  std::optional<int> height;
};

struct TAVRT_API ControlDescription {
  int number = 0;    // 1-based, in the order of the description
  std::string name;  // "?LIST1"
  ControlKind kind = ControlKind::Button;
  int parent = 0;  // the sheet of a tab, the tab of a control on it; 0: the window
  Place place;
  std::string text;  // caption; "&" marks the mnemonic letter
  std::optional<Font> font;
  Colour background = kNoColour;
  Colour foreground = kNoColour;
  std::string tip;
  std::string message;      // status-bar message
  std::string picture;      // entry picture, e.g. "s255"
  std::string format;       // list format (ListFormat.h)
  std::string icon;         // image file name, e.g. "expandir.ico"
  std::string cursor;       // mouse cursor over the control, e.g. "mano.cur"
  std::string true_value;   // check box: value when ticked
  std::string false_value;  // check box: value when not ticked
  int drop_rows = 0;        // drop-down list: rows shown when opened
  std::string binding;      // name of the variable it is bound to, for readers ("QPRC")
  // What a screen reader calls a control that has neither caption nor tip
  // ("Lista de procedimientos").
  std::string accessible_name;
};

struct TAVRT_API WindowDescription {
  std::string name;         // "TAVRIX$TAVRI001"
  std::string window_name;  // "P1$WINDOW"
  std::string title;
  int width = 0;  // dialog units
  int height = 0;
  std::optional<int> x;  // missing: where the platform places a window by default
  std::optional<int> y;
  Font font;
  Colour background = kNoColour;
  std::string icon;
  std::vector<ControlDescription> controls;

  const ControlDescription* Find(int number) const;
  const ControlDescription* Find(std::string_view name) const;  // any letter case
};

}  // namespace runtime
