#pragma once
// The sibling libraries whose start-up and shutdown the module drives, in the
// order it calls them: RQ40, KVB40, BERKO, WUPA, ZEPT9, PADRENO, NUX. GOSTU is
// started by the tree but neither initialised nor ended by this module.
// Immutable data, readable from any thread.

#include <span>
#include <string_view>

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"

namespace tavrix::services {

struct SiblingLibrary {
  std::string_view name;
  void (*init)(classlib::ErrorClass* errors, classlib::INIClass* ini);
  void (*kill)();
};

std::span<const SiblingLibrary> ManagedSiblings();

}  // namespace tavrix::services
