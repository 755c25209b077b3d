#pragma once
// The report of a started procedure that ended by an exception (Thread.h).

#include <string_view>

#include "runtime/base/Export.h"
#include "runtime/thread/Thread.h"

namespace runtime::detail {

// On the ending thread: to the installed reporter, or one line on standard
// error when there is none.
TAVRT_API void ReportProcedureFailure(std::string_view procedure, ThreadNumber thread, std::string_view exception);

}  // namespace runtime::detail
