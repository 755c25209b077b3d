#pragma once
// The last error reported on a thread. There is one per thread, reached with
// ThisThread(): built when the thread starts and destroyed when it ends.
//
// An error manager (ErrorClass) that was initialised on one thread may be used
// from others and then records into this thread's object from there, so every
// operation may be called from any thread; the object must outlive that use.

#include <mutex>
#include <string>
#include <string_view>

#include "classlib/Export.h"

namespace classlib {

struct TAVCL_API ErrorRecord {
  int code = 0;  // 0: no error recorded
  std::string text;
  std::string procedure;  // the error manager's procedure name at the time
};

class TAVCL_API ErrorStatusClass {
 public:
  ErrorStatusClass() = default;
  ErrorStatusClass(const ErrorStatusClass&) = delete;
  ErrorStatusClass& operator=(const ErrorStatusClass&) = delete;

  // The calling thread's status object.
  static ErrorStatusClass& ThisThread();

  void Record(int code, std::string_view text, std::string_view procedure);
  void Clear();
  ErrorRecord Last() const;
  int Code() const;

 private:
  mutable std::mutex mutex_;
  ErrorRecord last_;  // guarded by mutex_
};

}  // namespace classlib
