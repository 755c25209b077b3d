// The Qt display's tests need a QApplication on the main thread, which is
// also the runtime's thread 1, as in the suite. Without a platform named, they
// use the offscreen one.

#include <gtest/gtest.h>

#include <QApplication>

#include "runtime/thread/Thread.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  runtime::AdoptMainThread();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
