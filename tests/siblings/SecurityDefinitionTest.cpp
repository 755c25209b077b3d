// The security definition (KVB045): the controls and fields it is handed,
// their rights for a group, changed by the person and saved in one go.

#include "siblings/kvb40/SecurityDefinition.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "SiblingTest.h"
#include "runtime/display/Driver.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "runtime/window/Keys.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityStore.h"
#include "siblings/rq40/Rq40.h"

namespace {

namespace fs = std::filesystem;
using siblingtest::kDeadline;
using siblingtest::TraceSpy;

// Kept in mixed case: the window's title must show it exactly so, while the store looks it up as a
// key.
constexpr const char* kProcedure = "TavRIX:TreeApp";

// A row of the list cut down to what the tests compare. The defaulted equality lets whole vectors
// of rows be checked in one go.
struct Seen {
  std::string name, rights;
  bool changed;
  bool operator==(const Seen&) const = default;
};

// Runs KVB045 on a thread of its own and works its window through the driver, as a person would,
// while Stored reads the file apart from the window. The procedure, application and group come
// from the global rq40::KVB, so they are set before Open and blanked afterwards.
class SecurityDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rq40::KVB.PROCESO = kProcedure;
    rq40::KVB.APLICACION = "NOMINA";
    rq40::KVB.GRUPO = "ADM";
    folder_ = fs::temp_directory_path() / ("tavrix-kvb045-" + std::to_string(std::random_device()()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / "security.db").string();
  }
  void TearDown() override {
    // A failed assertion can leave the window open. The thread uses this fixture and its members,
    // so it has to end before they are destroyed.
    if (runtime::IsAlive(thread_)) {
      runtime::Post(runtime::event::kCloseWindow, 0, thread_);
      EXPECT_TRUE(runtime::WaitEnded(thread_, kDeadline));
    }
    kvb40::Configure({});
    rq40::KVB.PROCESO = "";
    rq40::KVB.APLICACION = "";
    rq40::KVB.GRUPO = "";
    fs::remove_all(folder_);
  }

  // A database the services answer from, with what `edits` writes.
  void UseDatabase(const std::function<void(kvb40::SecurityWriter&)>& edits) {
    std::string error;
    auto database = kvb40::OpenSecurityStore(Locator(), kvb40::Making::Yes, error);
    ASSERT_NE(database, nullptr) << error;
    // The edits are written before the services are switched to the store, so they answer from a
    // filled database at once.
    ASSERT_EQ(database->Write(edits), "");
    ASSERT_EQ(kvb40::UseSecurityStore(Locator()), std::nullopt);
  }

  // KVB045 on a thread of its own over two controls and a field, as the
  // tree calls it; returns its window.
  std::shared_ptr<const runtime::WindowSnapshot> Open() {
    thread_ = runtime::Start(
        "security",
        [this] {
          // The queues live in the thread's own function and are passed on while KVB045 runs, so
          // they last as long as its window. Controls come before fields in the list: row 1 is
          // ?Button4, row 2 ?loc:find, row 3 NOMBRE of EMP.
          kvb40::KVBQUEUECTLQueue controls(&kvb40::KVBQUEUECTLLayout());
          for (const char* name : {"?Button4", "?loc:find"}) {
            controls.Buffer().NOMBRECONTROL = name;
            controls.Add();
          }
          kvb40::KVBQUEUECMPQueue fields(&kvb40::KVBQUEUECMPLayout());
          fields.Buffer().NOMBRECAMPO = "NOMBRE";
          fields.Buffer().ARCHIVO = "EMP";
          fields.Add();
          kvb40::KVB045(controls, fields);
          // Reached only when KVB045 returns, so the flag tells whether the caller is still held
          // by the window.
          returned_.store(true);
        },
        64 * 1024);
    return siblingtest::WindowOnceIdle(driver_, thread_);
  }

  std::shared_ptr<const runtime::WindowSnapshot> Now() {
    // Waits until the display is idle and then takes a new snapshot, so a reader sees the effect
    // of the last action. The result is null once the window has gone.
    EXPECT_TRUE(driver_.WaitIdle(kDeadline));
    return driver_.WindowOf(thread_);
  }
  int Number(const char* name) {
    const auto window = Now();
    const runtime::ControlSnapshot* control = window ? window->Find(std::string_view(name)) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    // Zero stands for a control that was not found; the EXPECT has already failed the test by
    // then.
    return control == nullptr ? 0 : control->number;
  }
  void Press(const char* name) {
    const auto window = Now();
    ASSERT_NE(window, nullptr);
    const runtime::ActionResult result = driver_.Press(window->id, Number(name));
    ASSERT_FALSE(result.has_value()) << name << ": " << result->reason;
    ASSERT_TRUE(driver_.WaitIdle(kDeadline));
  }
  // Sets a row's right as a person does: the row highlighted, then the button.
  void Set(std::int32_t row, const char* button) {
    const auto window = Now();
    ASSERT_NE(window, nullptr);
    // Rows count from 1, so Set(3, ...) acts on NOMBRE/EMP. The highlight must come first, since
    // the button acts on the highlighted row.
    ASSERT_FALSE(driver_.Highlight(window->id, Number(kvb40::kRightsList), row).has_value());
    Press(button);
  }
  void ShowGroup(const std::string& group) {
    const auto window = Now();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(driver_.Type(window->id, Number(kvb40::kGroupEntry), group).has_value());
  }
  kvb40::SecurityDefinitionView View() {
    const auto window = Now();
    EXPECT_NE(window, nullptr);
    if (!window) return {};
    return kvb40::ReadSecurityDefinition(*window).value_or(kvb40::SecurityDefinitionView{});
  }
  std::vector<Seen> Rows() {
    std::vector<Seen> rows;
    for (const auto& row : View().rows)
      rows.push_back({row.file.empty() ? row.name : row.name + "/" + row.file, row.rights, row.changed});
    return rows;
  }
  std::string Stored(const char* control, const char* group) {
    std::string error;
    // Opens the store anew, without making one, so it sees what is in the file and not what the
    // window holds unsaved.
    auto database = kvb40::OpenSecurityStore(Locator(), kvb40::Making::No, error);
    EXPECT_NE(database, nullptr) << error;
    if (!database) return "";
    const auto rights = database->ControlRightsOf("NOMINA", kProcedure, group, error);
    EXPECT_TRUE(rights.has_value()) << error;
    // The control is folded to its key before the search, so "?BUTTON4" and "?Button4" find the
    // same row. The empty iterator only supplies a type when there are no rights; the next line
    // checks rights before using it.
    const auto found = rights ? rights->find(kvb40::Key(control)) : decltype(rights->end()){};
    // "none" means that no row is stored, which differs from a stored value; an empty string comes
    // back only when the store did not open.
    return rights && found != rights->end() ? found->second : "none";
  }
  kvb40::StoreLocator Locator() const {
    std::string error;
    return kvb40::StoreLocator::Parse(path_, error).value();
  }

  runtime::Driver driver_{siblingtest::Display()};
  runtime::ThreadNumber thread_ = runtime::kNoThread;
  // Atomic because the procedure's thread sets it and the test's thread reads it.
  std::atomic<bool> returned_{false};
  fs::path folder_;
  std::string path_;
};

// Without a database the rights are those the services were configured
// with, shown and never changed.
TEST_F(SecurityDefinitionTest, WithoutADatabaseItShowsTheRightsAndChangesNone) {
  kvb40::Answers answers;
  // One right the window has a word for, one it has none for, and nothing for the field. The list
  // therefore reads "deshabilitado", then the raw value in quotes, then "normal" for two blanks.
  answers.controls = {{"?BUTTON4", "1D"}, {"?loc:find", "2X"}};
  kvb40::Configure(answers);
  TraceSpy spy;
  const auto window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->name, kvb40::kSecurityDefinitionName);
  EXPECT_EQ(window->title, kProcedure);
  EXPECT_EQ(Rows(),
            (std::vector<Seen>{{"?Button4", "1D", false}, {"?loc:find", "2X", false}, {"NOMBRE/EMP", "  ", false}}));
  const runtime::ControlSnapshot* list = window->Find(std::string_view(kvb40::kRightsList));
  ASSERT_NE(list, nullptr);
  std::vector<std::string> texts;
  for (const runtime::RowSnapshot& row : *list->rows) texts.push_back(row.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"?Button4: deshabilitado", "?loc:find: \"2X\"", "NOMBRE (EMP): normal"}));
  const kvb40::SecurityDefinitionView view = View();
  EXPECT_FALSE(view.editable);
  EXPECT_EQ(view.group, "ADM");
  EXPECT_NE(view.status.find("Sin base de datos"), std::string::npos) << view.status;
  // The four buttons that would edit or save are disabled; Cancel is not among them, as it is
  // pressed below to leave.
  for (const char* button : {kvb40::kNormalButton, kvb40::kHiddenButton, kvb40::kDisabledButton, kvb40::kSaveButton}) {
    EXPECT_TRUE(window->Find(std::string_view(button))->disabled) << button;
  }
  EXPECT_FALSE(returned_.load());
  Press(kvb40::kCancelButton);
  ASSERT_TRUE(runtime::WaitEnded(thread_, kDeadline));
  EXPECT_TRUE(returned_.load());
  ASSERT_EQ(spy.Events().size(), 1u);
  // rfind with position 0 tests for a prefix: the traced call must begin with the first control it
  // was handed.
  EXPECT_EQ(spy.Events()[0].rfind(R"({"call":"KVB045","args":[[{"NOMBRECONTROL":"?Button4)", 0), 0u) << spy.Events()[0];
}

TEST_F(SecurityDefinitionTest, SavesTheChangesOfEveryGroupInOneGoAndSwitchesTheReadingOn) {
  UseDatabase([](kvb40::SecurityWriter& w) {
    w.SetControlRights("NOMINA", kProcedure, "?LOC:FIND", "ADM", "2X");
    w.SetControlRights("NOMINA", kProcedure, "NOMBRE", "ADM", "1 ");
    // Starts with the reading of rights switched off, so that the "1" after the save can only come
    // from the save.
    w.SetReadRights("NOMINA", kProcedure, "0");
  });
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(View().editable);
  EXPECT_EQ(Rows(),
            (std::vector<Seen>{{"?Button4", "  ", false}, {"?loc:find", "2X", false}, {"NOMBRE/EMP", "1 ", false}}));

  // Row 1 goes from blank to hidden and row 3 from hidden to blank: one right to be added and one
  // to be removed. Row 2 keeps "2X", a value that none of the buttons sets.
  Set(1, kvb40::kHiddenButton);
  Set(3, kvb40::kNormalButton);
  EXPECT_EQ(Rows(),
            (std::vector<Seen>{{"?Button4", "1 ", true}, {"?loc:find", "2X", false}, {"NOMBRE/EMP", "  ", true}}));
  EXPECT_EQ(Stored("?Button4", "ADM"), "none") << "nothing is written before the save";
  // Another group's rights, changed as well; the first group's changes wait.
  ShowGroup("otro");
  // Typed in small letters and taken over in capitals.
  EXPECT_EQ(View().group, "OTRO");
  EXPECT_EQ(Rows(),
            (std::vector<Seen>{{"?Button4", "  ", false}, {"?loc:find", "  ", false}, {"NOMBRE/EMP", "  ", false}}));
  Set(2, kvb40::kDisabledButton);
  // Setting what is stored takes a change back.
  Set(1, kvb40::kHiddenButton);
  Set(1, kvb40::kNormalButton);
  // Two changes wait for ADM and one for OTRO. Row 1 of OTRO was hidden and then set back to
  // normal, so it does not count.
  EXPECT_NE(View().status.find("3 cambios sin guardar"), std::string::npos) << View().status;

  // Pressed while OTRO is shown, yet the changes made under ADM must be written as well.
  Press(kvb40::kSaveButton);
  EXPECT_EQ(Stored("?BUTTON4", "ADM"), "1 ");
  EXPECT_EQ(Stored("NOMBRE", "ADM"), "none") << "normal is no row";
  EXPECT_EQ(Stored("?loc:find", "ADM"), "2X") << "a value not edited is kept";
  EXPECT_EQ(Stored("?loc:find", "OTRO"), "1D");
  EXPECT_EQ(Stored("?Button4", "OTRO"), "none");
  EXPECT_EQ(kvb40::LEERSPR("NOMINA", kProcedure), "1") << "saved rights are read from now on";
  const std::string status = View().status;
  EXPECT_NE(status.find("Guardado: 3 cambios"), std::string::npos) << status;
  EXPECT_EQ(status, "Guardado: 3 cambios; la lectura de derechos pasa a \"1\"");
  // The window stays open on OTRO after the save, with the saved value in place and no row marked
  // as changed.
  EXPECT_EQ(Rows(),
            (std::vector<Seen>{{"?Button4", "  ", false}, {"?loc:find", "1D", false}, {"NOMBRE/EMP", "  ", false}}));
  // The next tree reads them.
  EXPECT_EQ(kvb40::LEERSCC("NOMINA", kProcedure, "?Button4", "ADM "), "1 ");

  // With no edit since the last save, a second one finds nothing to write and says so.
  Press(kvb40::kSaveButton);
  EXPECT_EQ(View().status, "Nada que guardar");
  Press(kvb40::kCancelButton);
  ASSERT_TRUE(runtime::WaitEnded(thread_, kDeadline));
}

TEST_F(SecurityDefinitionTest, CancellingOrClosingChangesNothing) {
  UseDatabase([](kvb40::SecurityWriter& w) { w.SetReadRights("NOMINA", kProcedure, "0"); });
  for (const char* way : {"cancel", "close", "escape"}) {
    SCOPED_TRACE(way);
    // The flag is reset for each round, as the same fixture opens the window three times.
    returned_.store(false);
    const auto window = Open();
    ASSERT_NE(window, nullptr);
    Set(1, kvb40::kHiddenButton);
    // Two edits are left waiting, so every way out has something to discard.
    Set(2, kvb40::kDisabledButton);
    if (std::string(way) == "cancel") {
      Press(kvb40::kCancelButton);
    } else if (std::string(way) == "close") {
      ASSERT_FALSE(driver_.Close(window->id).has_value());
    } else {
      ASSERT_FALSE(driver_.PressKey(window->id, runtime::key::kEsc).has_value());
    }
    ASSERT_TRUE(runtime::WaitEnded(thread_, kDeadline));
    EXPECT_TRUE(returned_.load());
    EXPECT_EQ(Stored("?Button4", "ADM"), "none");
    EXPECT_EQ(Stored("?loc:find", "ADM"), "none");
    // Leaving without a save must not switch the reading of rights on either.
    EXPECT_EQ(kvb40::LEERSPR("NOMINA", kProcedure), "0");
  }
}

}  // namespace
