/*
 * Supplies a control's size by kind where its description leaves width or height out, and resolves
 * its final place, letting an unplaced tab take that of its sheet.
 */
#include "runtime/window/DefaultSize.h"

namespace runtime {

Size DefaultSize(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return {50, 14};
    case ControlKind::Entry: return {60, 10};
    case ControlKind::Check: return {13, 10};
    case ControlKind::Prompt: return {40, 10};
    case ControlKind::List: return {100, 60};
    case ControlKind::DropList: return {100, 10};
    case ControlKind::Sheet: return {100, 60};
    case ControlKind::Tab: return {100, 60};
    case ControlKind::Group: return {100, 50};
  }
  return {0, 0};
}

ResolvedPlace ResolvePlace(const WindowDescription& window, const ControlDescription& control) {
  const Place& place = control.place;
  // x and y have no unset state, so 0, 0 counts as unplaced, while an explicit width of 0 counts
  // as placed.
  const bool placed = place.x != 0 || place.y != 0 || place.width || place.height;
  if (control.kind == ControlKind::Tab && !placed && control.parent != 0) {
    if (const ControlDescription* sheet = window.Find(control.parent);
        sheet != nullptr && sheet != &control && sheet->kind != ControlKind::Tab) {
      // The sheet is not a tab, so this recursion goes one level deep.
      return ResolvePlace(window, *sheet);
    }
  }
  const Size size = DefaultSize(control.kind);
  return {place.x, place.y, place.width.value_or(size.width), place.height.value_or(size.height)};
}

}  // namespace runtime
