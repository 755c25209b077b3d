/*
 * Takes the window manager through whole sessions and compares the calls it received, in order,
 * with an expected list. The test's thread plays the user: it presses, types and closes through a
 * driver on the shared display, or posts events straight to the window's thread, and waits for
 * idle between steps whose effects must not mix. The recorded calls are read after Wait() has
 * delivered the outcome, when Run() has returned and the list is complete. The last test uses a
 * bare WindowManager with no window or thread.
 */
#include "classlib/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/TestDisplay.h"
#include "classlib/TestWindow.h"
#include "classlib/ToolbarClass.h"
#include "classlib/TranslatorClass.h"
#include "runtime/display/Driver.h"
#include "runtime/text/Text.h"
#include "runtime/window/Events.h"
#include "runtime/window/Keys.h"

namespace classlib::test {
namespace {

using Calls = std::vector<std::string>;
constexpr int kComeForward = 0x400;
constexpr int kShowAgain = 99999;
// Relies on the function keys having consecutive codes.
constexpr int kF5 = runtime::key::kF1 + 4;

// Must spell the call just as SpyManager::TakeWindowEvent records it, since the lists are compared
// as text.
std::string Event(int number) { return "TakeWindowEvent " + std::to_string(number); }
const std::string kOpened = Event(runtime::event::kOpenWindow);
const std::string kCloseAsked = Event(runtime::event::kCloseWindow);

// An action result is empty when the action was done and holds the reason when it was refused. The
// action is evaluated once, and the do-while makes the macro a single statement, so it can follow
// an if without braces.
#define EXPECT_DONE(action)                                                                   \
  do {                                                                                        \
    const runtime::ActionResult result_ = (action);                                           \
    EXPECT_FALSE(result_.has_value()) << #action << ": " << (result_ ? result_->reason : ""); \
  } while (false)

class WindowManagerTest : public ::testing::Test {
 protected:
  // The id of the window that `thread` shows once it is idle; 0 when none.
  std::uint64_t ShownWindow(const WindowThread& thread) {
    if (!driver_.WaitIdle()) return 0;
    auto window = driver_.WindowOf(thread.Thread());
    return window && window->shown ? window->id : 0;
  }
  std::shared_ptr<const runtime::WindowSnapshot> Snapshot(std::uint64_t window) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(driver_.WaitIdle());
    return driver_.Window(window);
  }

  runtime::Driver driver_{Display()};
  Spy spy_;
};

TEST_F(WindowManagerTest, InitThatFailsEndsTheRunWithItsLevelAfterKill) {
  struct Case {
    bool open_in_init;
    Level level;
    bool shown;
    Calls calls;
  };
  // A level other than Benign from Init keeps the event loop from starting, so no window event is
  // recorded even when the window was opened. Kill still runs and, in the second case, closes the
  // window Init had opened.
  const Case cases[] = {
      {false, Level::Fatal, false, {"Init", "Kill"}},
      {true, Level::Fatal, true, {"Init", "Open window", "Kill"}},
      {false, Level{7}, false, {"Init", "Kill"}},  // passed on as it came
  };
  for (const Case& c : cases) {
    Spy spy;
    WindowThread thread(spy, [&c](SpyManager& manager) {
      manager.open_in_init = c.open_in_init;
      manager.init_level = c.level;
    });
    const std::optional<Outcome> outcome = thread.Wait();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->level, c.level);
    EXPECT_EQ(outcome->shown, c.shown);
    EXPECT_TRUE(!c.shown || outcome->closed) << "Kill leaves no window open";
    EXPECT_EQ(spy.Calls(), c.calls);
  }
}

TEST_F(WindowManagerTest, DispatchesEachEventToItsOperationUntilAClosedWindowEndsTheRun) {
  WindowThread thread(spy_, nullptr);
  const std::uint64_t window = ShownWindow(thread);
  ASSERT_NE(window, 0u);

  EXPECT_DONE(driver_.Press(window, kOk));
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_DONE(driver_.Highlight(window, kList, 2));
  ASSERT_TRUE(driver_.WaitIdle());
  // No wait is needed between these two posts: both go to the same thread, and the expected list
  // has them in the order they were posted.
  runtime::Post(kComeForward, 0, thread.Thread());
  runtime::Post(runtime::event::kResized, 0, thread.Thread());
  ASSERT_TRUE(driver_.WaitIdle());
  // A notification shows up twice in the record: first as a plain window event, then as TakeNotify
  // with its code, sender and parameter. The sender is this test's own thread, hence the use of
  // ThisThread() below.
  runtime::Notify(7, thread.Thread(), 42);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_DONE(driver_.Close(window));

  const std::optional<Outcome> outcome = thread.Wait();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->level, Level{kRequestCancelled});
  EXPECT_EQ(outcome->response, kRequestCancelled);
  const std::string me = std::to_string(runtime::ThisThread());
  EXPECT_EQ(spy_.Calls(), (Calls{"Init", "Open window", kOpened, "TakeAccepted 1", "TakeNewSelection 2 row 2",
                                 Event(kComeForward), Event(runtime::event::kResized), Event(runtime::event::kNotify),
                                 "TakeNotify 7 from " + me + " parameter 42", kCloseAsked, "TakeCloseEvent", "Kill"}));
}

// The toolbar button stands for F5: unless the window's own handling stops the
// event, the key comes back as an alerted key. The OK button completes the
// form unless TakeAccepted stops the event.
TEST_F(WindowManagerTest, NotifyFromTakeAcceptedSkipsTheRestOfTheEvent) {
  struct Case {
    Level accepted;
    Calls calls;
    std::uint8_t response;
  };
  // With Benign, pressing the toolbar button gives "TakeAccepted 4" and then the F5 key event, and
  // OK goes on to TakeCompleted, which ends the run. With Notify, both events stop after
  // TakeAccepted: no key comes back, the form is not completed, and the window stays open.
  const Case cases[] = {
      {Level::Benign,
       {"Init", "Open window", kOpened, "TakeAccepted 4",
        Event(runtime::event::kAlertKey) + " key " + std::to_string(kF5), "TakeAccepted 1", "TakeCompleted", "Kill"},
       kRequestCompleted},
      {Level::Notify,
       {"Init", "Open window", kOpened, "TakeAccepted 4", "TakeAccepted 1", kCloseAsked, "TakeCloseEvent", "Kill"},
       kRequestCancelled},
  };
  for (const Case& c : cases) {
    Spy spy;
    ToolbarClass toolbar;
    toolbar.AddButton(kTool, kF5);
    WindowThread thread(spy, [&](SpyManager& manager) {
      manager.AddItem(toolbar);
      manager.OkControl = kOk;
      manager.on_accepted = [level = c.accepted] { return level; };
    });
    const std::uint64_t window = ShownWindow(thread);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(driver_.Window(window)->alerted_keys == std::vector<int>{kF5});
    EXPECT_DONE(driver_.Press(window, kTool));
    ASSERT_TRUE(driver_.WaitIdle());
    EXPECT_DONE(driver_.Press(window, kOk));
    ASSERT_TRUE(driver_.WaitIdle());
    // Only the stopped case still has a window here; in the other, OK has already ended the run.
    if (c.accepted == Level::Notify) EXPECT_DONE(driver_.Close(window));

    const std::optional<Outcome> outcome = thread.Wait();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->response, c.response);
    EXPECT_EQ(spy.Calls(), c.calls);
  }
}

TEST_F(WindowManagerTest, CompletingTheFormActsByTheRequest) {
  struct Case {
    std::uint8_t request;
    Calls calls;  // after the window opened and OK was accepted
    std::uint8_t response;
  };
  // An insert or a change goes through its action and then the matching save, a delete has no save
  // step, and a select goes to TakeSelected instead.
  const Case cases[] = {
      {kInsertRecord, {"TakeCompleted", "InsertAction", "SaveOnInsertAction", "Kill"}, kRequestCompleted},
      {kChangeRecord, {"TakeCompleted", "ChangeAction", "SaveOnChangeAction", "Kill"}, kRequestCompleted},
      {kDeleteRecord, {"TakeCompleted", "DeleteAction", "Kill"}, kRequestCompleted},
      {kSelectRecord, {"TakeCompleted", "TakeSelected", "Kill"}, kRequestCompleted},
      // View only: OK is disabled, and an accepted OK all the same is refused.
      {kViewRecord, {"TakeCompleted", "TakeRejected", kCloseAsked, "TakeCloseEvent", "Kill"}, kRequestCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.request));
    Spy spy;
    WindowThread thread(spy, [&c](SpyManager& manager) {
      manager.Request = c.request;
      manager.OkControl = kOk;
    });
    const std::uint64_t window = ShownWindow(thread);
    ASSERT_NE(window, 0u);
    if (c.request == kViewRecord) {
      // A refused press returns its reason, so has_value() is what is wanted here. The accepted
      // event is then posted directly, past the disabled button, to reach TakeRejected; the window
      // remains open after that and has to be closed.
      EXPECT_TRUE(driver_.Press(window, kOk).has_value()) << "a view's OK is disabled";
      runtime::Post(runtime::event::kAccepted, kOk, thread.Thread());
      ASSERT_TRUE(driver_.WaitIdle());
      EXPECT_DONE(driver_.Close(window));
    } else {
      EXPECT_DONE(driver_.Press(window, kOk));
    }
    const std::optional<Outcome> outcome = thread.Wait();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->response, c.response);

    Calls expected{"Init", "Open window"};
    // An insert primes the fields after the window is opened but before the opening event is
    // taken.
    if (c.request == kInsertRecord) expected.push_back("PrimeFields");
    expected.insert(expected.end(), {kOpened, "TakeAccepted 1"});
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(spy.Calls(), expected);
  }
}

TEST_F(WindowManagerTest, UpdateTakesTheScreenToTheVariablesAndResetTheOtherWay) {
  WindowThread thread(spy_, [](SpyManager& manager) {
    // Typing leaves "escrito" in both the entry and the variable. The variable is set to "otro",
    // and Update brings "escrito" back from the screen; it is then set to "nuevo", and Reset
    // carries that to the entry. SpyManager does not record Update or Reset, so the hook adds
    // lines of its own.
    manager.on_accepted = [&manager] {
      if (manager.GetWindow()->Accepted() != kName) return Level::Benign;
      runtime::String<20>& name = manager.procedure().name;
      manager.spy().Add("accepted " + name.Str());
      name = "otro";
      manager.Update();
      manager.spy().Add("updated " + name.Str());
      name = "nuevo";
      manager.Reset(Force::No);
      return Level::Benign;
    };
  });
  const std::uint64_t window = ShownWindow(thread);
  ASSERT_NE(window, 0u);
  EXPECT_DONE(driver_.Type(window, kName, "escrito"));
  auto snapshot = Snapshot(window);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(runtime::Clip(snapshot->Find(kName)->value), "nuevo");
  EXPECT_DONE(driver_.Close(window));
  ASSERT_TRUE(thread.Wait());
  EXPECT_EQ(spy_.Calls(), (Calls{"Init", "Open window", kOpened, "TakeAccepted 3", "accepted escrito",
                                 "updated escrito", kCloseAsked, "TakeCloseEvent", "Kill"}));
}

TEST_F(WindowManagerTest, OpenTranslatesFocusesAndShowsAndOpenAgainShowsAHiddenWindow) {
  // Filled before the thread starts, because the texts are translated when the window opens.
  TranslatorClass translator;
  translator.Init();
  translator.AddTranslation(kTitle, "Test window");
  translator.AddTranslation("Aceptar", "OK");
  WindowThread thread(spy_, [&translator](SpyManager& manager) {
    manager.AddItem(translator);
    manager.FirstField = kName;
    manager.on_accepted = [&manager] {
      // Control number 0 addresses the window itself, as the snapshot's hidden flag shows below.
      if (manager.GetWindow()->Accepted() == kTool) manager.GetWindow()->SetHide(0, true);
      return Level::Benign;
    };
    manager.on_window_event = [&manager] {
      // Open() without arguments shows the hidden window again and is recorded as "Open", apart
      // from the "Open window" of the first opening.
      if (manager.GetWindow()->Event() == kShowAgain) manager.Open();
    };
  });
  const std::uint64_t window = ShownWindow(thread);
  ASSERT_NE(window, 0u);
  auto snapshot = Snapshot(window);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot->title, "Test window");
  EXPECT_EQ(snapshot->Find(kOk)->text, "OK");
  EXPECT_EQ(snapshot->Find(kTool)->text, "Herramienta");  // no translation: as it was
  EXPECT_EQ(snapshot->focus, kName);

  EXPECT_DONE(driver_.Press(window, kTool));
  EXPECT_TRUE(Snapshot(window)->hidden);
  runtime::Post(kShowAgain, 0, thread.Thread());
  EXPECT_FALSE(Snapshot(window)->hidden);

  EXPECT_DONE(driver_.Close(window));
  ASSERT_TRUE(thread.Wait());
  EXPECT_EQ(spy_.Calls(), (Calls{"Init", "Open window", kOpened, "TakeAccepted 4", Event(kShowAgain), "Open",
                                 kCloseAsked, "TakeCloseEvent", "Kill"}));
}

// With no window there is nothing to wait for, so Run() can be called on the test's own thread and
// comes back as cancelled. The overload with a number and a request returns Benign in the base
// class.
TEST(WindowManager, WithoutAWindowRunEndsAtOnceAndRunWithARequestDoesNothing) {
  WindowManager manager;
  EXPECT_EQ(manager.Run(), Level{kRequestCancelled});
  EXPECT_EQ(manager.GetWindow(), nullptr);

  EXPECT_EQ(manager.Run(12, kViewRecord), Level::Benign);
  EXPECT_EQ(manager.GetWindow(), nullptr);
}

}  // namespace
}  // namespace classlib::test
