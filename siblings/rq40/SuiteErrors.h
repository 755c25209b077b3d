#pragma once
// The suite's error manager as RQ40's INIT handed it over, until KILL: the
// file managers that a thread builds meanwhile (on its first use of them)
// report through it. Any thread.

#include "classlib/ErrorClass.h"

namespace rq40 {

void SetSuiteErrors(classlib::ErrorClass* errors);  // not owned; nullptr: none
classlib::ErrorClass* SuiteErrors();

}  // namespace rq40
