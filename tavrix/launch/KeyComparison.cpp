/*
 * Menu keys are stored in upper case, so "ADM070  " must match "Adm070".
 */
#include "tavrix/launch/KeyComparison.h"

#include "runtime/text/Text.h"

namespace tavrix {

bool KeyEquals(std::string_view field, std::string_view key) {
  return runtime::Upper(runtime::Clip(field)) == runtime::Upper(runtime::Clip(key));
}

}  // namespace tavrix
