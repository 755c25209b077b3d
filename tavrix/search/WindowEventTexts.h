#pragma once
// Texts and key codes of the tree's window events, each written once.

#include "runtime/window/Keys.h"

namespace tavrix {

inline constexpr int kKeyAltF11 = runtime::key::kAlt | runtime::key::kF11;  // 0x47A
inline constexpr int kKeyAltF12 = runtime::key::kAlt | runtime::key::kF12;  // 0x47B

// The module's key, to the file service and in the security question's title.
inline constexpr const char* kModuleKey = "TAVRIX";
inline constexpr const char* kVersionInTitle = " VERSION ";
// Each "|" starts a new line.
inline constexpr const char* kSecurityQuestion =
    "Define Seguridad en TAVRIX| para el Procedimiento :| ? TavRIX:TreeApp";
// The security definition, as the access check names it.
inline constexpr const char* kSecurityProcedure = "KVB045";

}  // namespace tavrix
