// The search entry, as the person types into it and answers its question.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/display/Display.h"
#include "runtime/display/MessageBox.h"
#include "runtime/thread/Message.h"
#include "tavrix/search/RuntimeAttributes.h"
#include "tests/tavrix/LaunchFixture.h"

namespace tavrix::test {
namespace {

class SearchTest : public LaunchFixture {
 protected:
  void Search(const TreeRun& run, const std::string& text) { Act(driver_.Type(Id(run), LOC_FIND, text)); }
  void SetExact(const TreeRun& run, bool exact) { Act(driver_.Tick(Id(run), LOC_EXACT, exact)); }

  // The question after a search without a hit, with everything it offers.
  void ExpectQuestion(const TreeRun& run, const std::string& typed) {
    auto message = MessageOver(run);
    ASSERT_NE(message, nullptr) << "no question after searching for " << typed;
    EXPECT_EQ(message->text, "'" + typed + "' not found.\r\n\r\nContinue search from beginning?");
    EXPECT_EQ(message->title, "Search results");
    EXPECT_EQ(message->icon, runtime::MessageIcon::Exclamation);
    EXPECT_EQ(message->buttons, runtime::Button::Yes | runtime::Button::No);
    EXPECT_EQ(message->default_button, runtime::Button::None);
  }
  void ExpectHit(const TreeRun& run, const std::string& caption) {
    EXPECT_EQ(MessageOver(run), nullptr);
    EXPECT_EQ(Control(run, LIST1).selected, RowOf(run, caption));
    EXPECT_EQ(Value(run, LOC_FIND), caption) << "the entry shows the found caption in full";
  }
};

struct SearchCase {
  bool exact;
  const char* selected;  // caption highlighted before the search; nullptr: none
  std::string typed;
  const char* hit;  // nullptr: no hit, the question comes
};

TEST_F(SearchTest, FindsTheNextMatchingEntryAfterTheSelectedRow) {
  const std::string long_text = "Politicas" + std::string(91, ' ') + "x";  // 101 characters
  const SearchCase cases[] = {
      {true, nullptr, "politicas", "Politicas"},
      {true, nullptr, "POLITICAS", "Politicas"},
      {true, nullptr, " politicas", nullptr},
      {true, nullptr, "Politica", nullptr},
      {true, nullptr, "administracion", "Administracion"},
      {false, nullptr, "patron", "Creacion de Formatos Patron"},
      {false, nullptr, "FORMATOS", "Formatos Generales"},
      {false, nullptr, "compa\xF1ias", "Compa\xF1ias para Estructuras Administrativas"},
      {false, nullptr, " generales", "Formatos Generales"},
      {false, nullptr, " politicas", nullptr},
      {false, "Formatos Generales", "formatos", "Creacion de Formatos Patron"},
      {false, "Formatos Generales", "administracion", "Administracion de Seguridad"},
      {true, "Politicas", "politicas", nullptr},
      {false, "Generar Ayuda sobre...", "a", nullptr},
      // Captions hold 100 characters: a longer text is in none of them, even
      // when its first 100 are a caption and blanks.
      {false, nullptr, long_text, nullptr},
      {true, nullptr, long_text, nullptr},
  };
  for (const SearchCase& search : cases) {
    SCOPED_TRACE((search.exact ? "exact \"" : "part \"") + search.typed + "\"");
    const TreeRun run = OpenTree();
    ExpandTree(run);
    SetExact(run, search.exact);
    if (search.selected != nullptr) Act(driver_.Highlight(Id(run), LIST1, RowOf(run, search.selected)));
    const std::int32_t selected = Control(run, LIST1).selected;
    Forget();
    Search(run, search.typed);
    if (search.hit != nullptr) {
      ExpectHit(run, search.hit);
      EXPECT_EQ(events_.Texts(), std::vector<std::string>{PostText(2, LIST1, run.thread)});
      // Scrolled to the start, then to no particular row: the display keeps
      // the selected row in view.
      EXPECT_EQ(attributes_.Writes(),
                (std::vector<AttributeSpy::Write>{{LIST1, attribute::kTopRow, 1}, {LIST1, attribute::kTopRow, -1}}));
    } else {
      ExpectQuestion(run, std::string(runtime::Clip(search.typed)));
      Answer(run, runtime::Button::No);
      EXPECT_EQ(MessageOver(run), nullptr);
      EXPECT_EQ(events_.Texts(), std::vector<std::string>{});
      EXPECT_EQ(Control(run, LIST1).selected, selected) << "a search without a hit moves nothing";
    }
    Close(run);
  }
}

// The suite's setting (GLO:ACENTOS) decides whether accents count; both the
// typed text and the captions lose theirs when they do not.
TEST_F(SearchTest, IgnoringAccentsFindsCaptionsWrittenWithThemAndKeepingThemDoesNot) {
  struct AccentCase {
    std::uint8_t accents;  // GLO:ACENTOS
    bool exact;
    std::string typed;
    const char* hit;  // nullptr: no hit
  };
  const char* const kCompanias = "Compa\xF1ias para Estructuras Administrativas";
  const char* const kInstalacion = "Instalaci\xF3n de Archivos";
  const AccentCase cases[] = {
      {1, false, "companias", kCompanias},
      {1, true, "instalacion de archivos", kInstalacion},
      {1, false, "INSTALACION", kInstalacion},
      {1, false, "compa\xF1ias", kCompanias},
      {1, true, "Pol\xEDticas", "Politicas"},
      // Kept, the accents count: the first caption without one is the hit.
      {0, false, "companias", "Companias de Acceso"},
      {0, true, "instalacion de archivos", nullptr},
      {0, false, "instalaci\xD3n", kInstalacion},
  };
  for (const AccentCase& search : cases) {
    SCOPED_TRACE(std::string("GLO:ACENTOS ") + std::to_string(search.accents) +
                 (search.exact ? " exact \"" : " part \"") + search.typed + "\"");
    TreeSettings settings;
    settings.search_accents = search.accents;
    const TreeRun run = OpenTree(settings);
    ExpandTree(run);
    SetExact(run, search.exact);
    Search(run, search.typed);
    if (search.hit != nullptr) {
      ExpectHit(run, search.hit);
    } else {
      ExpectQuestion(run, search.typed);
      Answer(run, runtime::Button::No);
    }
    Close(run);
  }
}

TEST_F(SearchTest, TheSelectedRowsOwnCaptionIsFoundOnlyAfterAYes) {
  const TreeRun run = OpenTree();
  ExpandTree(run);
  SetExact(run, true);
  Act(driver_.Highlight(Id(run), LIST1, RowOf(run, kPoliticas)));
  Forget();
  Search(run, "Politicas");
  ExpectQuestion(run, "Politicas");
  Answer(run, runtime::Button::Yes);
  ExpectHit(run, kPoliticas);
  EXPECT_EQ(events_.Texts(),
            (std::vector<std::string>{PostText(1, LOC_FIND, run.thread), PostText(2, LIST1, run.thread)}));
}

TEST_F(SearchTest, AYesSearchesAgainFromTheFirstRowWhichMayBeTheHit) {
  const TreeRun run = OpenTree();
  SetExact(run, true);
  Act(driver_.Highlight(Id(run), LIST1, 1));
  Forget();
  Search(run, "administracion");
  ExpectQuestion(run, "administracion");
  Answer(run, runtime::Button::Yes);
  ExpectHit(run, "Administracion");
}

TEST_F(SearchTest, OnlyTheSearchAYesPostedBeginsWithTheFirstRow) {
  const TreeRun run = OpenTree();
  ExpandTree(run);
  SetExact(run, true);
  Act(driver_.Highlight(Id(run), LIST1, RowOf(run, kPoliticas)));
  Search(run, "Politicas");
  ExpectQuestion(run, "Politicas");
  // While the question is open the person presses Enter in the entry again:
  // that search is queued ahead of the one the Yes posts.
  runtime::Input enter;
  enter.kind = runtime::InputKind::Accept;
  enter.control = LOC_FIND;
  enter.value = "Politicas";
  ASSERT_TRUE(runtime::PostInput(Id(run), enter));
  Forget();
  Answer(run, runtime::Button::Yes);
  // The queued search goes on after the row the Yes selected (the first) and
  // finds the entry; the posted one begins with the first row and finds it
  // again. Neither asks.
  ExpectHit(run, kPoliticas);
  EXPECT_EQ(events_.Texts(),
            (std::vector<std::string>{PostText(1, LOC_FIND, run.thread), PostText(2, LIST1, run.thread),
                                      PostText(2, LIST1, run.thread)}));
}

TEST_F(SearchTest, ARowOutsideTheListNeverBecomesTheSearchsStart) {
  const TreeRun run = OpenTree();
  ExpandTree(run);
  const std::int32_t rows = static_cast<std::int32_t>(Rows(run).size());
  Act(driver_.Highlight(Id(run), LIST1, RowOf(run, "Formatos Generales")));
  for (const std::int32_t row : {-1, -1000, rows + 1, 1000}) {
    SCOPED_TRACE("row " + std::to_string(row));
    for (const runtime::InputKind kind : {runtime::InputKind::Highlight, runtime::InputKind::Accept}) {
      runtime::Input input;
      input.kind = kind;
      input.control = LIST1;
      input.row = row;
      ASSERT_TRUE(runtime::PostInput(Id(run), input));
    }
    ASSERT_TRUE(driver_.WaitIdle(kDeadline));
    EXPECT_EQ(Control(run, LIST1).selected, RowOf(run, "Formatos Generales")) << "the window refused the row";
    Search(run, "formatos");
    ExpectHit(run, "Creacion de Formatos Patron");
    Act(driver_.Highlight(Id(run), LIST1, RowOf(run, "Formatos Generales")));
  }
}

TEST_F(SearchTest, ATreeWithoutAMatchAsksAgainAfterEveryYesUntilNo) {
  TreeSettings settings;
  settings.answers = Allowing({"TavRIX:TreeApp"});  // only the separator line is left
  const TreeRun run = OpenTree(settings);
  ASSERT_EQ(Rows(run).size(), 1u);
  Search(run, "Politicas");
  for (int round = 0; round < 2; ++round) {
    ExpectQuestion(run, "Politicas");
    Answer(run, runtime::Button::Yes);
  }
  ExpectQuestion(run, "Politicas");
  Answer(run, runtime::Button::No);
  EXPECT_EQ(MessageOver(run), nullptr);
  EXPECT_EQ(events_.Texts(),
            (std::vector<std::string>{PostText(1, LOC_FIND, run.thread), PostText(1, LOC_FIND, run.thread)}));
}

TEST_F(SearchTest, SearchingAgainLooksForTheFoundCaptionFromTheNextRow) {
  const TreeRun run = OpenTree();
  ExpandTree(run);
  Search(run, "administ");
  ExpectHit(run, "Administracion");
  Search(run, Value(run, LOC_FIND));
  ExpectHit(run, "Administracion de Seguridad");
  Search(run, Value(run, LOC_FIND));
  ExpectQuestion(run, "Administracion de Seguridad");
  Answer(run, runtime::Button::No);

  SetExact(run, true);
  Act(driver_.Highlight(Id(run), LIST1, 1));
  Search(run, "Administracion");
  ExpectQuestion(run, "Administracion");
  Answer(run, runtime::Button::No);
}

// The captions are compared where the queue keeps them; the buffer still ends
// as if the walk had read every record on its way into it.
TEST(FindNextEntry, TheBufferEndsOnTheRecordTheWalkEndsOn) {
  struct BufferCase {
    bool exact;
    std::int32_t selected;
    const char* typed;
    std::size_t ends_on;  // the record in the buffer; 0: the buffer as it was
  };
  const BufferCase cases[] = {
      {false, 0, "ET", 2},    // the hit
      {true, 2, "BETA", 4},   // the hit, after the selected row
      {false, 1, "zeta", 4},  // no hit: the last record read
      {true, 4, "Alfa", 0},   // nothing after the selected row: nothing read
  };
  for (const BufferCase& search : cases) {
    SCOPED_TRACE(std::string(search.exact ? "exact \"" : "part \"") + search.typed + "\" after row " +
                 std::to_string(search.selected));
    TreeUnit unit;
    for (const char* caption : {"Alfa", "Beta", "Gamma", "beta"}) {
      unit.state.QPRC = QPRCRecord{};
      unit.state.QPRC.TEXTO = caption;
      unit.state.QPRCQ.Add();
    }
    unit.state.QPRCQ.Get(1);
    unit.state.QPRC.TEXTO = "composed in the buffer";
    const QPRCRecord before = unit.state.QPRC;
    unit.state.LOC.FIND = search.typed;
    unit.state.LOC.EXACT = search.exact ? 1 : 0;
    unit.window.Select(LIST1, search.selected);

    unit.manager.FindNextEntry();
    // A hit posts a new selection to this thread: taken, not handled.
    while (runtime::TryMessage()) {
    }

    const QPRCRecord& buffer = unit.state.QPRC;
    if (search.ends_on == 0) {
      EXPECT_EQ(std::memcmp(&buffer, &before, sizeof buffer), 0);
      EXPECT_EQ(unit.state.QPRCQ.Pointer(), 1u);
    } else {
      EXPECT_EQ(std::memcmp(&buffer, unit.state.QPRCQ.RecordBytes(search.ends_on), sizeof buffer), 0)
          << "the buffer holds \"" << buffer.TEXTO.Clipped() << '"';
      EXPECT_EQ(unit.state.QPRCQ.Pointer(), search.ends_on);
    }
  }
}

}  // namespace
}  // namespace tavrix::test
