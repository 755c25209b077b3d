#pragma once
// The rows a list shows of its queue: one row per record, in the queue's
// order, read through the queue's layout and the list's format. The first
// column gives the row's text (through the column's picture), its colours,
// icon and tree level; every field of the record rides along by name, read
// from a copy of the record when a reader asks for it (RowFields).
//
// In a tree list a row is shown unless a folded (negative-level) entry above
// it holds it: an entry's children are the entries after it that are deeper,
// up to the next entry of equal or smaller depth.
//
// Call on the queue's owner thread; the rows are immutable values afterwards,
// safe to read on any thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/description/ListFormat.h"
#include "runtime/display/Snapshot.h"
#include "runtime/queue/QueueBase.h"
#include "runtime/window/QueueCopy.h"

namespace runtime {

// The rows of one list, kept from one snapshot of its window to the next so
// that a publish pays only for what changed.
class TAVRT_API ListRows {
 public:
  // The rows of the queue that `copy` copies (none when it is null) through
  // `format`, which must stay the same for the life of this object. While
  // the queue is the one of the last call and its Version() has not moved,
  // the very rows of that call. Otherwise new rows; a row whose record bytes
  // are as they were at the same position last time takes its text,
  // colours, icon and level from the last rows instead of reading them
  // again, and when no record changed at all the last rows come back whole.
  std::shared_ptr<const std::vector<RowSnapshot>> Of(QueueCopy* copy, const ListFormat& format);

 private:
  const QueueBase* queue_ = nullptr;
  std::uint64_t version_ = 0;
  std::shared_ptr<const std::vector<RowSnapshot>> rows_;
  std::shared_ptr<const RowFields::Records> records_;  // the copy rows_ were built from; may be null
};

// The rows of `queue` through `format`, built from nothing.
TAVRT_API std::vector<RowSnapshot> BuildRows(const QueueBase& queue, const ListFormat& format);

// Sets `shown` and `has_children` of rows whose `level` is set.
TAVRT_API void MarkTree(std::vector<RowSnapshot>& rows);

}  // namespace runtime
