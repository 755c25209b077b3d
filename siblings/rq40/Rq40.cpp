/*
 * INIT lends the suite's error manager to every thread and KILL withdraws it, each after its trace
 * call.
 */
#include "siblings/rq40/Rq40.h"

#include "siblings/kit/CallTrace.h"
#include "siblings/rq40/SuiteErrors.h"

namespace rq40 {

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) {
  siblingkit::TraceInit("RQ40", errors, ini);
  SetSuiteErrors(errors);
}

void KILL() {
  siblingkit::TraceKill("RQ40");
  SetSuiteErrors(nullptr);
}

}  // namespace rq40
