#pragma once
// What a desktop display changes of a control when the window's new
// snapshot comes, and whether a control is in sight, the same on every
// desktop. Only what differs from the control's snapshot shown before: a
// screen reader hears every new name and tip, and the window sends a
// snapshot after every event. The first time, everything the control has,
// but a font or colours of its own only when it sets them (a new control
// already has the window's). Pure; any thread.

#include <functional>
#include <string>

#include "runtime/base/Export.h"
#include "runtime/display/Snapshot.h"

namespace runtime {

struct ControlChanges {
  bool enabled = false;  // Disable
  bool hidden = false;   // Hide (whether it is in sight is ControlInSight's)
  bool text = false;
  bool value = false;  // the screen value
  bool icon = false;
  bool tip = false;
  bool message = false;  // the status bar's while it has the focus
  bool font = false;     // its own, or the window's again
  bool colours = false;  // its own background and foreground, or the window's again
};

// `before`: the control's snapshot shown last, nullptr for the first.
TAVRT_API ControlChanges PlanControl(const ControlSnapshot* before, const ControlSnapshot& now);

// Whether a colour is one (00BBGGRR); kNoColour and anything beyond 24 bits
// leave the control's own.
TAVRT_API bool IsColour(Colour colour);

// Whether control `number` of `window` is in sight: not hidden, nor anything
// it lies on, and each tab it lies on is the current one of its sheet.
// `shows_what_lies_on(control)` answers for a control that the desktop shows
// what lies on it: false for a tab that is not current.
TAVRT_API bool ControlInSight(const WindowSnapshot& window, int number,
                              const std::function<bool(int control)>& shows_what_lies_on);

// Whether a control of `kind` lies under the controls that stand on it,
// whichever comes first in the description: a sheet, a group frame, and a
// tab outside a sheet, which stands as a group frame.
TAVRT_API bool LiesUnderneath(ControlKind kind);

// A check box's two screen values: the one that ticks it and the one that
// clears it, "1" and "0" until the control names its own; a snapshot that
// names none keeps the last ones. One per check box's view.
class TAVRT_API CheckValues {
 public:
  void Take(const ControlSnapshot& now);
  // Whether `value` ticks the box: its true value, without trailing blanks.
  bool Ticked(const std::string& value) const;
  // What the box accepts with when the person ticks or clears it.
  const std::string& Accepted(bool ticked) const { return ticked ? true_value_ : false_value_; }

 private:
  std::string true_value_ = "1";
  std::string false_value_ = "0";
};

}  // namespace runtime
