#pragma once
// Virtual keys as the runtime's key codes (runtime/window/Keys.h): the
// runtime numbers its keys as the virtual keys are numbered, letters and
// digits by their upper-case ASCII code, with Shift, Ctrl and Alt above the
// key's byte. nullopt for a key the runtime has no number for (the modifiers
// themselves among them). Pure; any thread.

#include <optional>

namespace win32display {

enum class Modifiers : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };
constexpr Modifiers operator|(Modifiers a, Modifiers b) { return Modifiers(unsigned(a) | unsigned(b)); }
constexpr bool Has(Modifiers set, Modifiers one) { return (unsigned(set) & unsigned(one)) != 0; }

std::optional<int> RuntimeKeyCode(unsigned virtual_key, Modifiers modifiers);

// The modifiers held now, as the calling thread's keyboard state has them.
Modifiers HeldModifiers();

}  // namespace win32display
