#pragma once
// The help index of a menu: built from the entries of a menu queue read
// through NUX's own record declaration (format in Nux.h). Pure: reads the
// stored records only, leaving the queue, its buffer and its pointer as they
// are. Any thread that may read the queue.

#include <string>
#include <string_view>

#include "runtime/queue/QueueBase.h"
#include "siblings/nux/Export.h"

namespace nux {

NUX_API std::string BuildHelpIndex(std::string_view title, const runtime::QueueBase& menu);

}  // namespace nux
