// The test driver acts only where a person could, and says why not.

#include "runtime/display/Driver.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestWindow.h"
#include "WindowHost.h"

namespace runtime {
namespace {

using namespace testing_support;
using Lines = std::vector<std::string>;

// Gives each test a driver over the display that the base class provides; the base is built first,
// so display_ is there when driver_ takes it.
class DriverActs : public WithHeadlessDisplay {
 protected:
  // Administracion (folded) > Formatos; Ayuda.
  void FillTree() {
    // The second argument is the row's level, and a minus sign folds the branch. Rows count from
    // 1: Administracion is 1, Formatos 2 beneath it, and Ayuda 3 on the top level again, so row 2
    // is not shown until row 1 is unfolded.
    vars_.Add("Administracion", -1);
    vars_.Add("Formatos", 2);
    vars_.Add("Ayuda", 1);
  }
  Driver driver_{display_};
  TestVariables vars_;
};

TEST_F(DriverActs, RefusesWhatThePersonCouldNotDoAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(Window&)> setup;
    // An empty ActionResult means the act was carried out; otherwise it holds the reason for the
    // refusal.
    std::function<ActionResult(Driver&, WindowId)> act;
    // Looked for anywhere in the reason given, so a case can quote just the part that matters to
    // it.
    const char* reason;
  };
  auto nothing = [](Window&) {};
  // A control is refused for its own state and also for that of the tab it lies on, and the reason
  // then names the tab. Rows run from 1 to the row count: with three rows, both 0 and 4 are out of
  // range. Folding is refused for a row out of view, for a leaf and for a list that is no tree.
  const Case cases[] = {
      {"hidden window", [](Window& w) { w.SetHide(0, true); },
       [](Driver& d, WindowId id) { return d.Press(id, kButton); }, "is hidden"},
      {"hidden window takes no keys", [](Window& w) { w.SetHide(0, true); },
       [](Driver& d, WindowId id) { return d.PressKey(id, key::kEnter); }, "is hidden"},
      {"closed window", [](Window& w) { w.Close(); }, [](Driver& d, WindowId id) { return d.Press(id, kButton); },
       "is closed"},
      {"unknown control", nothing, [](Driver& d, WindowId id) { return d.Press(id, 42); }, "has no control 42"},
      {"hidden control", [](Window& w) { w.SetHide(kButton, true); },
       [](Driver& d, WindowId id) { return d.Press(id, kButton); }, "control 1 (?BUTTON1) is hidden"},
      {"disabled control", [](Window& w) { w.SetDisable(kExpand, true); },
       [](Driver& d, WindowId id) { return d.Press(id, kExpand); }, "control 8 (?BUTTON7) is disabled"},
      {"control on a hidden tab", [](Window& w) { w.SetHide(kTab, true); },
       [](Driver& d, WindowId id) { return d.Type(id, kFind, "x"); }, "(control 4 (?TAB1) is hidden)"},
      {"control on a disabled tab", [](Window& w) { w.SetDisable(kTab, true); },
       [](Driver& d, WindowId id) { return d.Tick(id, kExact, true); }, "(control 4 (?TAB1) is disabled)"},
      {"text longer than the picture", nothing,
       [](Driver& d, WindowId id) { return d.Type(id, kFind, std::string(256, 'x')); },
       "a text of 256 characters is longer than control 6 (?LOC:FIND) takes (255, picture s255)"},
      {"row under a folded branch", nothing, [](Driver& d, WindowId id) { return d.Highlight(id, kTree, 2); },
       "row 2 of control 2 (?LIST1) is not shown: a branch above it is folded"},
      {"row past the end", nothing, [](Driver& d, WindowId id) { return d.Confirm(id, kTree, 4); },
       "row 4 of control 2 (?LIST1) is out of range (3 rows)"},
      {"row 0", nothing, [](Driver& d, WindowId id) { return d.Confirm(id, kFlat, 0); }, "out of range"},
      {"fold of a row under a folded branch", nothing,
       [](Driver& d, WindowId id) { return d.Fold(id, kTree, 2, true); }, "is not shown"},
      {"fold of a leaf", nothing, [](Driver& d, WindowId id) { return d.Fold(id, kTree, 3, true); },
       "has no branch to fold"},
      {"fold of a flat list", nothing, [](Driver& d, WindowId id) { return d.Fold(id, kFlat, 1, false); },
       "is not a tree list"},
      {"press a list", nothing, [](Driver& d, WindowId id) { return d.Press(id, kTree); }, "is not a button"},
      {"type into a button", nothing, [](Driver& d, WindowId id) { return d.Type(id, kButton, "x"); },
       "is not an entry"},
      {"tick an entry", nothing, [](Driver& d, WindowId id) { return d.Tick(id, kFind, true); }, "is not a check box"},
      {"highlight an entry", nothing, [](Driver& d, WindowId id) { return d.Highlight(id, kFind, 1); },
       "is not a list"},
      {"resize to less than nothing", nothing, [](Driver& d, WindowId id) { return d.Resize(id, 100, -1); },
       "cannot be made 100 by -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh variables and a fresh window for each case, so that what one setup hides, disables or
    // closes does not reach the next.
    TestVariables vars;
    vars.Add("Administracion", -1);
    vars.Add("Formatos", 2);
    vars.Add("Ayuda", 1);
    WindowHost host(TestDescription(), vars.Bindings());
    host.Run(c.setup);
    // The setup must have taken full effect before the act, or the driver might judge the window
    // as it was earlier.
    ASSERT_TRUE(driver_.WaitIdle());
    const ActionResult result = c.act(driver_, host.Id());
    // The reason is read through the result next, so an act that was wrongly carried out has to
    // end the test here.
    ASSERT_NE(result, std::nullopt);
    EXPECT_NE(result->reason.find(c.reason), std::string::npos) << result->reason;
    // Lets an event that slipped through arrive before the check, which would otherwise pass just
    // because it looked too soon. With "open" as the sole line, the refused act reached the window
    // as nothing at all.
    ASSERT_TRUE(driver_.WaitIdle());
    EXPECT_EQ(host.Seen(), (Lines{"open"}));
  }
}

TEST_F(DriverActs, RefusesActingUnderAMessageBoxAndAnswersItsBoxOnlyWithOfferedButtons) {
  // Message() returns only when the box is answered, so the note with the answer is written after
  // the press has been refused, the wrong answers tried and the right one given.
  WindowHost host(TestDescription(), {}, [](Window& window, WindowHost& self) {
    if (window.Event() == event::kAccepted) {
      self.Note(std::string("answer ") + Name(window.Message("?", "TAVRIX", MessageIcon::Information,
                                                             Button::Yes | Button::Cancel, Button::Cancel, 2)));
    }
  });
  ASSERT_EQ(driver_.Press(host.Id(), kButton), std::nullopt);
  // A thread in a modal wait counts as idle, so this returns with the box still open.
  ASSERT_TRUE(driver_.WaitIdle());
  const auto request = driver_.MessageOver(host.Id());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->mode, 2);
  EXPECT_EQ(request->default_button, Button::Cancel);

  for (const ActionResult& refused :
       {driver_.Press(host.Id(), kButton), driver_.Close(host.Id()), driver_.PressKey(host.Id(), key::kEsc)}) {
    ASSERT_NE(refused, std::nullopt);
    EXPECT_NE(refused->reason.find("a message box (message " + std::to_string(request->id) + ") is open over"),
              std::string::npos)
        << refused->reason;
  }
  // Neither wrong answer closes the box: the Yes below is still accepted for the same request.
  const ActionResult not_offered = driver_.Answer(request->id, Button::No);
  ASSERT_NE(not_offered, std::nullopt);
  EXPECT_EQ(not_offered->reason, "button no is not offered by message " + std::to_string(request->id));
  const ActionResult unknown = driver_.Answer(request->id + 1000, Button::Yes);
  ASSERT_NE(unknown, std::nullopt);
  EXPECT_EQ(unknown->reason, "message " + std::to_string(request->id + 1000) + " is not open");

  ASSERT_EQ(driver_.Answer(request->id, Button::Yes), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  // A single accepted line: the press, close and key refused under the box were not kept for later
  // either.
  EXPECT_EQ(host.Seen(), (Lines{"open", "accepted 1 key 0x00", "answer yes"}));
}

TEST_F(DriverActs, RefusesAWindowBehindOneOpenedLaterOnItsThread) {
  // Declared ahead of the host so that it outlives it, as the handler keeps a reference to it.
  bool opened_over = false;  // the window's thread only
  WindowHost host(TestDescription(), {}, [&opened_over](Window& window, WindowHost& self) {
    // The second press, at the end of the test, stops here; without the flag it would open another
    // window and wait in its loop.
    if (window.Event() != event::kAccepted || opened_over) return;
    opened_over = true;
    // A second window on the same thread, run to its end, as a security
    // definition is run over the tree.
    Window over(TestDescription());
    over.Show();
    // Runs inside the first window's handler, which does not go on until this loop ends. The
    // driver's Close() arrives as kCloseWindow, and closing the window on it is what ends the
    // loop.
    while (over.Accept()) {
      if (over.Event() == event::kCloseWindow) over.Close();
    }
    self.Note("over closed");
  });
  ASSERT_EQ(driver_.Press(host.Id(), kButton), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  // The thread's frontmost window, which must now be the second one and not the host's.
  const auto over = driver_.WindowOf(host.Thread());
  ASSERT_NE(over, nullptr);
  ASSERT_NE(over->id, host.Id());

  const ActionResult refused = driver_.Press(host.Id(), kButton);
  ASSERT_NE(refused, std::nullopt);
  EXPECT_NE(refused->reason.find("is behind"), std::string::npos) << refused->reason;

  ASSERT_EQ(driver_.Close(over->id), std::nullopt);
  // Once the inner loop has ended the host's window is in front again, and the same press that was
  // refused before goes through.
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(driver_.Press(host.Id(), kButton), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "accepted 1 key 0x00", "over closed", "accepted 1 key 0x00"}));
}

// The first Confirm() finds row 3 not selected, so the window sees a new selection and then the
// acceptance. The second finds it selected and sends the acceptance alone, which makes one
// selection and two acceptances in all.
TEST_F(DriverActs, ConfirmHighlightsFirstWhenTheRowIsNotTheSelectedOne) {
  FillTree();
  WindowHost host(TestDescription(), vars_.Bindings());
  ASSERT_EQ(driver_.Confirm(host.Id(), kTree, 3), std::nullopt);
  // The second Confirm() depends on which row is selected, so the first must be fully handled
  // before it.
  ASSERT_TRUE(driver_.WaitIdle());
  ASSERT_EQ(driver_.Confirm(host.Id(), kTree, 3), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "new-selection 2 row 3", "accepted 2 key 0x00", "accepted 2 key 0x00"}));
  EXPECT_EQ(driver_.Window(host.Id())->Find(kTree)->selected, 3);
}

TEST_F(DriverActs, UnfoldedBranchLetsItsRowsBeChosen) {
  FillTree();
  WindowHost host(TestDescription(), vars_.Bindings());
  ASSERT_TRUE(driver_.WaitIdle());
  ASSERT_NE(driver_.Highlight(host.Id(), kTree, 2), std::nullopt);
  // The last argument is the state wanted: false unfolds, true folds.
  ASSERT_EQ(driver_.Fold(host.Id(), kTree, 1, false), std::nullopt);
  // Row 2 can be chosen only once the unfolding has been handled.
  ASSERT_TRUE(driver_.WaitIdle());
  ASSERT_EQ(driver_.Highlight(host.Id(), kTree, 2), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  // Neither the refused highlight nor the unfolding leaves a line here; what remains is the
  // selection of row 2.
  EXPECT_EQ(host.Seen(), (Lines{"open", "new-selection 2 row 2"}));
}

}  // namespace
}  // namespace runtime
