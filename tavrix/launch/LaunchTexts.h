#pragma once
// Texts and numbers that the launcher, the help commands and the command
// handling pass or compare, each written once.

#include <cstddef>

namespace tavrix {

// The policies tree's keys; "GoSTU:TreeAPP34" is an older name of the same.
inline constexpr const char* kPolicyTreeKey = "GoSTU:TreeAPP";
inline constexpr const char* kPolicyTreeKey34 = "GoSTU:TreeAPP34";

// Help procedures, and the names of this module's tree they are given.
inline constexpr const char* kHelpIndexKey = "Nux:BrwTHY";
inline constexpr const char* kHelpTreeKey = "Nux:TreeAyuda";
inline constexpr const char* kHelpGenerateKey = "Nux:GenAyuda";
inline constexpr const char* kHelpModuleNames = "Tvrix:TreeApp,Tvrix";
inline constexpr const char* kHelpTreeName = "Tvrix:TreeApp";
inline constexpr const char* kHelpGenerateTitle = "Administracion del Sistema";

// The stack most started procedures ask for.
inline constexpr std::size_t kProcedureStack = 25000;

// Event that asks a running procedure to come forward.
inline constexpr int kComeForwardEvent = 0x400;

}  // namespace tavrix
