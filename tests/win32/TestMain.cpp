// The native display's tests run on the main thread, which is also the
// runtime's thread 1 and the display's GUI thread, as in the suite.

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include "runtime/thread/Thread.h"

int main(int argc, char** argv) {
  runtime::AdoptMainThread();
  // Accessibility objects are COM objects.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  CoUninitialize();
  return result;
}
