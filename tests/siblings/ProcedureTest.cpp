// The procedures that the tree starts: each on a thread of its own, in a
// window that names it, until the person closes it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SiblingTest.h"
#include "runtime/display/Driver.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "siblings/berko/Berko.h"
#include "siblings/gostu/Gostu.h"
#include "siblings/nux/Nux.h"
#include "siblings/padreno/Dreno.h"
#include "siblings/rq40/Rq40.h"
#include "siblings/wupa/Wupa.h"
#include "siblings/zept9/Zept9.h"

namespace {

using siblingtest::kDeadline;

// Selects which driver call ends a case: Request goes through driver.Close on the window, Button
// presses the window's own "&Cerrar". The rows below alternate between the two, so both ways are
// exercised across the libraries.
enum class CloseBy { Request, Button };

// The table is this program's, the procedures the libraries': each is started
// through the descriptor its library exports, as the tree starts it.
struct ProcedureCase {
  // In every row exactly one of these two pointers is set. StartCase tests this one first and
  // dereferences the other without a check, so a row with neither would crash.
  const runtime::NamedProcedure* procedure;
  const runtime::NamedTextProcedure* text_procedure;
  // Null for the procedures that take no text. Otherwise it is handed to the procedure at its
  // start and expected again as the window's second prompt.
  const char* parameter;
  std::size_t stack;
  // Compared twice: with the name in the start trace event and with the window's title.
  const char* name;
  const char* caption;
  CloseBy close;
};

// The accented letters are single bytes written as hex escapes, and the comparison is byte by
// byte. A hex escape swallows every hex digit that follows it, so a caption with a letter from a
// to f right after one needs its literal split there.
const ProcedureCase kProcedures[] = {
    {&berko::kBrwARH, nullptr, nullptr, 25000, "Berko:BrwARH", "Instalaci\xF3n de Archivos", CloseBy::Request},
    {&berko::kAdm070, nullptr, nullptr, 25000, "Adm070", "Companias de Acceso", CloseBy::Button},
    {&berko::kAdm010, nullptr, nullptr, 25000, "Adm010", "Administracion de Seguridad", CloseBy::Request},
    {&berko::kBrwVSV, nullptr, nullptr, 25000, "Berko:BrwVSV", "Variables Generales de Usuario", CloseBy::Button},
    {&berko::kBrwBAT, nullptr, nullptr, 25000, "Berko:BrwBAT", "Definidos por Usuario", CloseBy::Request},
    // Started with very little stack: it runs on the runtime's floor.
    {&wupa::kBrwFMT, nullptr, nullptr, 2500, "wupa:BrwFMT", "Formatos Generales", CloseBy::Button},
    {&wupa::kWinCreaFMT, nullptr, nullptr, 25000, "wupa:WinCreaFMT", "Creacion de Formatos Patron", CloseBy::Request},
    {&zept9::kBrwTRC, nullptr, nullptr, 25000, "Zept9:BrwTRC", "Estructura Administrativa", CloseBy::Button},
    {&zept9::kBrwDTR, nullptr, nullptr, 25000, "Zept9:BrwDTR", "Tablas de Estructura Administrativa", CloseBy::Request},
    {&zept9::kBrwEPR, nullptr, nullptr, 25000, "Zept9:BrwEPR", "Compa\xF1ias para Estructuras Administrativas",
     CloseBy::Button},
    {&dreno::kBrwRMU, nullptr, nullptr, 25000, "Dreno:BrwRMU", "Referencias de Multiples Relaciones", CloseBy::Request},
    {&gostu::kTreeApp, nullptr, nullptr, 25000, "Gostu:TreeApp", "Politicas", CloseBy::Button},
    {nullptr, &nux::kBrwTHY, "Tvrix:TreeApp,Tvrix", 25000, "Nux:BrwTHY", "Registro", CloseBy::Request},
    {nullptr, &nux::kTreeAyuda, "Tvrix:TreeApp", 25000, "Nux:TreeAyuda", "Buscar Ayuda sobre...", CloseBy::Button},
};

runtime::ThreadNumber StartCase(const ProcedureCase& c) {
  if (c.procedure != nullptr) return runtime::Start(*c.procedure, c.stack);
  return runtime::Start(*c.text_procedure, c.stack, c.parameter);
}

// Matches the text as the control holds it, ampersand included: "&Cerrar", not "Cerrar". The
// pointer leads into the snapshot's own controls, so it is good only while the caller keeps that
// snapshot.
const runtime::ControlSnapshot* FindButton(const runtime::WindowSnapshot& window, std::string_view text) {
  for (const runtime::ControlSnapshot& control : window.controls) {
    if (control.kind == runtime::ControlKind::Button && control.text == text) return &control;
  }
  return nullptr;
}

TEST(Procedures, EachOpensAWindowNamingItAndClosesWhenThePersonCloses) {
  runtime::Driver driver(siblingtest::Display());
  for (const ProcedureCase& c : kProcedures) {
    SCOPED_TRACE(c.name);
    // Must exist before StartCase, or the start event would be missed. A new spy for each case
    // keeps the count at one.
    siblingtest::TraceSpy starts("start");
    const runtime::ThreadNumber thread = StartCase(c);
    ASSERT_NE(thread, runtime::kNoThread);
    // Read as soon as Start has returned, without waiting for the window: the event has to be
    // recorded by then.
    const std::vector<runtime::TraceEvent> started = starts.Raw();
    ASSERT_EQ(started.size(), 1u);
    // Render gives the value as quoted text, so Adm070 is compared with its quotation marks around
    // it.
    EXPECT_EQ(siblingtest::Render(started[0]["start"]), "\"" + std::string(c.name) + "\"");
    const auto window = siblingtest::WindowOnceIdle(driver, thread);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title, c.name);
    EXPECT_TRUE(window->shown);
    std::vector<std::string> prompts;
    for (const runtime::ControlSnapshot& control : window->controls) {
      if (control.kind == runtime::ControlKind::Prompt) prompts.push_back(control.text);
    }
    // The order counts: the caption first, then the parameter if there is one. Nux:BrwTHY must
    // show "Registro" and then "Tvrix:TreeApp,Tvrix"; Adm070 only "Companias de Acceso".
    std::vector<std::string> expected = {c.caption};
    if (c.parameter != nullptr) expected.emplace_back(c.parameter);
    EXPECT_EQ(prompts, expected);

    const runtime::ControlSnapshot* close = FindButton(*window, "&Cerrar");
    ASSERT_NE(close, nullptr);
    // An ActionResult is empty when the action was done and holds a reason when it was refused,
    // hence the ASSERT_FALSE on success.
    const runtime::ActionResult closed =
        c.close == CloseBy::Button ? driver.Press(window->id, close->number) : driver.Close(window->id);
    ASSERT_FALSE(closed.has_value()) << closed->reason;
    // The thread's end comes first; only then is the driver asked for the window, which must be
    // gone by that time.
    ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline));
    EXPECT_EQ(driver.Window(window->id), nullptr);
  }
}

// The suite's end: a library's KILL closes the windows of its own procedures
// and of no other library.
TEST(Procedures, KillClosesTheLibrarysOwnWindows) {
  runtime::Driver driver(siblingtest::Display());
  const runtime::ThreadNumber berko_thread = runtime::Start(berko::kBrwARH, 25000);
  const runtime::ThreadNumber wupa_thread = runtime::Start(wupa::kBrwFMT, 2500);
  ASSERT_NE(siblingtest::WindowOnceIdle(driver, berko_thread), nullptr);
  // No second wait here: the idle wait of the line before has to cover both threads.
  ASSERT_NE(driver.WindowOf(wupa_thread), nullptr);

  berko::KILL();
  ASSERT_TRUE(runtime::WaitEnded(berko_thread, kDeadline));
  // Lets the display settle after the KILL, so that a close wrongly sent to the other library's
  // window would have shown before the two checks below.
  ASSERT_TRUE(driver.WaitIdle(kDeadline));
  EXPECT_TRUE(runtime::IsAlive(wupa_thread));
  EXPECT_NE(driver.WindowOf(wupa_thread), nullptr);

  // Also ends the second thread, so that no window is left open for the tests that follow.
  wupa::KILL();
  ASSERT_TRUE(runtime::WaitEnded(wupa_thread, kDeadline));
}

class PolicyTreeTest : public ::testing::Test {
 protected:
  // The registry is global to the process, so it is emptied before each test as well as after: a
  // record left by an earlier procedure would upset the count of records below.
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  // The records and the shared buffer are separate state, and a test here checks both, so both are
  // reset.
  static void Clear() {
    auto registry = rq40::GLO.QVARIA.Acquire();
    registry->Free();
    registry->ClearBuffer();
  }
  static void Record(const char* name, runtime::ThreadNumber thread) {
    auto registry = rq40::GLO.QVARIA.Acquire();
    registry->Buffer().NOMBRE = name;
    registry->Buffer().PROCEDIMIENTO = "GOSTU:TREEAPP";
    registry->Buffer().HILO = thread;
    registry->Buffer().VALOR = 1.0;
    registry->Add();
    // Puts the registry back in order of thread number after the record is added.
    registry->Sort(&rq40::QVARIARecord::HILO);
  }
  runtime::Driver driver_{siblingtest::Display()};
};

TEST_F(PolicyTreeTest, ComesForwardOnEvent0x400) {
  const runtime::ThreadNumber thread = runtime::Start(gostu::kTreeApp, 25000);
  auto window = siblingtest::WindowOnceIdle(driver_, thread);
  ASSERT_NE(window, nullptr);
  // The attribute is absent until the first event arrives, so the value 1 further down can only
  // come from the one Post.
  EXPECT_EQ(window->attributes.count(gostu::kBroughtForward), 0u);
  const runtime::ControlSnapshot* hide = FindButton(*window, "&Ocultar");
  ASSERT_NE(hide, nullptr);
  ASSERT_FALSE(driver_.Press(window->id, hide->number).has_value());
  // A snapshot does not follow the window, so a new one is taken after every action.
  window = siblingtest::WindowOnceIdle(driver_, thread);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->hidden);

  runtime::Post(gostu::kComeForward, 0, thread);
  window = siblingtest::WindowOnceIdle(driver_, thread);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->hidden);
  EXPECT_EQ(window->attributes.at(gostu::kBroughtForward), 1);

  ASSERT_FALSE(driver_.Close(window->id).has_value());
  ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline));
}

// Closing the policies tree takes its own record, and only that, out of the
// registry, leaving the shared buffer as it was; it can then be started anew.
TEST_F(PolicyTreeTest, RemovesItsRegistryRecordWhenItCloses) {
  Record("Otro procedimiento", 424242);
  const runtime::ThreadNumber thread = runtime::Start(gostu::kTreeApp, 25000);
  // Added after the start because the record carries the thread's number, which is known only
  // then.
  Record("Politicas", thread);
  {
    // Loads the tree's own record into the shared buffer, the one about to be removed. The handle
    // lives only in this block, so it is let go before the test waits for the tree's thread.
    auto registry = rq40::GLO.QVARIA.Acquire();
    registry->Buffer().NOMBRE = "Politicas";
    ASSERT_EQ(registry->GetByKey(&rq40::QVARIARecord::NOMBRE), runtime::ErrorCode::None);
  }
  const auto window = siblingtest::WindowOnceIdle(driver_, thread);
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(driver_.Close(window->id).has_value());
  ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline));

  const std::vector<rq40::QVARIARecord> records = rq40::GLO.QVARIA.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].NOMBRE, "Otro procedimiento");
  EXPECT_EQ(records[0].HILO, 424242);
  {
    auto registry = rq40::GLO.QVARIA.Acquire();
    // The buffer still holds the removed record's values: the removal had to work without
    // disturbing what another user of the buffer had loaded.
    EXPECT_EQ(registry->Buffer().NOMBRE, "Politicas");
    EXPECT_EQ(registry->Buffer().HILO, thread);
  }

  const runtime::ThreadNumber again = runtime::Start(gostu::kTreeApp, 25000);
  const auto second = siblingtest::WindowOnceIdle(driver_, again);
  ASSERT_NE(second, nullptr);
  ASSERT_FALSE(driver_.Close(second->id).has_value());
  ASSERT_TRUE(runtime::WaitEnded(again, kDeadline));
}

}  // namespace
