/*
 * Keeps the latest error record of each thread under the object's own mutex, since other threads
 * may record into it.
 */
#include "classlib/ErrorStatusClass.h"

#include "runtime/thread/PerThread.h"

namespace classlib {

namespace {
runtime::PerThread<ErrorStatusClass> status_of_thread;
}  // namespace

ErrorStatusClass& ErrorStatusClass::ThisThread() { return status_of_thread.Get(); }

// All three fields change under one lock, so Last never returns a mix of two errors.
void ErrorStatusClass::Record(int code, std::string_view text, std::string_view procedure) {
  std::lock_guard lock(mutex_);
  last_.code = code;
  last_.text.assign(text);
  last_.procedure.assign(procedure);
}

void ErrorStatusClass::Clear() {
  std::lock_guard lock(mutex_);
  last_ = ErrorRecord{};
}

ErrorRecord ErrorStatusClass::Last() const {
  std::lock_guard lock(mutex_);
  return last_;
}

// Separate calls to Code and Last may see different errors.
int ErrorStatusClass::Code() const {
  std::lock_guard lock(mutex_);
  return last_.code;
}

}  // namespace classlib
