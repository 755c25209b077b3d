/*
 * Lays out the tree window as a table of controls and ties four of them to a window's state. Each
 * row gathers one control's settings through chained calls, and the rows are copied in order into
 * a description that is built once. What differs per window stays outside it: the table gives only
 * a variable's name, while the bindings pair the control's number with the variable itself. A
 * control that gains or loses a variable needs both places changed.
 */
#include "tavrix/treewindow/TreeWindowDescription.h"

#include "tavrix/treewindow/Controls.h"

namespace tavrix {
namespace {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::Place;

constexpr runtime::Colour kWhite = 0x00FFFFFF;
// Red is the lowest byte and blue the third, so the hex digits read backwards: 0xC8 is 200, 0xDE
// 222, 0xE3 227.
constexpr runtime::Colour kWindowBackground = 0x00E3DEC8;  // red 200, green 222, blue 227
constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;
constexpr int kOnTheWindow = 0;

// No width or height: the platform's default size for the kind.
constexpr Place AtDefaultSize(int x, int y) { return Place{x, y, std::nullopt, std::nullopt}; }

// One row of the table of controls: what every control has, then, by name,
// the few things that only some controls have.
class Row {
 public:
  Row(int number, const char* name, ControlKind kind, int parent, Place place, const char* text = "") {
    control_.number = number;
    control_.name = name;
    control_.kind = kind;
    control_.parent = parent;
    control_.place = place;
    control_.text = text;
  }
  // Each setter returns the row, so calls chain in the table. The chained result is an lvalue and
  // is copied into the array, so the temporary row may go at once.
  Row& Font(const char* face, int points, int weight) {
    control_.font = runtime::Font{face, points, weight};
    return *this;
  }
  Row& Background(runtime::Colour colour) {
    control_.background = colour;
    return *this;
  }
  Row& Tip(const char* tip) {
    control_.tip = tip;
    return *this;
  }
  Row& Message(const char* status_bar_message) {
    control_.message = status_bar_message;
    return *this;
  }
  Row& Picture(const char* picture) {
    control_.picture = picture;
    return *this;
  }
  Row& Format(const char* format) {
    control_.format = format;
    return *this;
  }
  Row& Icon(const char* icon) {
    control_.icon = icon;
    return *this;
  }
  Row& Cursor(const char* cursor) {
    control_.cursor = cursor;
    return *this;
  }
  // The check box gives "1" and "0" here, in step with LOC.EXACT, which is 1 when ticked.
  Row& Values(const char* ticked, const char* not_ticked) {
    control_.true_value = ticked;
    control_.false_value = not_ticked;
    return *this;
  }
  Row& DropRows(int rows) {
    control_.drop_rows = rows;
    return *this;
  }
  Row& Spoken(const char* accessible_name) {
    control_.accessible_name = accessible_name;
    return *this;
  }
  Row& BoundTo(const char* variable) {
    control_.binding = variable;
    return *this;
  }
  const ControlDescription& Control() const { return control_; }

 private:
  ControlDescription control_;
};

runtime::WindowDescription MakeDescription() {
  runtime::WindowDescription window;
  window.name = "TAVRIX$TAVRI001";
  window.window_name = "P1$WINDOW";
  // No title of its own: the initialisation gives it one.
  window.width = 224;
  window.height = 372;
  window.font = runtime::Font{"MS Sans Serif", 8, kNormalWeight};
  window.background = kWindowBackground;
  window.icon = "tavrix.ico";

  // Places count from the window, not from the parent: the tab lies on the sheet with the same 4,
  // 4 and still covers it. The sheet ends at y 4 + 48 = 52, so BUTTON1 starts below it at 54; the
  // tree follows at 54 + 14 = 68 and ends at 368, inside the height of 372.
  constexpr Place kSheetPlace{4, 4, 215, 48};
  using enum ControlKind;
  // In the order of their numbers. The sheet's one tab covers the sheet and
  // has no caption; controls 5 to 10 lie on it.
  // clang-format off
  const Row rows[] = {
      //  number     name          kind      lies on       place in dialog units  text
      Row(BUTTON1,   "?BUTTON1",   Button,   kOnTheWindow, {3, 54, 216, 14},      "Definidos por Usuario"),
      Row(LIST1,     "?LIST1",     List,     kOnTheWindow, {4, 68, 215, 300})
          .Font("Arial", 8, kBoldWeight).Background(kWhite).Cursor("mano.cur")
          .Format("88L(2)*ITQ'Nombre del Procedimiento'").BoundTo("QPRC"),
      Row(SHEET1,    "?SHEET1",    Sheet,    kOnTheWindow, kSheetPlace)
          .Spoken("B\xFAsqueda de procedimientos"),
      Row(TAB1,      "?TAB1",      Tab,      SHEET1,       kSheetPlace)
          .Spoken("Buscar en el \xE1rbol"),
      Row(LOC_EXACT, "?LOC:EXACT", Check,    TAB1,         AtDefaultSize(199, 19))
          .Tip("Exactamente").Message("Buscar Exactamente").Values("1", "0").BoundTo("LOC:EXACT"),
      Row(LOC_FIND,  "?LOC:FIND",  Entry,    TAB1,         {7, 19, 14, 10})
          .Picture("s255").Background(kWhite).Tip("Buscar").Message("Buscar").BoundTo("LOC:FIND"),
      Row(LIST2,     "?LIST2",     DropList, TAB1,         {24, 19, 173, 10})
          .DropRows(35).Background(kWhite).Format("400L(2)|M@s100@").Spoken("Lista de procedimientos")
          .BoundTo("QPRC"),
      Row(BUTTON7,   "?BUTTON7",   Button,   TAB1,         {98, 33, 62, 15},      "&Expandir Todo")
          .Icon("expandir.ico"),
      Row(BUTTON8,   "?BUTTON8",   Button,   TAB1,         {25, 33, 62, 15},      "Contraer Todo")
          .Icon("contraer.ico"),
      Row(BUTTON4,   "?BUTTON4",   Button,   TAB1,         {171, 33, 33, 15})
          .Icon("subir1.ico").Tip("Ocultar").Message("Ocultar"),
  };
  // clang-format on
  for (const Row& row : rows) window.controls.push_back(row.Control());
  return window;
}

}  // namespace

// The local static is built by the first call, and only once even if several threads make it
// together; later calls hand back the same object.
const runtime::WindowDescription& TreeWindowDescription() {
  static const runtime::WindowDescription description = MakeDescription();
  return description;
}

// Both lists are bound to one queue, so a change to its entries concerns the tree and the
// drop-down list alike. The state must outlive the window that receives these bindings;
// RunTreeWindow releases the window before the state.
std::vector<std::pair<int, runtime::Binding>> TreeWindowBindings(TreeState& state) {
  return {
      {LIST1, runtime::Binding::Of(state.QPRCQ)},
      {LOC_EXACT, runtime::Binding::Of(state.LOC.EXACT)},
      {LOC_FIND, runtime::Binding::Of(state.LOC.FIND)},
      {LIST2, runtime::Binding::Of(state.QPRCQ)},
  };
}

}  // namespace tavrix
