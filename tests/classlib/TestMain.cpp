// The class library's tests run windows on runtime threads, shown on one
// headless display that lives for the whole program.

#include <gtest/gtest.h>

#include <chrono>

#include "classlib/TestDisplay.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/thread/Thread.h"

namespace classlib::test {
namespace {
runtime::HeadlessDisplay* headless = nullptr;
}  // namespace

runtime::HeadlessDisplay& Display() { return *headless; }

}  // namespace classlib::test

int main(int argc, char** argv) {
  runtime::AdoptMainThread();
  ::testing::InitGoogleTest(&argc, argv);
  runtime::HeadlessDisplay display;
  classlib::test::headless = &display;
  runtime::SetDisplay(&display);
  const int result = RUN_ALL_TESTS();
  // Windows still open belong to a failed test; let them go before the display.
  const bool ended = runtime::WaitAllEnded(std::chrono::seconds(10));
  runtime::SetDisplay(nullptr);
  return ended ? result : 1;
}
