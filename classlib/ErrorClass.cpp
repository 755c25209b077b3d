/*
 * Keeps a status binding and a procedure name behind one mutex, so that threads can share a
 * manager. Throw works from a copy of both taken at one moment, so a concurrent Init, Kill or
 * SetProcedureName changes only later errors.
 */
#include "classlib/ErrorClass.h"

#include <mutex>

#include "classlib/ErrorStatusClass.h"
#include "runtime/window/Window.h"

namespace classlib {

namespace {
constexpr std::string_view kDefaultTitle = "Error";
}  // namespace

struct ErrorClass::Private {
  mutable std::mutex mutex;
  ErrorStatusClass* status = nullptr;  // guarded by mutex
  std::string procedure;               // guarded by mutex
};

ErrorClass::ErrorClass() : private_(std::make_unique<Private>()) {}
// Defined here because unique_ptr needs the complete Private to delete it.
ErrorClass::~ErrorClass() = default;

void ErrorClass::Init(ErrorStatusClass& status) {
  std::lock_guard lock(private_->mutex);
  private_->status = &status;
}

void ErrorClass::Kill() {
  std::lock_guard lock(private_->mutex);
  private_->status = nullptr;
  private_->procedure.clear();
}

ErrorStatusClass* ErrorClass::Status() const {
  std::lock_guard lock(private_->mutex);
  return private_->status;
}

void ErrorClass::SetProcedureName(std::string_view name) {
  std::lock_guard lock(private_->mutex);
  private_->procedure.assign(name);
}

std::string ErrorClass::ProcedureName() const {
  std::lock_guard lock(private_->mutex);
  return private_->procedure;
}

Level ErrorClass::Throw(int code, std::string_view text) {
  ErrorStatusClass* status = nullptr;
  std::string procedure;
  {
    // The lock covers the copying of the pointer, not the use of the object: Kill does not wait
    // for a Throw in progress, so the status object must live until that Throw is done with it.
    std::lock_guard lock(private_->mutex);
    status = private_->status;
    procedure = private_->procedure;
  }
  if (status == nullptr) status = &ErrorStatusClass::ThisThread();
  // Recorded before the box opens, so the error can already be read while the box waits.
  status->Record(code, text, procedure);
  // No lock is held while the box waits for its answer: other threads go on
  // using this manager meanwhile.
  if (runtime::Window* window = runtime::Window::Current()) {
    window->Message(text, procedure.empty() ? kDefaultTitle : std::string_view(procedure),
                    runtime::MessageIcon::Exclamation, unsigned(runtime::Button::Ok), runtime::Button::Ok);
  }
  return Level::Notify;
}

}  // namespace classlib
