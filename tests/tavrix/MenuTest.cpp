// The menu queue as the catalogue fills it through the access filter: which
// entries, in which order, with which numbers, levels, modules and colours.

#include <gtest/gtest.h>

#include "TreeFixture.h"

namespace tavrix::test {
namespace {

// The key is what the access check is asked about, and process names the procedure or holds
// another mark, such as TVIC for the separator.
struct CatalogueRow {
  std::string caption, key, process, module;
};

// The whole catalogue as the tree must hold it for a user granted every key.
const std::vector<CatalogueRow>& FullCatalogue() {
  // The order matters: tests refer to an entry by its catalogue number, which is its position here
  // counted from 1. Moving a row changes the meaning of the numbers in all the cases.
  static const std::vector<CatalogueRow> rows = {
      {"Administracion", "ADMNOMINA", "", "Administracion"},
      {"Politicas", "GOSTU:TREEAPP", "Gostu:TreeApp", "Politicas"},
      {"Formatos Generales", "WUPA:BRWFMT", "wupa:BrwFMT", "Administracion"},
      {"Creacion de Formatos Patron", "WUPA:WINCREAFMT", "wupa:WinCreaFMT", "Administracion"},
      {"Referencias de Multiples Relaciones", "DRENO:BRWRMU", "Dreno:BrwRMU", "Administracion"},
      {"Estructura Administrativa", "ZEPT9:BRWTRC", "Zept9:BrwTRC", "Administracion"},
      {"Compa\xF1"
       "ias para Estructuras Administrativas",
       "ZEPT9:BRWEPR", "Zept9:BrwEPR", "Administracion"},
      {"Tablas de Estructura Administrativa", "ZEPT9:BRWDTR", "Zept9:BrwDTR", "Administracion"},
      {"Variables Generales de Usuario", "BERKO:BRWVSV", "Berko:BrwVSV", "Administracion"},
      {"Instalaci\xF3"
       "n de Archivos",
       "BERKO:BRWARH", "Berko:BrwARH", "Administracion"},
      {std::string(35, '_'), std::string(35, '_'), "TVIC", "Administracion"},
      {"Companias de Acceso", "ADM070", "Adm070", "Administracion"},
      {"Administracion de Seguridad", "ADM010", "Adm010", "Administracion"},
      {"Ayuda", "AYUDASDELSISTEMA", "MO", "Ayuda"},
      {"Registro", "NUX:BRWTHY", "MO", "Ayuda"},
      {"Buscar Ayuda sobre...", "NUX:TREEAYUDA", "MO", "Ayuda"},
      {"Generar Ayuda sobre...", "NUX:GENAYUDA", "MO", "Ayuda"},
  };
  return rows;
}

// An expected row: catalogue number, level after the initial collapse, and
// the module when it is not the catalogue's (inherited from a refused entry).
struct Row {
  int entry;
  std::int32_t level;
  std::string module = {};
};

// The answers decide which keys are granted, and the rows list what must be left in the tree.
// Empty answers grant everything.
struct Case {
  std::string name;
  kvb40::Answers answers;
  std::vector<Row> rows;
};

// Entries 1 and 14 are the two top entries and are expected folded, at -1; the others sit at depth
// 2. This is right only while a granted top entry keeps at least one child, so the case with a
// childless Ayuda writes its rows out by hand.
std::vector<Row> Entries(std::initializer_list<int> entries) {
  std::vector<Row> rows;
  for (int entry : entries) rows.push_back({entry, entry == 1 || entry == 14 ? -1 : 2});
  return rows;
}

using MenuTest = TreeFixture;

TEST_F(MenuTest, CatalogueAdmitsNumbersAndColoursTheGrantedEntries) {
  // The lists of allowed keys include TavRIX:TreeApp because the tree asks for its own access
  // before it asks for the entries. Entry 11, the separator, is never checked and so survives even
  // when all else is refused.
  std::vector<Case> cases = {
      {"all granted", {}, Entries({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})},
      {"all refused: only the separator", Allowing({"TavRIX:TreeApp"}), {{11, 2}}},
      {"Politicas refused", Denying({"GOSTU:TREEAPP"}),
       Entries({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})},
      {"Administracion refused, children kept at depth 2", Denying({"ADMNOMINA"}),
       Entries({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})},
      {"Ayuda refused, children follow the administration", Denying({"AYUDASDELSISTEMA"}),
       Entries({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17})},
      {"Ayuda without children is last and positive",
       Denying({"NUX:BRWTHY", "NUX:TREEAYUDA", "NUX:GENAYUDA"}),
       {{1, -1},
        {2, 2},
        {3, 2},
        {4, 2},
        {5, 2},
        {6, 2},
        {7, 2},
        {8, 2},
        {9, 2},
        {10, 2},
        {11, 2},
        {12, 2},
        {13, 2},
        {14, 1}}},
      // Entry 3 writes "Administracion" over entry 2's "Politicas" even when
      // refused; entry 4, which writes no module, inherits it.
      {"a refused entry still leaves its module", Denying({"WUPA:BRWFMT"}),
       Entries({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})},
      {"both tops refused", Allowing({"TavRIX:TreeApp", "Nux:BrwTHY"}), {{11, 2}, {15, 2}}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeSettings settings;
    settings.answers = c.answers;
    const TreeRun run = Open(settings);
    const auto rows = Rows(run);
    // The loop reads the expected rows by the same index, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // With Politicas refused, the second row refers to entry 3, and index 2 gives "Formatos
      // Generales".
      const CatalogueRow& expected = FullCatalogue()[c.rows[i].entry - 1];
      SCOPED_TRACE("row " + std::to_string(i + 1) + " " + expected.caption);
      const auto& row = rows[i];
      EXPECT_EQ(row.record, static_cast<std::int32_t>(i + 1));
      std::string orden = std::to_string(i + 1);
      // The number is padded to three digits: 7 becomes "007" and 17 becomes "017". It counts the
      // admitted entries, so a refused entry leaves no gap.
      orden.insert(0, 3 - orden.size(), '0');
      EXPECT_EQ(RowText(row, "ORDEN"), orden);
      EXPECT_EQ(RowText(row, "TEXTO"), expected.caption);
      EXPECT_EQ(RowText(row, "PROCEDIMIENTO"), expected.key);
      EXPECT_EQ(RowText(row, "PROCESO"), expected.process);
      EXPECT_EQ(RowText(row, "MODULO"), c.rows[i].module.empty() ? expected.module : c.rows[i].module);
      EXPECT_EQ(RowNumber(row, "LEVEL"), c.rows[i].level);
      // The level is checked twice, as the field in the record and as the value the list uses to
      // draw the row.
      EXPECT_EQ(row.level, c.rows[i].level);
      EXPECT_EQ(RowNumber(row, "NORMALFG"), 0);
      EXPECT_EQ(RowNumber(row, "NORMALBG"), -1);
      EXPECT_EQ(RowNumber(row, "SELECTEDFG"), 0xFFFFFF);
      EXPECT_EQ(RowNumber(row, "SELECTEDBG"), 0x2FAAFB);
      EXPECT_EQ(RowNumber(row, "ICONO"), 0);
      EXPECT_EQ(RowNumber(row, "BOTON"), 0);
    }
    Close(run);
  }
}

TEST_F(MenuTest, AllGrantedOpensWithOnlyTheTwoTopEntriesShown) {
  const TreeRun run = Open();
  // The other fifteen entries are in the queue but lie below folded parents, so they are not
  // shown.
  EXPECT_EQ(ShownCaptions(run), (std::vector<std::string>{"Administracion", "Ayuda"}));
  Close(run);
}

TEST_F(MenuTest, AccessCheckGetsUserApplicationAndUpperCaseKeyWithoutBlanks) {
  TreeSettings settings;
  // The blank inside the name must reach the check unchanged, while the short application code
  // arrives padded with blanks.
  settings.user = "MARIA JOSE";
  settings.application = "AP";
  const TreeRun run = Open(settings);
  // The first question is about the tree itself and keeps its mixed case; the keys of the entries
  // follow in capitals.
  std::vector<std::vector<std::string>> expected = {{"MARIA JOSE", "AP          ", "TavRIX:TreeApp"}};
  for (const CatalogueRow& row : FullCatalogue()) {
    if (row.process == "TVIC") continue;  // the separator is never checked
    expected.push_back({"MARIA JOSE", "AP          ", row.key});
  }
  std::vector<std::vector<std::string>> asked;
  // The calls are compared as an ordered list, so a check that is repeated, left out or made out
  // of catalogue order fails.
  for (const auto& call : spy_.Named("O_VERIFI")) asked.push_back(CallSpy::Arguments(call));
  EXPECT_EQ(asked, expected);
  Close(run);
}

// The record as the help library declares it on its side, field by field.
#pragma pack(push, 1)
struct HelpLibraryMenuRecord {
  // The fields follow one another without gaps: the text fills bytes 0 to 99, the six numbers run
  // up to 124, boton takes one byte and orden three, and procedimiento starts at 128.
  char texto[100];
  std::int32_t normal_fg, normal_bg, selected_fg, selected_bg, icono, level;
  std::uint8_t boton;
  char orden[3];
  char procedimiento[255];
  char proceso[30];
  char modulo[30];
};
#pragma pack(pop)
// 100 + 24 + 1 + 3 + 255 + 30 + 30 gives 443. Without the packing the compiler would round the
// size up to a multiple of four, 444.
static_assert(sizeof(HelpLibraryMenuRecord) == 443);

// The fields have no terminator, so the size must be passed; reading to a zero byte would run on
// into the next field.
std::string Field(const char* bytes, std::size_t size) {
  return std::string(runtime::Clip(std::string_view(bytes, size)));
}

TEST(MenuRecord, ReadsTheSameThroughTheHelpLibrarysDeclaration) {
  // The default settings grant every key, which gives the 17 records expected below. They are
  // applied before the menu is built because the access filter is asked during the build.
  ApplySettings(TreeSettings{});
  TreeUnit unit;
  unit.manager.BuildMenuTree();
  // Folding comes after the build because each sign depends on the entry that follows.
  unit.manager.CollapseAll();
  ASSERT_EQ(unit.state.QPRCQ.RecordSize(), 443u);
  ASSERT_EQ(unit.state.QPRCQ.Records(), 17u);

  struct Expected {
    std::size_t position;
    std::string orden;
    std::int32_t level;
  };
  // The positions cover a folded top entry, a caption with a letter outside ASCII, the separator,
  // and the last record, which has nothing after it.
  for (const Expected& e :
       {Expected{1, "001", -1}, Expected{7, "007", 2}, Expected{11, "011", 2}, Expected{17, "017", 2}}) {
    SCOPED_TRACE(e.position);
    const CatalogueRow& row = FullCatalogue()[e.position - 1];
    HelpLibraryMenuRecord record;
    // The bytes are copied into the other declaration, not viewed through a cast pointer, so
    // alignment and aliasing rules are kept.
    std::memcpy(&record, unit.state.QPRCQ.RecordBytes(e.position), sizeof record);
    EXPECT_EQ(Field(record.texto, 100), row.caption);
    EXPECT_EQ(std::string_view(record.texto, 100).size(), 100u);
    EXPECT_EQ(record.texto[99], ' ');  // blank padded, no terminator
    EXPECT_EQ(record.normal_fg, 0);
    EXPECT_EQ(record.normal_bg, -1);
    EXPECT_EQ(record.selected_fg, 0xFFFFFF);
    EXPECT_EQ(record.selected_bg, 0x2FAAFB);
    EXPECT_EQ(record.icono, 0);
    EXPECT_EQ(record.level, e.level);
    EXPECT_EQ(record.boton, 0);
    EXPECT_EQ(std::string(record.orden, 3), e.orden);
    EXPECT_EQ(Field(record.procedimiento, 255), row.key);
    EXPECT_EQ(Field(record.proceso, 30), row.process);
    EXPECT_EQ(Field(record.modulo, 30), row.module);
  }

  // Readers that know the queue only by its layout find the same fields.
  struct LayoutField {
    std::string name;
    std::size_t offset, size;
    runtime::FieldType type;
  };
  using T = runtime::FieldType;
  // Each offset is the previous offset plus the previous size: 128 + 255 gives 383, 383 + 30 gives
  // 413, and 413 + 30 ends at the record size of 443. A resized field therefore moves all that
  // follow it.
  const LayoutField fields[] = {
      {"TEXTO", 0, 100, T::Text},           {"NORMALFG", 100, 4, T::Long},   {"NORMALBG", 104, 4, T::Long},
      {"SELECTEDFG", 108, 4, T::Long},      {"SELECTEDBG", 112, 4, T::Long}, {"ICONO", 116, 4, T::Long},
      {"LEVEL", 120, 4, T::Long},           {"BOTON", 124, 1, T::Byte},      {"ORDEN", 125, 3, T::Text},
      {"PROCEDIMIENTO", 128, 255, T::Text}, {"PROCESO", 383, 30, T::Text},   {"MODULO", 413, 30, T::Text},
  };
  const runtime::RecordLayout* layout = unit.state.QPRCQ.Layout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->Size(), 443u);
  // The count is settled first, so the loop asks the layout only for fields that it has.
  ASSERT_EQ(layout->FieldCount(), std::size(fields));
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    SCOPED_TRACE(fields[i].name);
    const runtime::FieldInfo* field = layout->Field(i);
    EXPECT_EQ(field->name, fields[i].name);
    EXPECT_EQ(field->offset, fields[i].offset);
    EXPECT_EQ(field->size, fields[i].size);
    EXPECT_EQ(field->type, fields[i].type);
  }
}

}  // namespace
}  // namespace tavrix::test
