// What every display shows of a list's new snapshot beside its rows: the
// selection only when the window moved it or the rows came anew, the rows
// kept in view around it, and the row asked for at the top.

#include "runtime/window/ListShowing.h"

#include <gtest/gtest.h>

#include <optional>

#include "runtime/window/Attributes.h"

namespace runtime::test {
namespace {

// Builds a snapshot with just what the planning looks at. A top or above of 0 leaves the attribute
// out, so the cases cover a list that never set it, not one that set it to 0.
ControlSnapshot List(std::int32_t selected, std::int64_t top = 0, std::int64_t above = 0) {
  ControlSnapshot list;
  list.selected = selected;
  if (top != 0) list.attributes[attribute::kTopRow] = top;
  if (above != 0) list.attributes[attribute::kRowsAboveSelection] = above;
  return list;
}

TEST(ListShowing, TheSelectionMovesOnlyWhenTheWindowMovedItAndTheTopRowOnlyWhenAsked) {
  struct Case {
    const char* what;
    std::optional<ControlSnapshot> before;
    ControlSnapshot now;
    // New rows need their selection set again even when its number is the same, but the list must
    // not jump to it: such a case expects select without scroll.
    bool rows_anew;
    std::int64_t window_margin, window_top;
    ListShowing expected;
  };
  // The margin is held between 0 and 1000, so 1'000'000 gives 1000 and -4 gives 0. The rows kept
  // above are the larger of the margin and the list's own number: 4 with margin 1 gives 4, 1 with
  // margin 3 gives 3. A list's top row counts only when it is new: 7 after none gives 7, 7 after 7
  // gives 0. The list's 2 goes before the window's 9.
  const Case cases[] = {
      {"the first snapshot", std::nullopt, List(3), true, 2, 0, {true, true, 2, 2, 0}},
      {"the same selection again", List(3), List(3), false, 2, 0, {false, false, 0, 0, 0}},
      {"rows anew, the same selection: shown, not scrolled to", List(3), List(3), true, 2, 0, {true, false, 2, 2, 0}},
      {"the window moved it", List(3), List(5), false, 0, 0, {true, true, 0, 0, 0}},
      {"rows kept above, more than the margin", List(3), List(5, 0, 4), false, 1, 0, {true, true, 4, 1, 0}},
      {"the margin wins over fewer rows above", List(3), List(5, 0, 1), false, 3, 0, {true, true, 3, 3, 0}},
      {"a margin beyond a screen", List(3), List(5), false, 1'000'000, 0, {true, true, 1000, 1000, 0}},
      {"a negative margin", List(3), List(5), false, -4, 0, {true, true, 0, 0, 0}},
      {"the list's top row, newly asked", List(3), List(3, 7), false, 0, 0, {false, false, 0, 0, 7}},
      {"the list's top row, asked before", List(3, 7), List(3, 7), false, 0, 0, {false, false, 0, 0, 0}},
      {"the window's top row when the list asks none", List(3), List(4), false, 0, 9, {true, true, 0, 0, 9}},
      {"the list's own top row first", List(3), List(4, 2), false, 0, 9, {true, true, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The earlier snapshot is passed as a pointer, with null for a list that has not been shown
    // before.
    const ListShowing got =
        PlanListShowing(c.before ? &*c.before : nullptr, c.now, c.rows_anew, c.window_margin, c.window_top);
    EXPECT_EQ(got.select, c.expected.select);
    EXPECT_EQ(got.scroll, c.expected.scroll);
    EXPECT_EQ(got.keep_above, c.expected.keep_above);
    EXPECT_EQ(got.margin, c.expected.margin);
    EXPECT_EQ(got.top, c.expected.top);
  }
}

}  // namespace
}  // namespace runtime::test
