#pragma once
// The module frame behind INIT and KILL. The first Init makes the given
// managers current, binds the calling thread's file managers of the shared
// data library to the current error manager and initialises every sibling in
// order with the arguments exactly as received; the first Kill ends them in
// the same order. Further calls do nothing, and once ended a frame is never
// initialised again.
//
// Both flags are atomic, so even simultaneous calls from several threads do
// the work once. A caller that loses the race returns at once, possibly before
// the winner has finished. Any thread may call.

#include <atomic>
#include <span>

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "tavrix/module/CurrentManagers.h"
#include "tavrix/services/Siblings.h"

namespace tavrix {

class ModuleFrame {
 public:
  // `siblings` and `managers` outlive the frame.
  ModuleFrame(std::span<const services::SiblingLibrary> siblings, CurrentManagers& managers)
      : siblings_(siblings), managers_(managers) {}
  ModuleFrame(const ModuleFrame&) = delete;
  ModuleFrame& operator=(const ModuleFrame&) = delete;

  void Init(classlib::ErrorClass* errors, classlib::INIClass* ini);
  void Kill();

  bool Initialised() const { return initialised_.load(); }
  bool Ended() const { return ended_.load(); }

 private:
  std::span<const services::SiblingLibrary> siblings_;
  CurrentManagers& managers_;
  std::atomic<bool> initialised_{false};  // set by the first Init, never cleared
  std::atomic<bool> ended_{false};        // set by the first Kill
};

}  // namespace tavrix
