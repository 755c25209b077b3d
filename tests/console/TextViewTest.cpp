// A window drawn for a person: what the commands take is shown (the rows'
// record numbers, the buttons' control names), and no text that came from
// input reaches the terminal raw.

#include "display/console/TextView.h"

#include <gtest/gtest.h>

#include "StateQueries.h"

namespace console {
namespace {

// Builds window states by hand as JSON, passes them to DrawWindow and looks for fragments of the
// drawn text; no suite process runs here. Control and Row fill in the fields of a state with
// defaults, which a test overwrites before it puts the window together, while rows, selected and
// message are added to the window itself. The fragments include borders, blanks and markers, so a
// change in column layout fails these tests as surely as a change in wording.
Json Control(const char* kind, const char* name, const char* text, int x, int y, int width, int height) {
  return Json{{"kind", kind},      {"name", name}, {"text", text}, {"value", ""},    {"hidden", false},
              {"disabled", false}, {"x", x},       {"y", y},       {"width", width}, {"height", height}};
}

// The sign of `level` carries the folding and its size the depth: -2 is a folded branch at depth
// 2. `shown` is set apart from it, so a test that folds a branch must also pass false for the rows
// beneath it.
Json Row(int record, int level, const char* text, bool shown = true) {
  return Json{{"record", record}, {"level", level}, {"text", text}, {"shown", shown}};
}

TEST(TextView, EveryShownRowStartsWithItsRecordNumber) {
  Json window{{"title", "Arbol"}, {"controls", Json::array({Control("treelist", "?LIST1", "", 0, 0, 120, 120)})}};
  window["rows"] = Json::array({Row(1, 1, "Uno"), Row(2, -2, "Dos"), Row(3, 3, "Tres", false)});
  // Seven more rows bring the numbers up to 10 and so make the number column two digits wide; with
  // three rows "1" would stand without the extra blank expected below.
  for (int record = 4; record <= 10; ++record) window["rows"].push_back(Row(record, 1, "Otro"));
  window["selected"] = 10;
  const std::string drawn = DrawWindow(window);
  // Right-aligned to the widest number, the selected row marked, a folded
  // branch with "+", a hidden row left out.
  EXPECT_NE(drawn.find("|  1 - Uno"), std::string::npos) << drawn;
  // After the border come the marker, the number in two columns, a blank, two columns for each
  // level below the first, the fold sign, a blank and the text. Row 2 is at depth 2, hence the two
  // extra blanks before "+".
  EXPECT_NE(drawn.find("|  2   + Dos"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("Tres"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("|>10   Otro"), std::string::npos) << drawn;
}

TEST(TextView, ARowSelectedInsideAFoldedBranchIsDrawnWithItsBranchOpenAsTheDesktopsShowIt) {
  Json window{{"title", "Arbol"}, {"controls", Json::array({Control("treelist", "?LIST1", "", 0, 0, 120, 120)})}};
  window["rows"] = Json::array({Row(1, -1, "Administracion"), Row(2, 2, "Politicas", false),
                                Row(3, -2, "Tablas", false), Row(4, 3, "Campos", false), Row(5, 2, "Companias", false),
                                Row(6, -1, "Ayuda"), Row(7, 2, "Registro", false)});
  // Row 5 is selected though hidden, and its branch is row 1. Opening row 1 brings out its direct
  // children 2, 3 and 5; row 4 stays out because its own branch, row 3, is not on the way to the
  // selection.
  window["selected"] = 5;
  const std::string drawn = DrawWindow(window);
  EXPECT_NE(drawn.find("| 1 - Administracion"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("| 2     Politicas"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("| 3   + Tablas"), std::string::npos) << "a folded branch beside it stays folded\n" << drawn;
  EXPECT_EQ(drawn.find("Campos"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("|>5     Companias"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("| 6 + Ayuda"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("Registro"), std::string::npos) << drawn;
}

TEST(TextView, ButtonsAreListedWithTheirNamesBesideTheirCaptions) {
  Json no = Control("button", "?NO", "No", 60, 8, 40, 14);
  no["disabled"] = true;
  Json secret = Control("button", "?SECRET", "Secreto", 0, 40, 40, 14);
  secret["hidden"] = true;
  // Position decides the order, not the place in the array: ?OK at y 8, x 0 comes first though
  // given last, ?NO follows on the same line at x 60, and ?BUTTON4 lies lower at y 24.
  const Json window{{"title", "Pregunta"},
                    {"controls", Json::array({Control("button", "?BUTTON4", "", 0, 24, 32, 14), no, secret,
                                              Control("button", "?OK", "&Aceptar", 0, 8, 40, 14)})}};
  const std::string drawn = DrawWindow(window);
  // In reading order, each as drawn (a disabled one in parentheses, one
  // without a caption by its name), a hidden one not at all.
  EXPECT_NE(drawn.find("\nbuttons: [Aceptar] ?OK  (No) ?NO  [BUTTON] ?BUTTON4\n"), std::string::npos) << drawn;
  // In the picture a button fills its width: 40 units are ten columns, so the brackets leave eight
  // for the seven letters and one blank. The list below the window prints the caption unpadded.
  EXPECT_NE(drawn.find("[Aceptar ]"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("SECRET"), std::string::npos) << drawn;
}

TEST(TextView, APromptWrapsItsWordsOverTheLinesOfItsHeightAndClipsTheRest) {
  // 20 columns and two lines; a word longer than a line is cut.
  const Json window{
      {"title", "Estado"},
      {"controls",
       Json::array({Control("prompt", "?ESTADO", "Sin base de datos de seguridad: no se cambian nada", 0, 0, 80, 16),
                    Control("prompt", "?LARGO", "Superextraordinariamente", 0, 24, 40, 8)})}};
  // "Sin base de datos de" fills the 20 columns exactly. "seguridad: no se" takes 16, and "
  // cambian" would make 24, so that word moves to a third line, which a height of 16 does not
  // have.
  const std::string drawn = DrawWindow(window);
  EXPECT_NE(drawn.find("|Sin base de datos de"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("|seguridad: no se    "), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("cambian"), std::string::npos) << "beyond the prompt's two lines\n" << drawn;
  EXPECT_NE(drawn.find("|Superextra"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("Superextraor"), std::string::npos) << drawn;
}

TEST(TextView, ControlCharactersOfEveryTextAreDrawnEscaped) {
  Json entry = Control("entry", "?FIND", "", 0, 8, 80, 10);
  entry["value"] = "a\x07z";
  Json window{{"title", "T\x1b[2J"},
              {"controls", Json::array({entry, Control("treelist", "?LIST1", "", 0, 24, 120, 40),
                                        Control("button", "?B\x1b]0;x", "Ok\x7f", 0, 72, 40, 14)})}};
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the "2"
  // would be read as part of the escape.
  window["rows"] = Json::array({Row(1, 1,
                                    "fila\xC2\x9B"
                                    "2J")});
  window["selected"] = 0;
  window["message"] =
      Json{{"title", "M\x1b"}, {"text", "uno\r\ndos\x1b[31m"}, {"buttons", Json::array({"ok"})}, {"default", nullptr}};
  const std::string drawn = DrawWindow(window);
  EXPECT_EQ(testing::TerminalControl(drawn), std::string::npos) << drawn;
  // The check above would also pass if control characters were simply dropped; these fragments
  // require them to be shown as escapes.
  for (const char* escaped :
       {"T\\u001b[2J", "a\\u0007z", "fila\\u009b2J", "?B\\u001b]0;x", "Ok\\u007f", "M\\u001b", "dos\\u001b[31m"}) {
    EXPECT_NE(drawn.find(escaped), std::string::npos) << escaped << "\n" << drawn;
  }
  // The message's own line ends still end its lines.
  EXPECT_NE(drawn.find("| uno"), std::string::npos) << drawn;
}

}  // namespace
}  // namespace console
