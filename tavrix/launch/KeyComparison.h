#pragma once
// The comparison of an entry's key or module with a key text: both lose their
// trailing blanks, both are taken in upper case, and the test is equality.
// Letter case and trailing blanks do not matter; a leading blank does, so
// " Adm070" never equals "Adm070". Pure; any thread.

#include <string_view>

namespace tavrix {

bool KeyEquals(std::string_view field, std::string_view key);

}  // namespace tavrix
