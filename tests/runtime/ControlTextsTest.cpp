/*
 * Checks the two texts derived from a control: its caption as a person reads it, and the name a
 * screen reader speaks. The second builds on the rule of the first, as a caption loses its sign
 * and its outer blanks before it can serve as a name. When nothing is left of it, the tip, the
 * accessible name and the message follow in that order.
 */
#include "runtime/display/ControlTexts.h"

#include <gtest/gtest.h>

namespace runtime::test {
namespace {

// In "&&&Ayuda" the first two signs make one literal "&" and the third is dropped as the mark of
// the A. A sign at the very end marks nothing and goes too.
TEST(ControlTexts, ACaptionReadsWithoutItsMnemonicSign) {
  struct Case {
    const char* caption;
    const char* read;
  } const cases[] = {
      {"&Expandir Todo", "Expandir Todo"},
      {"Pesos && Medidas", "Pesos & Medidas"},
      {"&&&Ayuda", "&Ayuda"},
      {"Fin&", "Fin"},
      {"", ""},
      {"\xD1&\xF1o", "\xD1\xF1o"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutMnemonic(c.caption), c.read) << c.caption;
}

TEST(ControlTexts, AScreenReaderHearsTheFirstNameAControlHas) {
  // A list of two columns in which just the second has a tip, so a name can be found only by
  // looking past the first column.
  auto list = [] {
    ControlSnapshot control;
    control.kind = ControlKind::List;
    control.format = ListFormat{};
    control.format->columns.resize(2);
    control.format->columns[1].tip = "Entradas del menu";
    return control;
  };
  struct Case {
    const char* what;
    ControlSnapshot control;
    const char* heard;
  };
  ControlSnapshot caption, blank_caption, tip, described, message, plain_list, headed_list, sheet;
  caption.text = " &Buscar ";
  caption.tip = "Busca";
  blank_caption.text = " & ";
  blank_caption.tip = "Busca";
  tip.tip = "Busca";
  tip.accessible_name = "Buscador";
  described.accessible_name = "Buscador";
  described.message = "Escriba";
  message.message = "Escriba";
  plain_list = list();
  headed_list = list();
  headed_list.format->columns[0].header = "Men\xFA";
  sheet.kind = ControlKind::Sheet;
  sheet.name = "?SHEET1";
  const Case cases[] = {
      {"the caption, trimmed, before the tip", caption, "Buscar"},
      {"a caption of blanks is none", blank_caption, "Busca"},
      {"the tip before the description's name", tip, "Busca"},
      {"the description's name before the message", described, "Buscador"},
      {"the message", message, "Escriba"},
      {"the first column's header or tip that the list has", plain_list, "Entradas del menu"},
      {"a header before a later tip", headed_list, "Men\xFA"},
      {"what it is, never its name in the description", sheet,
       "Hoja de pesta\xF1"
       "as"},
  };
  for (const Case& c : cases) EXPECT_EQ(AccessibleName(c.control), c.heard) << c.what;
}

}  // namespace
}  // namespace runtime::test
