/*
 * Finds a control by number or name with a linear scan; the first match wins, and the returned
 * pointer aims into the description's own vector.
 */
#include "runtime/description/WindowDescription.h"

#include "runtime/text/NameMatch.h"

namespace runtime {

const ControlDescription* WindowDescription::Find(int number) const {
  for (const ControlDescription& control : controls) {
    if (control.number == number) return &control;
  }
  return nullptr;
}

const ControlDescription* WindowDescription::Find(std::string_view name) const {
  for (const ControlDescription& control : controls) {
    if (detail::SameName(control.name, name)) return &control;
  }
  return nullptr;
}

}  // namespace runtime
