// The tree's window events: shown again, brought forward, resized, and the two
// hot keys to the system services.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/MessageBox.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Keys.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityDefinition.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/search/RuntimeAttributes.h"
#include "tests/tavrix/LaunchFixture.h"

namespace tavrix::test {
namespace {

using WindowEventTest = LaunchFixture;
using Writes = std::vector<AttributeSpy::Write>;

constexpr int kAltF11 = runtime::key::kAlt | runtime::key::kF11;
constexpr int kAltF12 = runtime::key::kAlt | runtime::key::kF12;
// Written out with its blanks because the services receive the field at full length, and the
// expected call texts below must show the same.
const std::string kApplication = "TAVRIX      ";  // KVB:APLICACION with all its 12 characters

// Sets the field in the registry's buffer and neither adds nor saves a record. The event for
// coming forward depends on that buffer value, so this is enough to steer it.
void SetRegistryThread(runtime::ThreadNumber thread) {
  auto registry = rq40::GLO.QVARIA.Acquire();
  registry->Buffer().HILO = thread;
}

// The event writes the hide attribute once, with 0, even when the tree is already visible. Forget
// comes after opening and pressing so that the list holds just what the event wrote.
TEST_F(WindowEventTest, ShowTheTreeAgainShowsItWhetherHiddenOrNot) {
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    const TreeRun run = OpenTree();
    if (hidden) Press(run, BUTTON4);
    Forget();
    runtime::Post(kShowTreeEvent, 0, run.thread);
    Idle();
    EXPECT_FALSE(Hidden(run));
    EXPECT_EQ(attributes_.Writes(), (Writes{{0, kHideAttribute, 0}}));
    Close(run);
  }
}

struct ComeForwardCase {
  bool hidden;
  runtime::ThreadNumber registry_thread;  // QVARIA:HILO in the registry's buffer
  Writes writes;
};

TEST_F(WindowEventTest, ComingForwardRaisesAndShowsTheTreeWhenTheRegistryNamesAThread) {
  using namespace attribute;
  // The writes are compared in order. A visible tree is raised twice and then activated. A hidden
  // one gets three more writes between the two raises, 17 and 1 for the stacking and then the hide
  // attribute cleared. With registry thread 0 nothing is written at all.
  const ComeForwardCase cases[] = {
      {false,
       77,
       {{0, kStacking, 19}, {0, kStackingFlags, 16}, {0, kStacking, 19}, {0, kStackingFlags, 16}, {0, kActivate, 1}}},
      {true,
       77,
       {{0, kStacking, 19},
        {0, kStackingFlags, 16},
        {0, kStacking, 17},
        {0, kStackingFlags, 1},
        {0, kHideAttribute, 0},
        {0, kStacking, 19},
        {0, kStackingFlags, 16},
        {0, kActivate, 1}}},
      {false, 0, {}},
      {true, 0, {}},
  };
  for (const ComeForwardCase& forward : cases) {
    SCOPED_TRACE(std::string(forward.hidden ? "hidden" : "shown") + ", thread " +
                 std::to_string(forward.registry_thread));
    const TreeRun run = OpenTree();
    if (forward.hidden) Press(run, BUTTON4);
    Forget();
    // Must come before the post, because the tree's thread reads the registry when it handles the
    // event.
    SetRegistryThread(forward.registry_thread);
    runtime::Post(kComeForwardEvent, 0, run.thread);
    Idle();
    EXPECT_EQ(attributes_.Writes(), forward.writes);
    // With a thread in the registry the tree always ends up visible. It stays hidden in one case,
    // hidden before and registry thread 0.
    EXPECT_EQ(Hidden(run), forward.hidden && forward.registry_thread == 0);
    // The test's own post is the sole event recorded: coming forward calls no service and posts
    // nothing further.
    EXPECT_EQ(events_.Texts(), std::vector<std::string>{PostText(kComeForwardEvent, 0, run.thread)});
    ShowAgain(run);
    Close(run);
  }
}

struct ResizeCase {
  std::int32_t width, height;
  std::int32_t list_width, list_height;
};

TEST_F(WindowEventTest, TheTreeListFollowsTheWindowsSizeAndNeverGoesBelowZero) {
  // The list is 9 narrower and 89 lower than the window, each side held at 0 on its own. So 224 by
  // 372 gives 215 by 283, and 100 by 50 gives 91 by 0, since 50 - 89 is negative. One tree goes
  // through all sizes, which shows that the list grows back after being 0 and that sizes do not
  // build up from the last one.
  const ResizeCase cases[] = {
      {224, 372, 215, 283}, {400, 600, 391, 511}, {9, 89, 0, 0}, {100, 50, 91, 0}, {5, 200, 0, 111}, {1, 1, 0, 0},
  };
  const TreeRun run = OpenTree();
  const auto& before = Control(run, LIST1);
  // Copied now, because the reference from Control may not outlive the next call to it in the
  // loop.
  const std::int32_t x = before.x, y = before.y;
  for (const ResizeCase& size : cases) {
    SCOPED_TRACE(std::to_string(size.width) + " by " + std::to_string(size.height));
    Act(driver_.Resize(Id(run), size.width, size.height));
    const auto& list = Control(run, LIST1);
    EXPECT_EQ(list.width, size.list_width);
    EXPECT_EQ(list.height, size.list_height);
    EXPECT_EQ(list.x, x);
    EXPECT_EQ(list.y, y);
  }
}

TEST_F(WindowEventTest, AltF11HandsTheFileSafeKeyToTheFileService) {
  const TreeRun run = OpenTree();
  Act(driver_.PressKey(Id(run), kAltF11));
  // The name goes out twice: first with an underscore in place of the colon, then unchanged as the
  // last argument.
  EXPECT_EQ(events_.Texts(),
            std::vector<std::string>{"call O_TRAERTF(TavRIX_TreeApp, " + kApplication + ", TAVRIX, TavRIX:TreeApp)"});
  EXPECT_EQ(MessageOver(run), nullptr);
  // A key that is not alerted does nothing.
  Forget();
  Act(driver_.PressKey(Id(run), runtime::key::kAlt | (runtime::key::kF1 + 9)));
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{});
}

class SecurityDefinitionTest : public LaunchFixture {
 protected:
  // Opens a tree, lets another procedure take KVB:PROCESO, and asks the question.
  TreeRun AskSecurity(TreeSettings settings = {}) {
    settings.suite_version = "5.1";
    TreeRun run = OpenTree(settings);
    // Opening the tree left its own name here. Replacing it lets the tests see whether the answer
    // puts that name back, and shows that the question names the tree without reading this field.
    rq40::KVB.PROCESO = "Otro:Proceso";
    Act(driver_.PressKey(Id(run), kAltF12));
    // Checked with EXPECT and an if, because gtest's ASSERT macros return without a value and
    // cannot be used in a function that returns a TreeRun.
    auto message = MessageOver(run);
    EXPECT_NE(message, nullptr);
    if (message != nullptr) {
      EXPECT_EQ(message->text, "Define Seguridad en TAVRIX\r\n para el Procedimiento :\r\n ? TavRIX:TreeApp");
      EXPECT_EQ(message->title, "TAVRIX VERSION 5.1");
      EXPECT_EQ(message->icon, runtime::MessageIcon::Information);
      EXPECT_EQ(message->buttons, runtime::Button::Yes | runtime::Button::Cancel);
      EXPECT_EQ(message->default_button, runtime::Button::Cancel);
      EXPECT_EQ(message->mode, 2);
    }
    return run;
  }
  std::string Proceso() { return std::string(rq40::KVB.PROCESO.Get().Clipped()); }
};

// Closing the question counts as Cancel: no right is checked, and KVB:PROCESO keeps the other
// procedure's name.
TEST_F(SecurityDefinitionTest, CancelOrClosingTheQuestionCallsNothing) {
  for (bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "Cancel");
    const TreeRun run = AskSecurity();
    if (close) {
      Act(driver_.CloseMessage(MessageOver(run)->id));
    } else {
      Answer(run, runtime::Button::Cancel);
    }
    EXPECT_EQ(events_.Texts(), std::vector<std::string>{});
    EXPECT_EQ(Proceso(), "Otro:Proceso");
    Close(run);
  }
}

// Yes puts the tree's name back into KVB:PROCESO even though the user is then refused. The right
// is asked after the answer, not before the question.
TEST_F(SecurityDefinitionTest, AUserWithoutTheRightToKVB045GetsNothingMore) {
  TreeSettings settings;
  settings.answers = Denying({"KVB045"});
  const TreeRun run = AskSecurity(settings);
  const std::uint64_t tree = Id(run);
  Answer(run, runtime::Button::Yes);
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{"call O_VERIFI(ANA, " + kApplication + ", KVB045)"});
  EXPECT_EQ(Proceso(), "TavRIX:TreeApp");
  EXPECT_EQ(Id(run), tree) << "no window opened over the tree";
  EXPECT_EQ(MessageOver(run), nullptr);
}

TEST_F(SecurityDefinitionTest, AGrantedUserDefinesTheSecurityOfTheFiveControls) {
  const TreeRun run = AskSecurity();
  const std::uint64_t tree = Id(run);
  Answer(run, runtime::Button::Yes);
  EXPECT_EQ(events_.Texts(),
            (std::vector<std::string>{"call O_VERIFI(ANA, " + kApplication + ", KVB045)", "call KVB045([5], [0])"}));
  EXPECT_EQ(Proceso(), "TavRIX:TreeApp");

  // The definition runs on the tree's thread, over the tree, listing the
  // controls under rights in their order.
  auto definition = Tree(run);
  // Tree now returns the definition, since it looks up the window by thread. The id saved before
  // the answer is what tells the two apart.
  ASSERT_NE(definition, nullptr);
  ASSERT_NE(definition->id, tree);
  const auto view = kvb40::ReadSecurityDefinition(*definition);
  ASSERT_TRUE(view.has_value()) << definition->name;
  std::vector<std::string> listed;
  for (const auto& row : view->rows) listed.push_back(row.name);
  EXPECT_EQ(listed, (std::vector<std::string>{"?Button1", "?loc:find", "?Button7", "?Button8", "?Button4"}));

  // Closed, it gives the tree back.
  Act(driver_.Close(definition->id));
  EXPECT_EQ(Id(run), tree);
  // Drops the earlier calls, so the notification to the main thread must come from this press. It
  // proves that the tree handles its buttons again once the definition is closed.
  Forget();
  Press(run, BUTTON4);
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{NotifyText(2, 0, runtime::kMainThread)});
}

}  // namespace
}  // namespace tavrix::test
