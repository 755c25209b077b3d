// Rights on single controls for the user's group, applied when the tree
// window opens, and the list of those controls for the security definition.

#include <gtest/gtest.h>

#include "TreeFixture.h"

namespace tavrix::test {
namespace {

// Opens the tree with scripted answers from LEERSPR and LEERSCC and checks which of five controls
// end up hidden or disabled. LEERSPR decides whether the controls are asked about at all; LEERSCC
// then answers for each control, and the request value can matter too. The spy's record shows
// which questions were asked and with what arguments. The last test calls ApplyControlRights
// without opening a window and reads the queue of control names it fills.
struct RightsControl {
  std::string name;
  int number;
};
// The order counts: both the expected LEERSCC calls and the expected queue records are built by
// walking this table.
const RightsControl kRightsControls[] = {
    {"?Button1", BUTTON1}, {"?loc:find", LOC_FIND}, {"?Button7", BUTTON7}, {"?Button8", BUTTON8}, {"?Button4", BUTTON4},
};

enum class Effect { None, Hidden, Disabled };

struct Case {
  std::string read_rights;  // what LEERSPR answers
  std::string rights;       // what LEERSCC answers for every control
  std::uint8_t request;
  Effect effect;
};

// Rights are asked only if the LEERSPR answer begins with "1", so "10" counts too. A LEERSCC
// answer beginning with "1" then disables with d or D in second place and hides with anything
// else, even nothing. One beginning with "2" disables only with X or x and request 2: "2X"
// restricts at request 2 but not at 0 or 1.
const Case kCases[] = {
    {"0", "1 ", 0, Effect::None},      {" ", "1 ", 0, Effect::None},     {"X", "1d", 0, Effect::None},
    {"", "1 ", 0, Effect::None},       {"1", "1 ", 0, Effect::Hidden},   {"1", "1X", 0, Effect::Hidden},
    {"1", "1d", 0, Effect::Disabled},  {"1", "1D", 2, Effect::Disabled}, {"1", "1", 0, Effect::Hidden},
    {"10", "1d", 0, Effect::Disabled}, {"1", "2X", 2, Effect::Disabled}, {"1", "2x", 2, Effect::Disabled},
    {"1", "2X", 0, Effect::None},      {"1", "2X", 1, Effect::None},     {"1", "2 ", 2, Effect::None},
    {"1", "2", 2, Effect::None},       {"1", "  ", 2, Effect::None},     {"1", "0D", 2, Effect::None},
    {"1", "", 2, Effect::None},
};

std::string Describe(const Case& c) {
  return "LEERSPR '" + c.read_rights + "' LEERSCC '" + c.rights + "' request " + std::to_string(c.request);
}

using ControlRightsTest = TreeFixture;

TEST_F(ControlRightsTest, HideOrDisableTheFiveControlsForTheGroup) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Describe(c));
    TreeSettings settings;
    settings.group = "AD";
    settings.request = c.request;
    settings.answers.read_rights = c.read_rights;
    for (const RightsControl& control : kRightsControls) settings.answers.controls[control.name] = c.rights;
    const TreeRun run = Open(settings);
    ASSERT_NE(Tree(run), nullptr);
    for (const RightsControl& control : kRightsControls) {
      SCOPED_TRACE(control.name);
      const auto& snapshot = Control(run, control.number);
      EXPECT_EQ(snapshot.hidden, c.effect == Effect::Hidden);
      EXPECT_EQ(snapshot.disabled, c.effect == Effect::Disabled);
    }
    // The tree itself is never restricted.
    EXPECT_FALSE(Control(run, LIST1).hidden);
    EXPECT_FALSE(Control(run, LIST1).disabled);

    std::vector<std::vector<std::string>> asked;
    for (const auto& call : spy_.Named("LEERSCC")) asked.push_back(CallSpy::Arguments(call));
    std::vector<std::vector<std::string>> expected;
    // With any other first character, an empty answer included, no control may be asked about.
    if (c.read_rights.starts_with("1")) {
      for (const RightsControl& control : kRightsControls) {
        // The arguments arrive padded with blanks, the program to 12 characters and the group to
        // 4, so "AD" becomes "AD  "; the control name comes unpadded.
        expected.push_back({"TAVRIX      ", "TavRIX:TreeApp", control.name, "AD  "});
      }
    }
    EXPECT_EQ(asked, expected);
    const auto procedure_rights = spy_.Named("LEERSPR");
    ASSERT_EQ(procedure_rights.size(), 1u);
    EXPECT_EQ(CallSpy::Arguments(procedure_rights[0]), (std::vector<std::string>{"TAVRIX      ", "TavRIX:TreeApp"}));
    Close(run);
    // Without this the next case would count this one's calls as well and find two LEERSPR calls
    // instead of one.
    spy_.Clear();
  }
}

TEST_F(ControlRightsTest, EachControlGetsItsOwnAnswer) {
  TreeSettings settings;
  settings.answers.read_rights = "1";
  // ?Button7 and ?Button4 get no answer on purpose and must stay unrestricted.
  settings.answers.controls = {{"?Button1", "1 "}, {"?loc:find", "1d"}, {"?Button8", "1Z"}};
  const TreeRun run = Open(settings);
  EXPECT_TRUE(Control(run, BUTTON1).hidden);
  EXPECT_TRUE(Control(run, LOC_FIND).disabled);
  EXPECT_FALSE(Control(run, LOC_FIND).hidden);
  EXPECT_FALSE(Control(run, BUTTON7).hidden);
  EXPECT_FALSE(Control(run, BUTTON7).disabled);
  EXPECT_TRUE(Control(run, BUTTON8).hidden);
  EXPECT_FALSE(Control(run, BUTTON4).hidden);
  EXPECT_FALSE(Control(run, BUTTON4).disabled);
  Close(run);
}

TEST(ApplyControlRights, ListsTheFiveControlsWhateverTheRights) {
  for (const std::string read_rights : {"0", "1", " ", "X"}) {
    SCOPED_TRACE("LEERSPR '" + read_rights + "'");
    TreeSettings settings;
    settings.answers.read_rights = read_rights;
    ApplySettings(settings);
    TreeUnit unit;
    // Left over from an earlier use: the block empties the queue first.
    unit.state.KVBQUEUECTL.Buffer().NOMBRECONTROL = "?Stale";
    unit.state.KVBQUEUECTL.Add();
    unit.manager.ApplyControlRights();
    EXPECT_EQ(unit.state.ReadRights, read_rights);
    std::vector<std::string> names;
    // Queue positions count from 1, and Get brings the record into the buffer read below.
    for (std::size_t position = 1; position <= unit.state.KVBQUEUECTL.Records(); ++position) {
      unit.state.KVBQUEUECTL.Get(position);
      names.push_back(std::string(unit.state.KVBQUEUECTL.Buffer().NOMBRECONTROL.View()));
    }
    std::vector<std::string> expected;
    for (const RightsControl& control : kRightsControls) {
      // The queue field is 41 characters wide and filled with blanks: "?Button1" has 8 characters
      // and is followed by 33 blanks.
      expected.push_back(control.name + std::string(41 - control.name.size(), ' '));
    }
    EXPECT_EQ(names, expected);
  }
}

}  // namespace
}  // namespace tavrix::test
