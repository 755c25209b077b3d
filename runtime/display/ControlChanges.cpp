/*
 * Works out what a display must update for a control, whether the control can be seen, and what a
 * check box's value means. PlanControl and ControlInSight only read the snapshots given to them;
 * CheckValues alone keeps state, so Take must see a snapshot before Ticked or Accepted can reflect
 * the values it names.
 */
#include "runtime/display/ControlChanges.h"

#include "runtime/text/Text.h"

namespace runtime {
namespace {

// A control lies on a control that lies on others: deeper than this is a
// loop in the description, and the control counts as on the window.
constexpr int kDeepest = 16;

}  // namespace

bool IsColour(Colour colour) { return colour >= 0 && colour <= 0xFFFFFF; }

ControlChanges PlanControl(const ControlSnapshot* before, const ControlSnapshot& now) {
  ControlChanges changes;
  if (before == nullptr) {
    changes.enabled = changes.hidden = changes.text = changes.value = true;
    changes.icon = changes.tip = changes.message = true;
    changes.font = now.font.has_value();
    changes.colours = IsColour(now.background) || IsColour(now.foreground);
    return changes;
  }
  changes.enabled = before->disabled != now.disabled;
  changes.hidden = before->hidden != now.hidden;
  changes.text = before->text != now.text;
  changes.value = before->value != now.value;
  changes.icon = before->icon != now.icon;
  changes.tip = before->tip != now.tip;
  changes.message = before->message != now.message;
  changes.font = before->font != now.font;
  changes.colours = before->background != now.background || before->foreground != now.foreground;
  return changes;
}

bool ControlInSight(const WindowSnapshot& window, int number,
                    const std::function<bool(int control)>& shows_what_lies_on) {
  for (int depth = 0;; ++depth) {
    const ControlSnapshot* control = window.Find(number);
    // A parent number that is not in the window also ends the climb as out of sight.
    if (control == nullptr || control->hidden) return false;
    // Tested after the hidden check, so a hidden control anywhere in a loop still counts as
    // hidden.
    if (control->parent == 0 || control->parent == number || depth > kDeepest) return true;
    if (!shows_what_lies_on(control->parent)) return false;
    number = control->parent;
  }
}

bool LiesUnderneath(ControlKind kind) {
  return kind == ControlKind::Sheet || kind == ControlKind::Group || kind == ControlKind::Tab;
}

void CheckValues::Take(const ControlSnapshot& now) {
  // Each value is kept separately: naming only "S" as the true value leaves the false one at "0".
  if (!now.true_value.empty()) true_value_ = now.true_value;
  if (!now.false_value.empty()) false_value_ = now.false_value;
}

// Both sides are clipped, so "1 " ticks a box whose true value is "1".
bool CheckValues::Ticked(const std::string& value) const { return Clip(value) == Clip(true_value_); }

}  // namespace runtime
