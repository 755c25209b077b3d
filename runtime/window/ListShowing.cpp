/*
 * Compares the list snapshot shown last with the new one to decide whether a display must
 * reselect, scroll or set the top row; false and 0 ask for nothing.
 */
#include "runtime/window/ListShowing.h"

#include <algorithm>

#include "runtime/window/Attributes.h"

namespace runtime {
namespace {

// Row counts from attributes, kept to what a screen can show.
int Rows(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 1000)); }

}  // namespace

std::int64_t AttributeOf(const ControlSnapshot& control, int number) {
  const auto found = control.attributes.find(number);
  return found == control.attributes.end() ? 0 : found->second;
}

ListShowing PlanListShowing(const ControlSnapshot* before, const ControlSnapshot& now, bool rows_anew,
                            std::int64_t window_margin, std::int64_t window_top) {
  ListShowing showing;
  const bool moved = !before || before->selected != now.selected;
  if (moved || rows_anew) {
    showing.select = true;
    showing.scroll = moved;
    showing.margin = Rows(window_margin);
    // The larger value wins: a margin of 2 with 5 rows asked above keeps 5, with 1 asked it keeps
    // 2.
    showing.keep_above = std::max(showing.margin, Rows(AttributeOf(now, attribute::kRowsAboveSelection)));
  }
  std::int64_t top = AttributeOf(now, attribute::kTopRow);
  // The window's value steps in when the control's own is unset or below 1.
  if (top < 1) top = window_top;
  const std::int64_t top_before = before ? AttributeOf(*before, attribute::kTopRow) : 0;
  if (top >= 1 && (moved || rows_anew || top != top_before)) {
    showing.top = static_cast<std::int32_t>(std::min<std::int64_t>(top, INT32_MAX));
  }
  return showing;
}

}  // namespace runtime
