#pragma once
// What a desktop display changes of a window's own look and place when the
// window's new snapshot comes, the same on every desktop: only what differs
// from the snapshot shown before (everything the first time), so that a
// window that sends a snapshot after every event costs nothing when little
// changed, and a screen reader hears only what is new. Pure; any thread.

#include <cstdint>

#include "runtime/base/Export.h"
#include "runtime/display/Snapshot.h"

namespace runtime {

struct WindowChanges {
  bool font = false;  // new dialog units, and the controls without a font of their own follow
  bool title = false;
  bool icon = false;
  bool background = false;
  bool size = false;   // the window asked for a new client size (ClientSize decides whether to apply it)
  bool place = false;  // move the window to its place; never the first time, where the desktop places it
  // Move the keyboard focus to the control `focus` names: the window asked
  // again, even for the control its focus already names, as the person may
  // have moved it away since. A change that only follows the person's own
  // doings moves nothing.
  bool focus = false;
  enum class Screen { Keep, Show, Hide };
  Screen screen = Screen::Keep;  // Show: it comes on the screen (again)
  bool raise = false;            // above every other window
  bool activate = false;         // the active window: in front, with the keyboard focus
};

// A runtime attribute that was set on the window, 0 when none was.
TAVRT_API std::int64_t AttributeOf(const WindowSnapshot& window, int number);

// Whether the window is to be on the screen: shown and not hidden.
TAVRT_API bool OnScreen(const WindowSnapshot& window);

// `before`: the snapshot shown last, nullptr for the first. `on_screen`:
// whether the desktop shows the window now.
TAVRT_API WindowChanges PlanWindow(const WindowSnapshot* before, const WindowSnapshot& now, bool on_screen);

// The client size last asked for, in dialog units: by the window (its
// snapshot) or by the person (a resize), so that the echo of either is not
// applied again. One per window view.
class TAVRT_API ClientSize {
 public:
  // Whether the client area is to be made `now`'s size: the first
  // snapshot, a new font (the same units are other pixels), or a size that
  // is new and not the person's own coming back.
  bool FromWindow(const WindowChanges& changes, const WindowSnapshot& now);
  // The person made the client area this size: whether the window's thread
  // is to hear of it (not when the window asked for just that).
  bool FromPerson(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

}  // namespace runtime
