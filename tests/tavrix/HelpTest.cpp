// The help branch of the tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/thread/Thread.h"
#include "siblings/nux/Nux.h"
#include "tests/tavrix/LaunchFixture.h"

namespace tavrix::test {
namespace {

using HelpTest = LaunchFixture;

TEST_F(HelpTest, RegistroStartsTheHelpIndexOnANewThreadEachTime) {
  const TreeRun run = OpenTree();
  ExpandTree(run);
  Choose(run, "Registro");
  // The same entry is chosen again while nothing has been forgotten, so both starts must appear in
  // the list, with no wake-up post in place of the second.
  Choose(run, "Registro");
  EXPECT_EQ(events_.Texts(), (std::vector<std::string>{"start Nux:BrwTHY 25000 Tvrix:TreeApp,Tvrix",
                                                       "start Nux:BrwTHY 25000 Tvrix:TreeApp,Tvrix"}));
  const auto started = events_.Started();
  ASSERT_EQ(started.size(), 2u);
  // Equal texts alone would not prove two threads, so the thread numbers are compared as well.
  EXPECT_NE(started[0], started[1]);
  EXPECT_TRUE(rq40::GLO.QVARIA.Records().empty()) << "help procedures are not registered";
}

TEST_F(HelpTest, BuscarAyudaStartsTheHelpTreeAndHidesTheTreeWhenAsked) {
  TreeSettings settings;
  // Hiding is switched on so that the notification and the hidden window can both be observed. The
  // notification carries the number of the new thread and goes to thread 1.
  settings.hide_after_launch = "1";
  const TreeRun run = OpenTree(settings);
  ExpandTree(run);
  Choose(run, "Buscar Ayuda sobre...");
  ASSERT_EQ(events_.Started().size(), 1u);
  EXPECT_EQ(events_.Texts(), (std::vector<std::string>{"start Nux:TreeAyuda 25000 Tvrix:TreeApp",
                                                       NotifyText(2, events_.Started()[0], 1)}));
  EXPECT_TRUE(Hidden(run));
}

TEST_F(HelpTest, GenerarAyudaHandsTheTreesQueueToTheHelpLibraryAndNeverHides) {
  TreeSettings settings;
  settings.hide_after_launch = "1";
  const TreeRun run = OpenTree(settings);
  ExpandTree(run);
  Choose(run, "Generar Ayuda sobre...");
  // The list holds one call and no start, so the help is generated without a new procedure thread.
  // The 17 in the text matches the number of entries in the tree.
  EXPECT_EQ(events_.Texts(),
            std::vector<std::string>{"call Nux:GenAyuda(Administracion del Sistema, Tvrix:TreeApp, [17])"});
  // The setting asks for hiding, but it takes effect after a start, and this branch makes none.
  EXPECT_FALSE(Hidden(run));
  // The library read the records through its own declaration of them.
  const std::string index = nux::LastIndex();
  // The index must begin with the title passed in the call and also contain the caption of a menu
  // entry, which shows that both arguments were used.
  EXPECT_TRUE(index.starts_with("Administracion del Sistema")) << index;
  EXPECT_NE(index.find("Generar Ayuda sobre..."), std::string::npos) << index;
  // The tree redraws from the queue as the call left it.
  EXPECT_EQ(Rows(run).size(), 17u);
  // Redrawing must not lose the person's place: the chosen entry is still the selected one after
  // the call.
  EXPECT_EQ(Control(run, LIST1).selected, RowOf(run, "Generar Ayuda sobre..."));
}

}  // namespace
}  // namespace tavrix::test
