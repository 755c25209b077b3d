#include "siblings/rq40/SuiteErrors.h"

#include <atomic>

namespace rq40 {
namespace {

// The suite keeps it alive from INIT to KILL.
std::atomic<classlib::ErrorClass*> suite_errors{nullptr};

}  // namespace

void SetSuiteErrors(classlib::ErrorClass* errors) { suite_errors.store(errors); }
classlib::ErrorClass* SuiteErrors() { return suite_errors.load(); }

}  // namespace rq40
