// Modal message boxes over a window on a runtime thread, answered through the
// headless display's driver.

#include <gtest/gtest.h>

#include <memory>

#include "TestWindow.h"
#include "WindowHost.h"
#include "runtime/display/Display.h"
#include "runtime/display/Driver.h"
#include "runtime/display/HeadlessDisplay.h"

namespace runtime {
namespace {

using namespace testing_support;
using Lines = std::vector<std::string>;

// Asks a question whenever ?BUTTON1 is accepted and notes the answer.
void AskOnButton(Window& window, WindowHost& self) {
  // The callback runs for other events too, such as the opening and the posted user events, so it
  // asks only when the button itself is accepted.
  if (window.Event() != event::kAccepted || window.Accepted() != kButton) return;
  // Set just before the box opens, so that a test can see whether the change is published while
  // the thread is still waiting inside Message.
  window.SetTitle("before the question");
  const Button answer = window.Message("'abc' not found.\r\n\r\nContinue search from beginning?", "Search results",
                                       MessageIcon::Exclamation, Button::Yes | Button::No);
  self.Note(std::string("answer ") + Name(answer));
}

// Joins the headless display of the base class with a driver for it. The base is constructed
// first, so display_ exists when driver_ takes it.
class WindowMessage : public WithHeadlessDisplay {
 protected:
  // Presses the button and waits until the question is up.
  std::shared_ptr<const MessageRequest> Ask(const WindowHost& host) {
    // These checks are EXPECT and not ASSERT because ASSERT needs a function that returns void. A
    // box that never opened therefore shows up as a null request, which callers check before use.
    EXPECT_EQ(driver_.Press(host.Id(), kButton), std::nullopt);
    // The window's own thread opens the box after the press, so looking for it before the thread
    // is idle could find nothing.
    EXPECT_TRUE(driver_.WaitIdle());
    return driver_.MessageOver(host.Id());
  }
  Driver driver_{display_};
};

TEST_F(WindowMessage, AnsweredBoxReturnsThePressedButtonAndPostsWaitUntilAfterIt) {
  WindowHost host(TestDescription(), {}, AskOnButton);
  const auto request = Ask(host);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->text, "'abc' not found.\r\n\r\nContinue search from beginning?");
  EXPECT_EQ(request->title, "Search results");
  EXPECT_EQ(request->icon, MessageIcon::Exclamation);
  EXPECT_EQ(request->buttons, Button::Yes | Button::No);
  EXPECT_EQ(request->default_button, Button::None);
  EXPECT_EQ(request->thread, host.Thread());
  EXPECT_EQ(driver_.Window(host.Id())->title, "before the question") << "the window is published before the box opens";

  // Both events are sent while the thread sits inside Message. The notes must not show them until
  // "answer yes" has been written, and then in the order posted: 1025 with 0, 1026 with 1.
  Post(event::kFirstUserEvent + 1, 0, host.Thread());
  Post(event::kFirstUserEvent + 2, kButton, host.Thread());
  ASSERT_TRUE(driver_.WaitIdle()) << "a thread waiting for an answer is idle";
  EXPECT_EQ(host.Seen(), (Lines{"open", "accepted 1 key 0x00"}));

  ASSERT_EQ(driver_.Answer(request->id, Button::Yes), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "accepted 1 key 0x00", "answer yes", "event 1025 0", "event 1026 1"}));
  EXPECT_EQ(driver_.MessageOver(host.Id()), nullptr);
  EXPECT_TRUE(driver_.Messages().empty());
}

// The box offers Yes and No with no default, so closing it gives No.
TEST_F(WindowMessage, ClosedBoxAnswersCancelOrNoOrTheDefault) {
  WindowHost host(TestDescription(), {}, AskOnButton);
  const auto request = Ask(host);
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(driver_.CloseMessage(request->id), std::nullopt);
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "accepted 1 key 0x00", "answer no"}));
}

TEST_F(WindowMessage, SecondAnswerOfTheSameBoxIsRefused) {
  WindowHost host(TestDescription(), {}, AskOnButton);
  const auto request = Ask(host);
  ASSERT_NE(request, nullptr);
  EXPECT_TRUE(AnswerMessage(request->id, Button::No));
  // Sent without waiting in between, so it must be refused even if the window thread has not yet
  // picked up the first answer.
  EXPECT_FALSE(AnswerMessage(request->id, Button::Yes));
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_FALSE(AnswerMessage(request->id, Button::Yes)) << "a closed box takes no answer";
  EXPECT_EQ(host.Seen(), (Lines{"open", "accepted 1 key 0x00", "answer no"}));
}

// A display that the host replaces may be destroyed as soon as SetDisplay()
// returns: the windows shown on it never call it again, and the box open on
// it, which nobody can answer there any more, is answered as closed.
TEST_F(WindowMessage, AReplacedDisplayIsNeverCalledAgainAndItsOpenBoxIsAnsweredAsClosed) {
  auto replaced = std::make_unique<HeadlessDisplay>();
  SetDisplay(replaced.get());
  WindowHost host(TestDescription(), {}, AskOnButton);
  Driver old_driver(*replaced);
  ASSERT_EQ(old_driver.Press(host.Id(), kButton), std::nullopt);
  ASSERT_TRUE(old_driver.WaitIdle());
  ASSERT_NE(old_driver.MessageOver(host.Id()), nullptr);

  SetDisplay(&display_);
  replaced.reset();  // what a host does with the display it took away
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(host.Seen(), (Lines{"open", "accepted 1 key 0x00", "answer no"}));
  host.Run([](Window& window) { window.SetTitle("changed after the display went"); });
  ASSERT_TRUE(driver_.WaitIdle());
  EXPECT_EQ(driver_.Window(host.Id()), nullptr) << "the window stays with the display it was shown on";
  EXPECT_TRUE(OpenMessageBoxes().empty());
  // Under the address sanitizer, a call into the destroyed display fails the test.
}

}  // namespace
}  // namespace runtime
