// Linked into every test program that does not ask for the desktop: a test
// that installs no display runs its windows unseen, as it always did, rather
// than on a desktop that the runtime would otherwise take for a program that
// installed none (and where a box would wait for a person's answer).

#include "runtime/display/Display.h"

namespace {

const bool kNoDesktop = [] {
  runtime::SetDisplay(nullptr);
  return true;
}();

}  // namespace
