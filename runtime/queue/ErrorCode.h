#pragma once

// Error codes of the queue operations. They are returned, never thrown; None
// means the operation did what was asked.

namespace runtime {

enum class ErrorCode : int {
  None = 0,
  // No record at the position asked for, no record last read to write back or
  // delete, or no record with the key asked for.
  NoRecord = 30,
  // The queue has no layout, or the layout has no field with that number.
  NoField = 31,
};

}  // namespace runtime
