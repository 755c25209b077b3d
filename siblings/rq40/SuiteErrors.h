#pragma once
// The suite's error manager as RQ40's INIT handed it over, until KILL: the
// file managers that a thread builds meanwhile (on its first use of them)
// report through it. Any thread.

#include "classlib/ErrorClass.h"
#include "siblings/rq40/Export.h"

namespace rq40 {

RQ40_API void SetSuiteErrors(classlib::ErrorClass* errors);  // not owned; nullptr: none
RQ40_API classlib::ErrorClass* SuiteErrors();

}  // namespace rq40
