#pragma once
// What the benchmarks that run the module set up, through the suite's own
// host kit (apps/host): the user and application in the shared data, every
// key granted by the system services, TreeApp started as the suite starts it,
// and the headless display as the process's screen.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "apps/host/Host.h"
#include "runtime/display/Driver.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/thread/Thread.h"

namespace bench {

// The stack the suite asks for a tree window.
inline constexpr std::size_t kTreeStack = hostkit::kTreeStack;

// The user ANA of group ADM in application TAVRIX, with every right.
void GrantEverything();
// Starts TreeApp on a new runtime thread, as the suite does.
runtime::ThreadNumber StartTree();
// Asks each window to close, as a person closing it does.
void CloseWindows(const std::vector<std::uint64_t>& windows);

// The headless display, installed for the life of the object.
class HeadlessScreen {
 public:
  HeadlessScreen();
  ~HeadlessScreen();
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  runtime::Driver& Driver() { return driver_; }
  // Asks the tree window of `thread` to close, as a person closing it does;
  // false when it has no window.
  bool CloseTree(runtime::ThreadNumber thread);
  std::vector<std::uint64_t> OpenWindows() const;

 private:
  runtime::HeadlessDisplay display_;
  runtime::Driver driver_{display_};
};

}  // namespace bench
