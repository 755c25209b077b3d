// The tree window's buttons and lists, as the person uses them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "tavrix/search/RuntimeAttributes.h"
#include "tests/tavrix/LaunchFixture.h"

namespace tavrix::test {
namespace {

using CommandTest = LaunchFixture;

TEST_F(CommandTest, ConfirmingTheTreeWithNoRowSelectedLaunchesNothing) {
  const TreeRun run = OpenTree();
  // Precondition of the case: 0 means that no row is selected, while rows count from 1.
  ASSERT_EQ(Control(run, LIST1).selected, 0);
  // The suite's accepted event for the tree, with nothing selected in it.
  runtime::Post(runtime::event::kAccepted, LIST1, run.thread);
  Idle();
  // The spy also records the test's own post, so that one line is expected; a launch would add a
  // "start" line and fail the comparison.
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{PostText(1, LIST1, run.thread)});
  // Level 5 ends the handling before the row is selected again and redrawn.
  EXPECT_EQ(Tree(run)->attributes.count(attribute::kSelectionMargin), 0u);
}

TEST_F(CommandTest, ConfirmingARowLeavesItSelectedAndSetsTheSelectionMargin) {
  const TreeRun run = OpenTree();
  ExpandTree(run);
  Choose(run, kFormatosGenerales);
  EXPECT_EQ(Control(run, LIST1).selected, RowOf(run, kFormatosGenerales));
  EXPECT_EQ(Tree(run)->focus, LIST1);
  EXPECT_EQ(Tree(run)->attributes.at(attribute::kSelectionMargin), 10);
}

TEST_F(CommandTest, TheFlatListUnfoldsTheTreeAndSelectsTheEntryWithoutStartingIt) {
  const TreeRun run = OpenTree();
  // The row number is read once and serves both lists: it is confirmed in LIST2 and must come back
  // as the selection of LIST1.
  const std::int32_t row = RowOf(run, kFormatosGenerales);
  const std::string find_before = Value(run, LOC_FIND);
  Act(driver_.Confirm(Id(run), LIST2, row));
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{});
  for (const auto& shown : Rows(run)) {
    EXPECT_GT(shown.level, 0) << RowText(shown, "TEXTO");
    EXPECT_TRUE(shown.shown) << RowText(shown, "TEXTO");
  }
  EXPECT_EQ(Control(run, LIST1).selected, row);
  EXPECT_EQ(Value(run, LOC_FIND), find_before) << "only the tree's highlight fills the search entry";
}

TEST_F(CommandTest, TheFlatListWithExactamenteTickedLaunchesTheEntryExactlyOnce) {
  const TreeRun run = OpenTree();
  const std::int32_t row = RowOf(run, kFormatosGenerales);
  // The tick has to come before the confirm: the same confirm without it, in the test above, sends
  // out nothing.
  Act(driver_.Tick(Id(run), LOC_EXACT, true));
  Act(driver_.Confirm(Id(run), LIST2, row));
  // The flat list launches by way of the tree: the window posts the accepted event for LIST1 to
  // its own thread, and the start follows from that. The whole record is compared, so a second
  // start would fail too.
  EXPECT_EQ(events_.Texts(), (std::vector<std::string>{PostText(1, LIST1, run.thread), "start wupa:BrwFMT 2500"}));
  EXPECT_EQ(Control(run, LIST1).selected, row);
}

TEST_F(CommandTest, MovingTheFlatListsHighlightLeavesTheSearchTextAlone) {
  const TreeRun run = OpenTree();
  ExpandTree(run);
  Act(driver_.Highlight(Id(run), LIST1, RowOf(run, kPoliticas)));
  EXPECT_EQ(Value(run, LOC_FIND), kPoliticas);
  // Highlights a row other than the one in the search entry, so that a wrong copy would show. The
  // last step highlights the same row in LIST1, where the text does change.
  Act(driver_.Highlight(Id(run), LIST2, RowOf(run, kFormatosGenerales)));
  EXPECT_EQ(Value(run, LOC_FIND), kPoliticas);
  Act(driver_.Highlight(Id(run), LIST1, RowOf(run, kFormatosGenerales)));
  EXPECT_EQ(Value(run, LOC_FIND), kFormatosGenerales);
}

TEST_F(CommandTest, HidingTellsTheMainThreadTheLastStartedThread) {
  const TreeRun run = OpenTree();
  Press(run, BUTTON4);
  // Nothing has been launched yet, so the notification carries 0 in place of a thread number.
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{NotifyText(2, 0, runtime::kMainThread)});
  EXPECT_TRUE(Hidden(run));

  ShowAgain(run);
  ExpandTree(run);
  Choose(run, kFormatosGenerales);
  // Must stop the test on failure, because the next line indexes the list.
  ASSERT_EQ(events_.Started().size(), 1u);
  const runtime::ThreadNumber started = events_.Started()[0];
  // The thread number is copied out before the record is emptied; after this only the notification
  // of the second hiding is expected.
  Forget();
  Press(run, BUTTON4);
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{NotifyText(2, started, runtime::kMainThread)});

  // A launch that starts nothing sets the last thread back to 0.
  ShowAgain(run);
  Choose(run, "Administracion");
  Forget();
  Press(run, BUTTON4);
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{NotifyText(2, 0, runtime::kMainThread)});
}

TEST_F(CommandTest, DefinidosPorUsuarioStartsANewThreadEachTimeAndNeverHides) {
  TreeSettings settings;
  // Turned on so that the check that the window is not hidden means something for this button.
  settings.hide_after_launch = "1";
  const TreeRun run = OpenTree(settings);
  Press(run, BUTTON1);
  Press(run, BUTTON1);
  // A failed start would end in " failed", so this also shows that both starts succeeded.
  EXPECT_EQ(events_.Texts(), (std::vector<std::string>{"start Berko:BrwBAT 25000", "start Berko:BrwBAT 25000"}));
  const auto started = events_.Started();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_NE(started[0], started[1]);
  EXPECT_FALSE(Hidden(run));
  // Its threads are not the tree's launches.
  Forget();
  Press(run, BUTTON4);
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{NotifyText(2, 0, runtime::kMainThread)});
}

TEST_F(CommandTest, ExpandirAndContraerTodoUnfoldAndFoldTheWholeTree) {
  const TreeRun run = OpenTree();
  EXPECT_EQ(ShownCaptions(run), (std::vector<std::string>{"Administracion", "Ayuda"}));
  Press(run, BUTTON7);
  EXPECT_EQ(ShownCaptions(run).size(), 17u);
  Press(run, BUTTON8);
  EXPECT_EQ(ShownCaptions(run), (std::vector<std::string>{"Administracion", "Ayuda"}));
  // Covers both presses: folding and unfolding start, post and notify nothing.
  EXPECT_EQ(events_.Texts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavrix::test
