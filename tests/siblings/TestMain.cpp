// The sibling tests run with the headless display, as the suite's scripts do:
// every window a procedure opens is seen and driven through it.

#include <gtest/gtest.h>

#include <chrono>

#include "SiblingTest.h"
#include "runtime/display/Display.h"
#include "runtime/thread/Thread.h"

namespace siblingtest {
namespace {
runtime::HeadlessDisplay* display = nullptr;
}  // namespace

runtime::HeadlessDisplay& Display() { return *display; }

}  // namespace siblingtest

int main(int argc, char** argv) {
  runtime::AdoptMainThread();
  runtime::HeadlessDisplay display;
  siblingtest::display = &display;
  runtime::SetDisplay(&display);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Windows of a failed test may still be open: the display has to outlive them.
  const bool ended = runtime::WaitAllEnded(std::chrono::seconds(10));
  if (ended) runtime::SetDisplay(nullptr);
  return result != 0 ? result : (ended ? 0 : 1);
}
