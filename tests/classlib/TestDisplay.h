#pragma once
// The headless display that every window of the class library's tests is
// shown on, set up by TestMain.cpp.

#include "runtime/display/HeadlessDisplay.h"

namespace classlib::test {

runtime::HeadlessDisplay& Display();

}  // namespace classlib::test
