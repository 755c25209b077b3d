#include "runtime/window/WindowChanges.h"

#include "runtime/window/Attributes.h"

namespace runtime {
namespace {

std::uint64_t Writes(const WindowSnapshot* window, int number) {
  if (window == nullptr) return 0;
  const auto found = window->attribute_writes.find(number);
  return found == window->attribute_writes.end() ? 0 : found->second;
}

// A request of the window's counts when it was written since the last
// snapshot (even with the value it already had), or when the window comes
// back on the screen with it.
bool Requested(const WindowSnapshot* before, const WindowSnapshot& now, int number, bool shown_now) {
  return shown_now || Writes(&now, number) != Writes(before, number);
}

}  // namespace

std::int64_t AttributeOf(const WindowSnapshot& window, int number) {
  const auto found = window.attributes.find(number);
  return found == window.attributes.end() ? 0 : found->second;
}

bool OnScreen(const WindowSnapshot& window) { return window.shown && !window.hidden; }

WindowChanges PlanWindow(const WindowSnapshot* before, const WindowSnapshot& now, bool on_screen) {
  WindowChanges changes;
  changes.font = !before || before->font != now.font;
  changes.title = !before || before->title != now.title;
  changes.icon = !before || before->icon != now.icon;
  changes.background = !before || before->background != now.background;
  changes.size = !before || before->width != now.width || before->height != now.height;
  changes.place = before && (before->x != now.x || before->y != now.y);
  changes.focus = (!before || before->focus_requests != now.focus_requests) && now.focus != 0;
  const bool visible = OnScreen(now);
  if (visible && !on_screen) changes.screen = WindowChanges::Screen::Show;
  if (!visible && on_screen) changes.screen = WindowChanges::Screen::Hide;
  if (!visible) return changes;
  // Where it stands among the others. A raise that the same event wrote and
  // took back to the ordinary place is carried by the activation that
  // follows it.
  namespace attribute = runtime::attribute;
  const bool shown_now = changes.screen == WindowChanges::Screen::Show;
  const bool raised = AttributeOf(now, attribute::kStacking) == attribute::kStackingRaise &&
                      AttributeOf(now, attribute::kStackingFlags) == attribute::kStackingRaiseFlags;
  changes.raise = raised && Requested(before, now, attribute::kStacking, shown_now);
  changes.activate =
      shown_now || (AttributeOf(now, attribute::kActivate) == 1 && Requested(before, now, attribute::kActivate, false));
  return changes;
}

bool ClientSize::FromWindow(const WindowChanges& changes, const WindowSnapshot& now) {
  if (!changes.font && (!changes.size || (now.width == width_ && now.height == height_))) return false;
  width_ = now.width;
  height_ = now.height;
  return true;
}

bool ClientSize::FromPerson(std::int32_t width, std::int32_t height) {
  if (width == width_ && height == height_) return false;
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace runtime
