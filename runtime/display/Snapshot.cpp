/*
 * Looks up a window's controls by linear search, the first match winning. The returned pointer
 * points into the snapshot, so it lasts only as long as that.
 */
#include "runtime/display/Snapshot.h"

#include "runtime/text/NameMatch.h"

namespace runtime {

const ControlSnapshot* WindowSnapshot::Find(int number) const {
  for (const ControlSnapshot& control : controls) {
    if (control.number == number) return &control;
  }
  return nullptr;
}

const ControlSnapshot* WindowSnapshot::Find(std::string_view name) const {
  for (const ControlSnapshot& control : controls) {
    if (detail::SameName(control.name, name)) return &control;
  }
  return nullptr;
}

}  // namespace runtime
