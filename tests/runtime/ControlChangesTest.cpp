// What every desktop changes of a control when the window's new snapshot
// comes, whether a control is in sight, and a check box's values.

#include "runtime/display/ControlChanges.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace runtime::test {
namespace {

// Starting point of the cases. It sets neither a font nor a colour, which is why the
// first-snapshot case expects font and colours to stay false.
ControlSnapshot Control() {
  ControlSnapshot control;
  control.number = 3;
  control.text = "&Buscar";
  control.value = "ANA";
  control.tip = "Busca una entrada";
  return control;
}

// Hands the change a fresh Control() by reference, so a case names just the fields in which it
// departs from the baseline and no case can alter another's.
template <class Change>
ControlSnapshot With(Change change) {
  ControlSnapshot control = Control();
  change(control);
  return control;
}

TEST(ControlChanges, OnlyWhatDiffersAndAFontOrColoursOnlyWhenTheControlSetsThem) {
  struct Expected {
    // The braces in the cases fill these flags in this order; an empty {} leaves all nine false,
    // meaning nothing is to be applied.
    bool enabled, hidden, text, value, icon, tip, message, font, colours;
  };
  struct Case {
    const char* what;
    // Empty stands for a control the desktop has not drawn yet.
    std::optional<ControlSnapshot> before;
    ControlSnapshot now;
    Expected expected;
  };
  // A first snapshot asks for icon and message too, though Control() never set them, while font
  // and colours need a value of the control's own. 0x1000000, one past 0xFFFFFF, counts as no
  // colour, so colours stays false there. Giving a font or colour back also raises its flag: the
  // desktop has to undo what it applied before, though the new snapshot holds none.
  const Case cases[] = {
      {"the first snapshot", std::nullopt, Control(), {true, true, true, true, true, true, true, false, false}},
      {"the first, with a font and a colour of its own",
       std::nullopt,
       With([](ControlSnapshot& c) { c.font = Font{}, c.foreground = 0xFF; }),
       {true, true, true, true, true, true, true, true, true}},
      {"the first, with a colour that is none",
       std::nullopt,
       With([](ControlSnapshot& c) { c.background = 0x1000000; }),
       {true, true, true, true, true, true, true, false, false}},
      {"the same again", Control(), Control(), {}},
      {"disabled and hidden",
       Control(),
       With([](ControlSnapshot& c) { c.disabled = c.hidden = true; }),
       {true, true, false, false, false, false, false, false, false}},
      {"a new caption, value and icon",
       Control(),
       With([](ControlSnapshot& c) { c.text = "B", c.value = "BETO", c.icon = "a.ico"; }),
       {false, false, true, true, true, false, false, false, false}},
      {"a new tip and message",
       Control(),
       With([](ControlSnapshot& c) { c.tip = "", c.message = "Escriba"; }),
       {false, false, false, false, false, true, true, false, false}},
      {"its font given back to the window's",
       With([](ControlSnapshot& c) { c.font = Font{}; }),
       Control(),
       {false, false, false, false, false, false, false, true, false}},
      {"its colour given back",
       With([](ControlSnapshot& c) { c.background = 0xFF; }),
       Control(),
       {false, false, false, false, false, false, false, false, true}},
      {"a place of its own is always applied, and counts here for nothing",
       Control(),
       With([](ControlSnapshot& c) { c.x = 40; }),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // PlanControl takes the earlier snapshot by pointer, with null for none, so the optional is
    // turned into the address of the value inside the case.
    const ControlChanges got = PlanControl(c.before ? &*c.before : nullptr, c.now);
    const Expected& e = c.expected;
    EXPECT_EQ(got.enabled, e.enabled);
    EXPECT_EQ(got.hidden, e.hidden);
    EXPECT_EQ(got.text, e.text);
    EXPECT_EQ(got.value, e.value);
    EXPECT_EQ(got.icon, e.icon);
    EXPECT_EQ(got.tip, e.tip);
    EXPECT_EQ(got.message, e.message);
    EXPECT_EQ(got.font, e.font);
    EXPECT_EQ(got.colours, e.colours);
  }
}

TEST(ControlInSight, NotHiddenNorOnAnythingHiddenAndOnlyOnTheCurrentTab) {
  // 1 a sheet with tabs 2 (current) and 3; 4 on tab 2, 5 on tab 3, 6 on a
  // group 7 on tab 2; 8 on the window; 9 lies on itself; 10 on a missing 99.
  WindowSnapshot window;
  // Parents are named by number and not by position: 7 is added before 6, and 8 stands on parent
  // 0, the window itself.
  auto add = [&window](int number, int parent, bool hidden = false) {
    ControlSnapshot control;
    control.number = number;
    control.parent = parent;
    control.hidden = hidden;
    window.controls.push_back(control);
  };
  add(1, 0);
  add(2, 1);
  add(3, 1);
  add(4, 2);
  add(5, 3);
  add(7, 2, true);
  add(6, 7);
  add(8, 0);
  add(9, 9);
  add(10, 99);
  const std::set<int> current_tabs{2};
  // Answers false for tab 3 alone, as the set holds just 2. The controls above are given no kind,
  // so the answer must be true for numbers that are no tab. Control 5 is out of sight because its
  // parent 3 is not shown, yet 3 itself is in sight: a control's own number does not decide.
  const auto shows = [&current_tabs](int number) { return number != 3 || current_tabs.count(3) != 0; };
  struct Case {
    int number;
    bool in_sight;
  } const cases[] = {
      {1, true},  {2, true},  {4, true},  {3, true},  // a tab itself is its sheet's to show
      {5, false}, {6, false}, {7, false}, {8, true}, {9, true}, {10, false}, {42, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ControlInSight(window, c.number, shows), c.in_sight) << c.number;
  }

  // A chain of controls deeper than a description has is taken as a loop,
  // and the control as standing on the window.
  WindowSnapshot deep;
  // Control 1 lies on 2, 2 on 3 and so on up to 40, which lies on a missing 41. Followed to its
  // end this chain would be out of sight, like control 10 on the missing 99; the expected true
  // shows that the walk gives up earlier.
  for (int number = 1; number <= 40; ++number) {
    ControlSnapshot control;
    control.number = number;
    control.parent = number + 1;
    deep.controls.push_back(control);
  }
  EXPECT_TRUE(ControlInSight(deep, 1, [](int) { return true; }));
}

TEST(ControlChanges, SheetsGroupsAndTabsLieUnderTheControlsOnThem) {
  for (const ControlKind kind : {ControlKind::Sheet, ControlKind::Group, ControlKind::Tab}) {
    EXPECT_TRUE(LiesUnderneath(kind)) << static_cast<int>(kind);
  }
  for (const ControlKind kind : {ControlKind::Button, ControlKind::Entry, ControlKind::Check, ControlKind::List,
                                 ControlKind::DropList, ControlKind::Prompt}) {
    EXPECT_FALSE(LiesUnderneath(kind)) << static_cast<int>(kind);
  }
}

TEST(CheckValues, TickedByItsTrueValueKeptUntilTheControlNamesOthers) {
  // One object goes through all the steps, so their order matters: "1" and "0" hold before the
  // first Take(), and "1" no longer ticks once "S" has replaced it.
  CheckValues values;
  EXPECT_TRUE(values.Ticked("1"));
  EXPECT_FALSE(values.Ticked("0"));
  EXPECT_EQ(values.Accepted(true), "1");
  EXPECT_EQ(values.Accepted(false), "0");

  ControlSnapshot check;
  check.true_value = "S";
  check.false_value = "N";
  values.Take(check);
  EXPECT_TRUE(values.Ticked("S   ")) << "a fixed field comes blank-padded";
  EXPECT_FALSE(values.Ticked("1"));
  values.Take(ControlSnapshot{});
  EXPECT_EQ(values.Accepted(true), "S") << "a snapshot that names none keeps them";
  EXPECT_EQ(values.Accepted(false), "N");
}

}  // namespace
}  // namespace runtime::test
