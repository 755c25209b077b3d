#pragma once
// Test help for the Qt display: the display installed for one test, a
// runtime window on a thread of its own (tests/runtime/WindowHost.h) with a
// spy of the events its loop hands out, and waits with deadlines: Settle()
// waits until every runtime thread is idle and shows what they sent, and
// WaitUntil() processes the GUI's events until a condition holds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "KnownTreeWindow.h"
#include "display/qt/QtDisplay.h"
#include "display/qt/WindowView.h"
#include "runtime/WindowHost.h"
#include "runtime/display/Display.h"
#include "runtime/thread/Thread.h"

namespace qttest {

using runtime::testing_support::WindowHost;
inline constexpr std::chrono::milliseconds kDeadline = std::chrono::seconds(10);

// Processes the GUI's events until `done()` holds; false when the deadline passes.
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds deadline = kDeadline) {
  const QDeadlineTimer timer(deadline.count());
  while (!done()) {
    if (timer.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

// Types `text` into `widget` key by key as a keyboard would, any character
// included (QTest::keyClicks knows only ASCII).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    const ushort code = character.unicode();
    const Qt::Key key =
        code < 0x80 && character.isLetterOrNumber() ? Qt::Key(character.toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(character), Qt::NoModifier);
  }
}

// Makes `window` the active window, as a click on it would; shortcuts and
// mnemonics answer only there.
inline bool Activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitForWindowActive(window);
}

// The spy's lines without the key code that "accepted" lines carry.
inline std::vector<std::string> WithoutKeys(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    if (line.rfind("accepted ", 0) == 0) line = line.substr(0, line.find(" key "));
  }
  return lines;
}

class QtDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::SetDisplay(&display_); }

  void TearDown() override {
    host_.reset();
    Settle();
    runtime::SetDisplay(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Opens the module's tree window, in the known face, over vars_ with
  // `react` run on its thread after each event, and returns its view once
  // shown.
  qtdisplay::WindowView& Open(WindowHost::OnEvent react = {}) {
    host_ = std::make_unique<WindowHost>(TreeWindowInTheKnownFace(), vars_.Bindings(), std::move(react));
    EXPECT_TRUE(host_->Opened());
    Settle();
    qtdisplay::WindowView* view = display_.View(host_->Id());
    if (!view) {
      ADD_FAILURE() << "the window has no view";
      std::abort();
    }
    return *view;
  }

  // Waits until the windows' threads have acted on everything sent to them,
  // then shows the snapshots they published.
  void Settle() {
    EXPECT_TRUE(runtime::WaitIdle(kDeadline)) << "a runtime thread stayed busy";
    display_.Flush();
  }

  // The events the window's loop handed out since it opened.
  std::vector<std::string> Events() const { return WithoutKeys(host_->Seen()); }

  template <class W>
  W* Find(qtdisplay::WindowView& view, int control) {
    return qobject_cast<W*>(view.ControlWidget(control));
  }

  qtdisplay::QtDisplay display_;
  TreeVariables vars_;  // the window's thread's once the window is open
  std::unique_ptr<WindowHost> host_;
};

// Tests whose pixels come from the known face's metrics.
class KnownFaceTest : public QtDisplayTest {
 protected:
  void SetUp() override {
    QtDisplayTest::SetUp();
    ASSERT_TRUE(DrawsTheKnownFaceAsMeasured());
  }
};

}  // namespace qttest
