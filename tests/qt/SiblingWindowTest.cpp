// A sibling procedure's small window on the desktop, the policies tree's: its
// Ocultar button hides it and event 0x400 brings it back, where the person
// left it; Escape closes it.

#include <gtest/gtest.h>

#include <QtGui/private/qwindow_p.h>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <QPushButton>

#include "QtTestSupport.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "siblings/gostu/Gostu.h"

namespace qttest {
namespace {

class SiblingWindow : public QtDisplayTest {
 protected:
  void TearDown() override {
    if (thread_ != runtime::kNoThread) {
      runtime::Post(runtime::event::kCloseWindow, 0, thread_);
      EXPECT_TRUE(runtime::WaitEnded(thread_, kDeadline));
    }
    QtDisplayTest::TearDown();
  }
  qtdisplay::WindowView& Start() {
    thread_ = runtime::Start(gostu::kTreeApp, 64 * 1024);
    Settle();
    if (display_.Views().empty()) {
      ADD_FAILURE() << "the small window is not on the screen";
      std::abort();
    }
    return *display_.Views().back();
  }
  runtime::ThreadNumber thread_ = runtime::kNoThread;
};

TEST_F(SiblingWindow, HiddenAndShownAgainItComesBackWhereItWas) {
  qtdisplay::WindowView& view = Start();
  ASSERT_TRUE(view.isVisible());
  // The person drags it elsewhere: the window system tells the window.
  QWindow* window = view.windowHandle();
  QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
      window, QRect(window->position() + QPoint(240, 160), window->size()));
  const QPoint place = view.pos();
  ASSERT_NE(place, QPoint(0, 0));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    QTest::mouseClick(qobject_cast<QPushButton*>(view.ControlWidget(2)), Qt::LeftButton);  // &Ocultar
    Settle();
    ASSERT_FALSE(view.isVisible());
    runtime::Post(gostu::kComeForward, 0, thread_);
    Settle();
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.pos(), place);
    // And the window system is told so: a window it was not told the place
    // of is placed anew on the desktop, as a new window is.
    EXPECT_FALSE(qt_window_private(view.windowHandle())->positionAutomatic);
  }
}

TEST_F(SiblingWindow, EscapeClosesIt) {
  qtdisplay::WindowView& view = Start();
  ASSERT_TRUE(Activate(&view));
  QTest::keyClick(view.ControlWidget(2), Qt::Key_Escape);
  ASSERT_TRUE(runtime::WaitEnded(thread_, kDeadline)) << "the window is still open";
  thread_ = runtime::kNoThread;
  Settle();
  EXPECT_TRUE(display_.Views().empty());
}

}  // namespace
}  // namespace qttest
