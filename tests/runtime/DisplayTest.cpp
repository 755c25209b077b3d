// The display interface's pieces that stand on their own: the headless
// display's bookkeeping, routing to unknown windows and boxes, and the
// answer of a box closed without a button.

#include <gtest/gtest.h>

#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"

namespace runtime {
namespace {

std::shared_ptr<const WindowSnapshot> SnapshotOf(std::uint64_t id, std::uint64_t version) {
  auto snapshot = std::make_shared<WindowSnapshot>();
  snapshot->id = id;
  snapshot->version = version;
  return snapshot;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> IdsAndVersions(const HeadlessDisplay& display) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
  for (const auto& snapshot : display.Windows()) out.emplace_back(snapshot->id, snapshot->version);
  return out;
}

TEST(HeadlessDisplay, KeepsTheLatestSnapshotOfEachOpenWindowInOpeningOrder) {
  HeadlessDisplay display;
  display.WindowOpened(SnapshotOf(7, 1));
  display.WindowOpened(SnapshotOf(3, 1));
  display.WindowChanged(SnapshotOf(7, 3));
  display.WindowChanged(SnapshotOf(7, 2));  // older than what it has
  display.WindowChanged(SnapshotOf(9, 5));  // never opened here
  using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
  EXPECT_EQ(IdsAndVersions(display), (Pairs{{7, 3}, {3, 1}}));
  EXPECT_EQ(display.Window(7)->version, 3u);
  EXPECT_EQ(display.Window(9), nullptr);

  display.WindowClosed(7);
  EXPECT_EQ(IdsAndVersions(display), (Pairs{{3, 1}}));
  EXPECT_EQ(display.Window(7), nullptr);
  display.WindowChanged(SnapshotOf(7, 4));
  EXPECT_EQ(display.Window(7), nullptr) << "a closed window does not come back by a late change";
}

TEST(HeadlessDisplay, ListsOpenMessagesOldestFirst) {
  HeadlessDisplay display;
  for (MessageId id : {5, 2, 8}) {
    auto request = std::make_shared<MessageRequest>();
    request->id = id;
    display.MessageOpened(request);
  }
  display.MessageClosed(2);
  display.MessageClosed(99);
  std::vector<MessageId> ids;
  for (const auto& request : display.Messages()) ids.push_back(request->id);
  EXPECT_EQ(ids, (std::vector<MessageId>{5, 8}));
}

TEST(DisplayRouting, InputAndAnswersForUnknownWindowsAndBoxesAreRefused) {
  EXPECT_FALSE(PostInput(0xFFFFFFFF, Input{}));
  EXPECT_FALSE(AnswerMessage(0xFFFFFFFF, Button::Ok));
}

TEST(MessageBox, ClosedBoxAnswersCancelThenNoThenTheDefaultThenTheFirstButton) {
  struct Case {
    unsigned buttons;
    Button default_button;
    Button expected;
  };
  const Case cases[] = {
      {Button::Yes | Button::Cancel, Button::Yes, Button::Cancel},
      {Button::Yes | Button::No, Button::Yes, Button::No},
      {Button::Abort | Button::Retry | Button::Ignore, Button::Retry, Button::Retry},
      {Button::Retry | Button::Ignore, Button::None, Button::Retry},
      {unsigned(Button::Ok), Button::None, Button::Ok},
      {0, Button::None, Button::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    MessageRequest request;
    request.buttons = c.buttons;
    request.default_button = c.default_button;
    EXPECT_EQ(ClosedAnswer(request), c.expected);
  }
}

TEST(MessageBox, NamesAreLowerCase) {
  EXPECT_STREQ(Name(Button::Yes), "yes");
  EXPECT_STREQ(Name(Button::Cancel), "cancel");
  EXPECT_STREQ(Name(Button::None), "none");
  EXPECT_STREQ(Name(MessageIcon::Exclamation), "exclamation");
  EXPECT_STREQ(Name(MessageIcon::Information), "information");
}

}  // namespace
}  // namespace runtime
