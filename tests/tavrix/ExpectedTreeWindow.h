#pragma once
// Test help: the tree window as its users were promised it, written down once
// from the window's written description and not from the module's code: the
// window and its ten controls with their numbers, names, kinds, places in
// dialog units, texts, fonts, colours, pictures, list formats, images and the
// variables they are bound to. The module's tests hold its description to this
// table; the Qt display's tests hold the widgets of the module's window to it.

#include <array>
#include <optional>
#include <string_view>

#include "runtime/description/WindowDescription.h"

namespace tavrix::expected {

inline constexpr runtime::Colour kWhite = 0x00FFFFFF;

// A place in dialog units from the top left corner of the client area; a
// missing width or height is the platform's default size.
struct Place {
  int x = 0, y = 0;
  std::optional<int> width{}, height{};
};

struct Font {
  std::string_view face{};
  int points = 0;
  bool bold = false;
};

struct Control {
  int number = 0;
  std::string_view name{};
  runtime::ControlKind kind = runtime::ControlKind::Button;
  int lies_on = 0;  // the control it lies on; 0: the window
  // A tab lies on its sheet and takes the sheet's place; `place` is unused.
  bool covers_its_sheet = false;
  Place place{};
  std::string_view text{};
  std::optional<Font> font{};  // none: the window's
  runtime::Colour background = runtime::kNoColour;
  // The tip and the status-bar message, which of the two is which being free
  // where they differ.
  std::array<std::string_view, 2> tips{};
  std::string_view picture{};
  std::string_view format{};
  std::string_view icon{};
  std::string_view cursor{};
  std::string_view ticked{}, not_ticked{};  // a check box's values
  int drop_rows = 0;                        // a drop-down list's rows when opened
  std::string_view bound_to{};
};

// The window: a light grey-blue (red 200, green 222, blue 227) with an
// 8-point "MS Sans Serif", 224 by 372 dialog units, where the platform puts a
// new window, with no title of its own (the initialisation gives it one).
inline constexpr std::string_view kName = "TAVRIX$TAVRI001";
inline constexpr std::string_view kWindowName = "P1$WINDOW";
inline constexpr Font kFont{"MS Sans Serif", 8, false};
inline constexpr runtime::Colour kBackground = 0x00E3DEC8;
inline constexpr int kWidth = 224;
inline constexpr int kHeight = 372;

// The controls in the order of their numbers.
inline const std::array<Control, 10>& Controls() {
  using enum runtime::ControlKind;
  // clang-format off
  static const std::array<Control, 10> controls{{
      {.number = 1, .name = "?BUTTON1", .kind = Button, .place = {3, 54, 216, 14},
       .text = "Definidos por Usuario"},
      {.number = 2, .name = "?LIST1", .kind = List, .place = {4, 68, 215, 300},
       .font = Font{"Arial", 8, true}, .background = kWhite,
       .format = "88L(2)*ITQ'Nombre del Procedimiento'", .cursor = "mano.cur", .bound_to = "QPRC"},
      {.number = 3, .name = "?SHEET1", .kind = Sheet, .place = {4, 4, 215, 48}},
      {.number = 4, .name = "?TAB1", .kind = Tab, .lies_on = 3, .covers_its_sheet = true},
      {.number = 5, .name = "?LOC:EXACT", .kind = Check, .lies_on = 4, .place = {199, 19, {}, {}},
       .tips = {"Exactamente", "Buscar Exactamente"}, .ticked = "1", .not_ticked = "0",
       .bound_to = "LOC:EXACT"},
      {.number = 6, .name = "?LOC:FIND", .kind = Entry, .lies_on = 4, .place = {7, 19, 14, 10},
       .background = kWhite, .tips = {"Buscar", "Buscar"}, .picture = "s255", .bound_to = "LOC:FIND"},
      {.number = 7, .name = "?LIST2", .kind = DropList, .lies_on = 4, .place = {24, 19, 173, 10},
       .background = kWhite, .format = "400L(2)|M@s100@", .drop_rows = 35, .bound_to = "QPRC"},
      {.number = 8, .name = "?BUTTON7", .kind = Button, .lies_on = 4, .place = {98, 33, 62, 15},
       .text = "&Expandir Todo", .icon = "expandir.ico"},
      {.number = 9, .name = "?BUTTON8", .kind = Button, .lies_on = 4, .place = {25, 33, 62, 15},
       .text = "Contraer Todo", .icon = "contraer.ico"},
      {.number = 10, .name = "?BUTTON4", .kind = Button, .lies_on = 4, .place = {171, 33, 33, 15},
       .tips = {"Ocultar", "Ocultar"}, .icon = "subir1.ico"},
  }};
  // clang-format on
  return controls;
}

inline const Control& ControlNumbered(int number) { return Controls().at(static_cast<std::size_t>(number - 1)); }

// Whether a tip and a status-bar message are the two texts the control was
// promised, in either role.
inline bool SameTips(const Control& control, std::string_view tip, std::string_view message) {
  return (tip == control.tips[0] && message == control.tips[1]) ||
         (tip == control.tips[1] && message == control.tips[0]);
}

// The images, in pixels.
struct ImageSize {
  std::string_view name;
  int width, height;
};
inline constexpr ImageSize kButtonIcons[] = {
    {"expandir.ico", 20, 20}, {"contraer.ico", 20, 20}, {"subir1.ico", 20, 17}};
inline constexpr ImageSize kHandCursor{"mano.cur", 32, 32};
inline constexpr int kHandHotSpotX = 13;
inline constexpr int kHandHotSpotY = 3;

}  // namespace tavrix::expected
