#include "tavrix/treewindow/TreeWindowDescription.h"

#include "tavrix/treewindow/Controls.h"

namespace tavrix {
namespace {

using runtime::ControlDescription;
using runtime::ControlKind;
using runtime::Font;
using runtime::Place;

constexpr runtime::Colour kWhite = 0x00FFFFFF;
constexpr runtime::Colour kWindowBackground = 0x00E3DEC8;  // red 200, green 222, blue 227
constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;

runtime::WindowDescription MakeDescription() {
  runtime::WindowDescription window;
  window.name = "TAVRIX$TAVRI001";
  window.window_name = "P1$WINDOW";
  // No title of its own: the initialisation gives it one.
  window.width = 224;
  window.height = 372;
  window.font = Font{"MS Sans Serif", 8, kNormalWeight};
  window.background = kWindowBackground;
  window.icon = "tavrix.ico";

  ControlDescription button1;
  button1.number = BUTTON1;
  button1.name = "?BUTTON1";
  button1.kind = ControlKind::Button;
  button1.place = Place{3, 54, 216, 14};
  button1.text = "Definidos por Usuario";

  ControlDescription list1;
  list1.number = LIST1;
  list1.name = "?LIST1";
  list1.kind = ControlKind::List;
  list1.place = Place{4, 68, 215, 300};
  list1.font = Font{"Arial", 8, kBoldWeight};
  list1.background = kWhite;
  list1.cursor = "mano.cur";
  list1.format = "88L(2)*ITQ'Nombre del Procedimiento'";
  list1.binding = "QPRC";

  ControlDescription sheet1;
  sheet1.number = SHEET1;
  sheet1.name = "?SHEET1";
  sheet1.kind = ControlKind::Sheet;
  sheet1.place = Place{4, 4, 215, 48};

  // The sheet's one tab covers the sheet and has no caption.
  ControlDescription tab1;
  tab1.number = TAB1;
  tab1.name = "?TAB1";
  tab1.kind = ControlKind::Tab;
  tab1.parent = SHEET1;
  tab1.place = sheet1.place;

  ControlDescription exact;
  exact.number = LOC_EXACT;
  exact.name = "?LOC:EXACT";
  exact.kind = ControlKind::Check;
  exact.parent = TAB1;
  exact.place = Place{199, 19, std::nullopt, std::nullopt};
  exact.tip = "Exactamente";
  exact.message = "Buscar Exactamente";
  exact.true_value = "1";
  exact.false_value = "0";
  exact.binding = "LOC:EXACT";

  ControlDescription find;
  find.number = LOC_FIND;
  find.name = "?LOC:FIND";
  find.kind = ControlKind::Entry;
  find.parent = TAB1;
  find.place = Place{7, 19, 14, 10};
  find.picture = "s255";
  find.background = kWhite;
  find.tip = "Buscar";
  find.message = "Buscar";
  find.binding = "LOC:FIND";

  ControlDescription list2;
  list2.number = LIST2;
  list2.name = "?LIST2";
  list2.kind = ControlKind::DropList;
  list2.parent = TAB1;
  list2.place = Place{24, 19, 173, 10};
  list2.drop_rows = 35;
  list2.background = kWhite;
  list2.format = "400L(2)|M@s100@";
  list2.binding = "QPRC";

  ControlDescription button7;
  button7.number = BUTTON7;
  button7.name = "?BUTTON7";
  button7.kind = ControlKind::Button;
  button7.parent = TAB1;
  button7.place = Place{98, 33, 62, 15};
  button7.text = "&Expandir Todo";
  button7.icon = "expandir.ico";

  ControlDescription button8;
  button8.number = BUTTON8;
  button8.name = "?BUTTON8";
  button8.kind = ControlKind::Button;
  button8.parent = TAB1;
  button8.place = Place{25, 33, 62, 15};
  button8.text = "Contraer Todo";
  button8.icon = "contraer.ico";

  ControlDescription button4;
  button4.number = BUTTON4;
  button4.name = "?BUTTON4";
  button4.kind = ControlKind::Button;
  button4.parent = TAB1;
  button4.place = Place{171, 33, 33, 15};
  button4.icon = "subir1.ico";
  button4.tip = "Ocultar";
  button4.message = "Ocultar";

  window.controls = {button1, list1, sheet1, tab1, exact, find, list2, button7, button8, button4};
  return window;
}

}  // namespace

const runtime::WindowDescription& TreeWindowDescription() {
  static const runtime::WindowDescription description = MakeDescription();
  return description;
}

std::vector<std::pair<int, runtime::Binding>> TreeWindowBindings(TreeState& state) {
  return {
      {LIST1, runtime::Binding::Of(state.QPRCQ)},
      {LOC_EXACT, runtime::Binding::Of(state.LOC.EXACT)},
      {LOC_FIND, runtime::Binding::Of(state.LOC.FIND)},
      {LIST2, runtime::Binding::Of(state.QPRCQ)},
  };
}

}  // namespace tavrix
