#pragma once
// An error manager: names the procedure in hand and reports errors.
//
// Init binds it to an error status object (ErrorStatusClass), into which every
// reported error is recorded; before Init and after Kill errors go to the
// calling thread's own status object. Throw also shows the error in a message
// box over the calling thread's current window, when it has one, and returns
// once the box is answered.
//
// One error manager may serve several threads at once (a module's manager
// serves every window of the module): every operation may be called from any
// thread. A bound status object must outlive the binding.

#include <memory>
#include <string>
#include <string_view>

#include "classlib/Export.h"
#include "classlib/Level.h"

namespace classlib {

class ErrorStatusClass;

class TAVCL_API ErrorClass {
 public:
  ErrorClass();
  ~ErrorClass();
  ErrorClass(const ErrorClass&) = delete;
  ErrorClass& operator=(const ErrorClass&) = delete;

  void Init(ErrorStatusClass& status);
  // Drops the status binding and the procedure name.
  void Kill();
  // The status object errors are recorded into: the bound one, else nullptr.
  ErrorStatusClass* Status() const;

  // The procedure the following errors belong to; no argument clears it.
  void SetProcedureName(std::string_view name = {});
  std::string ProcedureName() const;

  // Reports error `code` with `text`: records it with the procedure name, then
  // shows it (title: the procedure name, else "Error") over the current window
  // of the calling thread if there is one. Returns Level::Notify, so that a
  // caller can hand it on to skip the rest of its handling of the event.
  Level Throw(int code, std::string_view text);

 private:
  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace classlib
