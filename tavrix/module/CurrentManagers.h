#pragma once
// The error and INI managers the module uses now: its own, or those the suite
// handed to INIT. Tree windows on any thread read them while INIT may set
// them on another, so both are atomic pointers. Constant-initialised, so they
// exist before any object of the library is built.

#include <atomic>

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"

namespace tavrix {

class CurrentManagers {
 public:
  constexpr CurrentManagers() = default;
  CurrentManagers(const CurrentManagers&) = delete;
  CurrentManagers& operator=(const CurrentManagers&) = delete;

  classlib::ErrorClass* Errors() const { return errors_.load(); }
  classlib::INIClass* Ini() const { return ini_.load(); }
  void SetErrors(classlib::ErrorClass* errors) { errors_.store(errors); }
  // Leaves a manager that is already current in place.
  void SetErrorsIfUnset(classlib::ErrorClass* errors) {
    classlib::ErrorClass* none = nullptr;
    errors_.compare_exchange_strong(none, errors);
  }
  void SetIni(classlib::INIClass* ini) { ini_.store(ini); }

 private:
  std::atomic<classlib::ErrorClass*> errors_{nullptr};
  std::atomic<classlib::INIClass*> ini_{nullptr};
};

}  // namespace tavrix
