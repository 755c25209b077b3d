#pragma once
// Everything one security store holds, copied into another, whichever kind
// each is: a file into a server when a company moves its rights to the
// server that every workstation shares, a server back into a file, a file
// into another file.
//
// The source is read at once (Contents(), whose lists agree with each other)
// and written into the target in one transaction of the target, through the
// rules of every store (SecurityWriter), so either every row lands or none
// does: a row the target refuses, a statement that fails and the target lost
// half way each roll all of it back, and the target is left as it was. A
// target that already holds any row is refused, unless the copy may replace
// what it holds, which then goes in that same transaction. A target that may
// not be written here is refused with its own reason. Every error names the
// store it is about as Name() does (never a password). Any thread.

#include <cstddef>
#include <string>

#include "siblings/kvb40/Export.h"
#include "siblings/kvb40/SecurityStore.h"

namespace kvb40 {

// Whether a copy may replace what the target holds.
enum class Replacing { No, Yes };

// How many rows of each kind a store holds or a copy wrote.
struct KVB40_API SecurityCounts {
  std::size_t users = 0, grants = 0, read_rights = 0, controls = 0;
  bool operator==(const SecurityCounts&) const = default;
};
KVB40_API SecurityCounts CountsOf(const SecurityContents& contents);
// "2 users, 1 grant, 0 read rights and 3 control rights".
KVB40_API std::string CountsText(const SecurityCounts& counts);

struct KVB40_API StoreCopy {
  enum class End {
    Copied,       // every row landed
    TargetHolds,  // nothing was written: the target holds rows and the copy may not replace them
    Failed,       // nothing was written
  };
  End end = End::Failed;
  SecurityCounts copied;  // Copied: the rows written
  // TargetHolds: what the target holds ("NAME: already holds 2 users, ..."),
  // Failed: why nothing was written; each naming the store.
  std::string error;
};

// Copies every user, grant, read right and control right of `source` into
// `target` (see above). `source` and `target` may be one store: with
// Replacing::Yes it is written what it holds.
KVB40_API StoreCopy CopySecurityStore(SecurityStore& source, SecurityStore& target, Replacing replacing);

}  // namespace kvb40
