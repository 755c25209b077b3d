// Window state on its owner thread: places, selection, screen values and
// variables, attributes, snapshots and rows. The event loop has its own tests
// (WindowLoopTest.cpp).

#include "runtime/window/Window.h"

#include <gtest/gtest.h>

#include <thread>

#include "TestWindow.h"
#include "TraceSpy.h"
#include "runtime/display/Display.h"
#include "runtime/display/Snapshot.h"

namespace runtime {
namespace {

using namespace testing_support;

// Runs each window without a display and binds it to vars_. Tests build the window in their own
// body, so it is destroyed before the variables that its bindings refer to.
class WindowState : public ::testing::Test {
 protected:
  // Clears a display that an earlier test may have left set, since the window would otherwise use
  // it and Message could wait for an answer.
  void SetUp() override { SetDisplay(nullptr); }
  TestVariables vars_;
};

// Control 0 stands for the window itself. The other cases cover a full place, a place without a
// size and no place at all, each resolved when read. The snapshot must carry the same resolved
// sizes, not the gaps of the description.
TEST_F(WindowState, PlacesResolveDefaultSizesByKind) {
  Window window(TestDescription(), vars_.Bindings());
  struct Case {
    int control;
    Position expected;
  };
  const Case cases[] = {
      {0, {0, 0, 224, 372}},        // the window: description size, default place
      {kExact, {199, 19, 13, 10}},  // check box: default size
      {kTab, {4, 4, 215, 48}},      // tab without a place: on its sheet
      {kFind, {7, 19, 14, 10}},     // as described
      {kLabel, {10, 30, 40, 10}},   // prompt: default size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const Position got = window.GetPosition(c.control);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
  }
  const auto snapshot = window.Snapshot();
  const ControlSnapshot* check = snapshot->Find(kExact);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->width, 13);
  EXPECT_EQ(check->height, 10);
}

TEST_F(WindowState, SetPositionChangesOnlyTheGivenParts) {
  Window window(TestDescription(), vars_.Bindings());
  // An empty optional keeps that part as it was. Only the width is given here, so it becomes 215 -
  // 9 = 206 while x, y and height stay 4, 68 and 300.
  window.SetPosition(kTree, std::nullopt, std::nullopt, 215 - 9, std::nullopt);
  Position tree = window.GetPosition(kTree);
  EXPECT_EQ(tree.x, 4);
  EXPECT_EQ(tree.y, 68);
  EXPECT_EQ(tree.width, 206);
  EXPECT_EQ(tree.height, 300);
  // The same rule for the window itself: x goes from 0 to 10 and the height from 372 to 400, while
  // y and the width stay.
  window.SetPosition(0, 10, std::nullopt, std::nullopt, 400);
  const Position whole = window.GetPosition(0);
  EXPECT_EQ(whole.x, 10);
  EXPECT_EQ(whole.y, 0);
  EXPECT_EQ(whole.width, 224);
  EXPECT_EQ(whole.height, 400);
}

// The selected row belongs to one list, while the focus belongs to the whole window. Selecting row
// 2 of the tree leaves the flat list at 0, although both lists show the same queue.
TEST_F(WindowState, SelectSetsTheRowAndTheFocus) {
  vars_.Add("uno", 1);
  vars_.Add("dos", 1);
  Window window(TestDescription(), vars_.Bindings());
  EXPECT_EQ(window.Choice(kTree), 0);
  window.Select(kTree, 2);
  EXPECT_EQ(window.Choice(kTree), 2);
  EXPECT_EQ(window.Choice(kFlat), 0) << "each list has its own selection";
  EXPECT_EQ(window.Focus(), kTree);
  // The screen value of a list is its selected row number as text.
  EXPECT_EQ(window.ScreenValue(kTree), "2");
  // Without a row, Select only moves the focus, so the tree must keep row 2.
  window.Select(kFind);
  EXPECT_EQ(window.Focus(), kFind);
  EXPECT_EQ(window.Choice(kTree), 2);
  EXPECT_EQ(window.Choice(kFind), 0) << "an entry has no row";
  const auto snapshot = window.Snapshot();
  EXPECT_EQ(snapshot->Find(kTree)->selected, 2);
  EXPECT_EQ(snapshot->focus, kFind);
}

// Display copies variables to the screen and Update copies the screen back to the variables;
// opening the window does a first Display. Between those calls the two sides may differ.
TEST_F(WindowState, OpeningAndDisplayShowTheVariablesAndUpdateBringsTheScreenBack) {
  vars_.find = "Formatos";
  vars_.exact = 1;
  vars_.number = 7;
  Window window(TestDescription(), vars_.Bindings());
  EXPECT_EQ(window.ScreenValue(kFind), "Formatos");
  EXPECT_EQ(window.ScreenValue(kExact), "1");
  EXPECT_EQ(window.ScreenValue(kNumber), "  7") << "through its picture @n3";

  vars_.find = "Politicas";
  vars_.exact = 0;
  vars_.number = -12;
  EXPECT_EQ(window.ScreenValue(kFind), "Formatos") << "the screen changes only on Display";
  window.Display();
  EXPECT_EQ(window.ScreenValue(kFind), "Politicas");
  EXPECT_EQ(window.ScreenValue(kExact), "0");
  EXPECT_EQ(window.ScreenValue(kNumber), "-12");

  // The variables now differ from the screen, which still holds "Politicas", 0 and -12.
  // Update(kFind) must bring back only the first, and the full Update the other two.
  vars_.find = "otro";
  vars_.exact = 1;
  vars_.number = 99;
  window.Update(kFind);
  EXPECT_EQ(vars_.find, "Politicas");
  EXPECT_EQ(vars_.exact, 1) << "Update of one control leaves the others";
  window.Update();
  EXPECT_EQ(vars_.exact, 0);
  EXPECT_EQ(vars_.number, -12);
}

// The value 2 is neither of the two states and shows as "0", so an Update after it would write the
// false value and not 2.
TEST_F(WindowState, CheckBoxShowsItsFalseValueForAnythingButItsTrueValue) {
  Window window(TestDescription(), vars_.Bindings());
  for (const auto& [value, screen] : std::vector<std::pair<int, const char*>>{{0, "0"}, {1, "1"}, {2, "0"}}) {
    vars_.exact = static_cast<std::uint8_t>(value);
    window.Display(kExact);
    EXPECT_EQ(window.ScreenValue(kExact), std::string(screen)) << value;
  }
}

// CString<5> has room for four characters and the closing zero byte. Copying "abcd" back from the
// screen fills all four, so the byte at index 4 must still be zero.
TEST_F(WindowState, CStringVariableKeepsItsZeroByte) {
  WindowDescription description;
  description.name = "C$STRING";
  ControlDescription entry;
  entry.number = 1;
  entry.name = "?NAME";
  entry.kind = ControlKind::Entry;
  description.controls.push_back(entry);
  CString<5> name("abcd");
  // The binding refers to name and does not copy it: Update writes through it. The variable must
  // therefore be declared before the window and outlive it.
  Window window(description, {{1, Binding::Of(name)}});
  EXPECT_EQ(window.ScreenValue(1), "abcd");
  name = "x";
  window.Update(1);
  EXPECT_EQ(name, "abcd");
  EXPECT_EQ(name.Data()[4], '\0');
}

// Each setter is checked twice, through the window's own getters and through the snapshot, which
// is what a display gets to see.
TEST_F(WindowState, AttributesTitleTextHideAndDisableReachTheSnapshot) {
  Window window(TestDescription(), vars_.Bindings());
  EXPECT_EQ(window.Attribute(0, 0x7A47), 0) << "unset attributes read as 0";
  window.SetAttribute(0, 0x7A47, 19);
  window.SetAttribute(kTree, 0x7CFD, 10);
  window.SetTitle("Administracion");
  window.SetText(kButton, "Otro");
  window.SetHide(kFind, true);
  window.SetDisable(kExpand, true);
  window.SetHide(0, true);
  EXPECT_EQ(window.Attribute(0, 0x7A47), 19);
  EXPECT_EQ(window.Attribute(kTree, 0x7CFD), 10);
  EXPECT_TRUE(window.Hidden(kFind));
  EXPECT_TRUE(window.Disabled(kExpand));
  EXPECT_FALSE(window.Disabled(kFind));

  const auto snapshot = window.Snapshot();
  // Only attributes that were set appear, and the window and each control keep their own map.
  // Reading an unset attribute as 0 does not add an entry, so the button's map stays empty.
  EXPECT_EQ(snapshot->attributes, (std::map<int, std::int64_t>{{0x7A47, 19}}));
  EXPECT_EQ(snapshot->Find("?list1")->attributes, (std::map<int, std::int64_t>{{0x7CFD, 10}}));
  EXPECT_TRUE(snapshot->Find(kButton)->attributes.empty());
  EXPECT_EQ(snapshot->title, "Administracion");
  // For control 0, Text reads the window title.
  EXPECT_EQ(window.Text(0), "Administracion");
  EXPECT_EQ(snapshot->Find(kButton)->text, "Otro");
  EXPECT_TRUE(snapshot->Find(kFind)->hidden);
  EXPECT_TRUE(snapshot->Find(kExpand)->disabled);
  EXPECT_TRUE(snapshot->hidden);
  EXPECT_FALSE(snapshot->shown) << "not shown before Show()";
  EXPECT_EQ(snapshot->Find(kFind)->max_length, 255u);
  EXPECT_EQ(snapshot->Find(kButton)->max_length, 0u);
}

// The version rises with each snapshot, even when nothing changed. The rows are held by pointer
// and compared by pointer here, so equal means shared and not merely alike.
TEST_F(WindowState, SnapshotsGrowInVersionAndReuseRowsWhileTheQueueIsUnchanged) {
  vars_.Add("uno", 1);
  Window window(TestDescription(), vars_.Bindings());
  const auto first = window.Snapshot();
  const auto second = window.Snapshot();
  EXPECT_LT(first->version, second->version);
  EXPECT_EQ(first->Find(kTree)->rows, second->Find(kTree)->rows) << "same queue Version(), same rows";

  // Get loads record 1 into the buffer and Put writes the changed buffer back. That changes the
  // queue's version, so the next snapshot has to build new rows for both lists.
  vars_.queue.Get(1);
  vars_.queue.Buffer().text = "cambiado";
  vars_.queue.Put();
  const auto third = window.Snapshot();
  EXPECT_NE(third->Find(kTree)->rows, second->Find(kTree)->rows);
  EXPECT_EQ(third->Find(kTree)->rows->at(0).text, "cambiado");
  EXPECT_EQ(third->Find(kFlat)->rows->at(0).text, "cambiado");
  EXPECT_EQ(second->Find(kTree)->rows->at(0).text, "uno") << "an old snapshot never changes";
  EXPECT_EQ(third->Find(kButton)->rows, nullptr) << "rows belong to lists only";
}

// The size of the level gives the depth, and a negative sign marks a folded branch. With levels
// -1, 2, 2, 1 the first row hides the two deeper rows after it, and the fourth shows again because
// it is back at level 1.
TEST_F(WindowState, TreeListFoldsAndUnfoldsByTheSignOfTheLevel) {
  vars_.Add("Administracion", -1);
  vars_.Add("Formatos", 2);
  vars_.Add("Estructuras", 2);
  vars_.Add("Ayuda", 1);
  Window window(TestDescription(), vars_.Bindings());
  // Takes a new snapshot on each call, so it reflects the queue as it is now.
  auto shown = [&window](int control) {
    std::vector<bool> flags;
    const auto snapshot = window.Snapshot();
    for (const RowSnapshot& row : *snapshot->Find(control)->rows) flags.push_back(row.shown);
    return flags;
  };
  EXPECT_EQ(shown(kTree), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(shown(kFlat), (std::vector<bool>{true, true, true, true})) << "a flat list has no branches";

  vars_.queue.Get(1);
  vars_.queue.Buffer().level = 1;
  vars_.queue.Put();
  EXPECT_EQ(shown(kTree), (std::vector<bool>{true, true, true, true}));
  // No new Get is needed, because record 1 is still the current one after the first Put and the
  // buffer still holds it.
  vars_.queue.Buffer().level = -1;
  vars_.queue.Put();
  EXPECT_EQ(shown(kTree), (std::vector<bool>{true, false, false, true}));
}

// Choice still gives 2 with an empty queue, so code that reads the chosen row must check that the
// record exists.
TEST_F(WindowState, SelectedRowStaysWhenTheQueueShrinks) {
  vars_.Add("uno", 1);
  vars_.Add("dos", 1);
  Window window(TestDescription(), vars_.Bindings());
  window.Select(kTree, 2);
  vars_.queue.Free();
  EXPECT_EQ(window.Choice(kTree), 2) << "the selection changes only by Select or by the person";
}

// With no display there is nobody to ask, so Message returns at once with what closing the box
// would give. Yes and No without a default gives No; the second box offers Cancel and also has it
// as default, so it gives Cancel. The trace writes a missing default as null.
TEST_F(WindowState, MessageWithoutADisplayAnswersAsAClosedBoxAndIsTraced) {
  test::TraceSpy spy;
  Window window(TestDescription(), vars_.Bindings());
  EXPECT_EQ(window.Message("'x' not found.", "Search results", MessageIcon::Exclamation, Button::Yes | Button::No),
            Button::No);
  EXPECT_EQ(
      window.Message("Define", "TAVRIX", MessageIcon::Information, Button::Yes | Button::Cancel, Button::Cancel, 2),
      Button::Cancel);
  EXPECT_EQ(spy.Lines("message"),
            (std::vector<std::string>{"message {message: {title: \"Search results\", text: \"'x' not found.\", icon: "
                                      "\"exclamation\", buttons: [\"yes\", \"no\"], default: null}}",
                                      "message {message: {title: \"TAVRIX\", text: \"Define\", icon: \"information\", "
                                      "buttons: [\"yes\", \"cancel\"], default: \"cancel\"}}"}));
}

// Windows on one thread nest. Opening a second one makes it current, and destroying it brings the
// first back; with none left, Current is null.
TEST_F(WindowState, CurrentIsTheWindowOpenedLastOnTheThread) {
  EXPECT_EQ(Window::Current(), nullptr);
  {
    Window first(TestDescription(), vars_.Bindings());
    EXPECT_EQ(Window::Current(), &first);
    {
      // Built without bindings, which the constructor allows.
      Window second(TestDescription());
      EXPECT_EQ(Window::Current(), &second);
      EXPECT_NE(second.Id(), first.Id());
      EXPECT_EQ(second.Owner(), ThisThread());
    }
    EXPECT_EQ(Window::Current(), &first);
  }
  EXPECT_EQ(Window::Current(), nullptr);
}

using WindowDeathTest = WindowState;

// A number in a death test's pattern: GoogleTest matches its own simple
// expressions on Windows, which have \d but no brackets, and POSIX ones
// elsewhere, which have brackets but no \d.
#if defined(_WIN32)
#define TAVRIX_NUMBER "\\d+"
#else
// A macro and not a constant, because the pattern is joined from neighbouring string literals at
// compile time.
#define TAVRIX_NUMBER "[0-9]+"
#endif

// The window is created inside the statement, so it belongs to the child process of the death test
// and the extra thread there is the stranger. The pattern is a regular expression, hence the
// escaped dollar sign and parentheses.
TEST_F(WindowDeathTest, AnotherThreadTouchingTheWindowStopsTheProcess) {
  // This style runs the test program anew for the child instead of only forking, which matters
  // because the statement starts a thread. GoogleTest restores its flags after each test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Window window(TestDescription(), vars_.Bindings());
        std::thread other([&window] { window.Select(kTree, 1); });
        other.join();
      },
      "Window::Select called on thread " TAVRIX_NUMBER ", but window " TAVRIX_NUMBER
      " \\(\"TEST\\$WINDOW\"\\) belongs to thread");
}

TEST_F(WindowDeathTest, BrokenDescriptionsAndUnknownControlsStopTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Window window(TestDescription(), vars_.Bindings());
        window.Select(42, 1);
      },
      "Select of control 42, which the window does not have");
  // Filling in a description checks nothing, so this can stay outside the death statement; the
  // constructor is what stops the process.
  WindowDescription broken;
  broken.name = "BROKEN";
  ControlDescription list;
  list.number = 1;
  list.name = "?LIST";
  list.kind = ControlKind::List;
  // The position in the message counts from zero: in 88L(2 offset 3 is the opening parenthesis,
  // which has no closing one.
  list.format = "88L(2";
  broken.controls.push_back(list);
  EXPECT_DEATH({ Window window(broken); }, "list format \"88L\\(2\" of \\?LIST is malformed at 3");
}

}  // namespace
}  // namespace runtime
