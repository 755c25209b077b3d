#pragma once
// GLO:QVARIA, the registry of running procedures: one queue with one record
// buffer, shared by every thread and module of the suite. Its record layout is
// a contract between the modules. The queue, buffer included, is reachable
// only through a Lock, which a caller holds around a whole look-up (sort, set
// the key, get, read HILO) or insertion (fill, add, sort), so that no other
// thread uses the registry in between.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "runtime/queue/Queue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/text/String.h"
#include "siblings/rq40/Export.h"

namespace rq40 {

struct RQ40_API QVARIARecord {
  runtime::CString<256> NOMBRE;
  runtime::CString<61> PROCEDIMIENTO;
  std::int32_t HILO = 0;
  double VALOR = 0.0;
};
static_assert(offsetof(QVARIARecord, NOMBRE) == 0);
static_assert(offsetof(QVARIARecord, PROCEDIMIENTO) == 256);
// The numbers sit on their natural alignment, so every module can read them
// in place.
static_assert(offsetof(QVARIARecord, HILO) == 320);
static_assert(offsetof(QVARIARecord, VALOR) == 328);
static_assert(sizeof(QVARIARecord) == 336);

// NOMBRE, PROCEDIMIENTO, HILO, VALOR: fields 1 to 4, for sorting and keyed
// look-up by field number and for readers that know the queue only by it.
RQ40_API const runtime::RecordLayout& QVARIALayout();

using QVARIAQueue = runtime::Queue<QVARIARecord>;

class RQ40_API Registry {
 public:
  class RQ40_API Lock {
   public:
    QVARIAQueue& operator*() const { return *queue_; }
    QVARIAQueue* operator->() const { return queue_; }

   private:
    friend class Registry;
    Lock(std::recursive_mutex& mutex, QVARIAQueue& queue) : lock_(mutex), queue_(&queue) {}
    std::unique_lock<std::recursive_mutex> lock_;
    QVARIAQueue* queue_;
  };

  Registry();
  Lock Acquire() { return Lock(mutex_, queue_); }
  // A copy of every record, for readers such as the console.
  std::vector<QVARIARecord> Records();

 private:
  std::recursive_mutex mutex_;
  QVARIAQueue queue_;  // guarded by mutex_
};

}  // namespace rq40
