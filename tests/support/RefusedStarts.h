#pragma once
// For tests only: the test build of the platform library (libtavos in
// lib/testing/) refuses thread starts on request, as a system out of threads
// would. A test program that links it loads it in place of the product's, and
// every Start() of the process goes through it. No product library has this.

#include "runtime/platform/PlatformExport.h"

namespace runtime::testing {

// The next `count` native thread starts of the process fail; 0 lets every
// start through again. Any thread.
TAVOS_EXPORT void RefuseNextStarts(int count);

}  // namespace runtime::testing
