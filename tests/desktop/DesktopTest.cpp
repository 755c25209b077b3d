// The module in a program that installs no display, as the suite's main
// program uses it: the runtime takes the desktop itself at the first window.
// Each test runs in a process of its own (the choice is made once per
// process), on Qt's offscreen platform: the windows exist as a person's
// would, nobody needs to see them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "runtime/display/Display.h"
#include "runtime/thread/Input.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Keys.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Exports.h"
#include "tavrix/module/Interface.h"
#include "tavrix/treewindow/Controls.h"

namespace {

constexpr std::chrono::seconds kDeadline(30);

// Runs `done` until it holds, letting `application` (when there is one) take
// its events meanwhile; false at the deadline.
template <class Done>
bool WaitUntil(Done done, QCoreApplication* application = nullptr) {
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    if (application != nullptr) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return true;
}

// TreeApp on a thread of the program's own, as the suite's main program
// calls it; what it left in GLOBALRESPONSE, read on that thread.
class TreeCall {
 public:
  TreeCall()
      : thread_([this] {
          TreeApp();
          response_ = rq40::GLOBALRESPONSE;
          returned_ = true;
        }) {}
  ~TreeCall() {
    if (thread_.joinable()) thread_.join();
  }
  bool Returned() const { return returned_; }
  std::uint8_t Response() {
    thread_.join();
    return response_;
  }

 private:
  std::atomic<bool> returned_{false};
  std::uint8_t response_ = 0;
  std::thread thread_;
};

// The windows of the runtime open now whose thread is not one of `known`.
std::vector<runtime::OpenWindow> WindowsBesides(const std::vector<runtime::ThreadNumber>& known) {
  std::vector<runtime::OpenWindow> found;
  for (const runtime::OpenWindow& window : runtime::OpenWindows()) {
    if (std::find(known.begin(), known.end(), window.thread) == known.end()) found.push_back(window);
  }
  return found;
}

std::vector<QWidget*> ShownTopLevel(const QString& title) {
  std::vector<QWidget*> shown;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle() == title) shown.push_back(widget);
  }
  return shown;
}

// The tree calls a test makes, and their end: KILL (which the test may have
// called already) closes what a failed test left open, before the calls are
// waited for.
class Desktop : public ::testing::Test {
 protected:
  void TearDown() override {
    KILL();
    calls_.clear();
    // The procedures' threads are gone from the system too before the
    // process ends: what Qt keeps for a thread that touched it goes as the
    // thread goes.
    EXPECT_TRUE(runtime::WaitAllEnded(kDeadline));
  }
  TreeCall& Call() { return *calls_.emplace_back(std::make_unique<TreeCall>()); }

  std::vector<std::unique_ptr<TreeCall>> calls_;
};

using DesktopOfItsOwn = Desktop;
using DesktopInTheProgramsApplication = Desktop;

TEST_F(DesktopOfItsOwn, WithoutADisplayEachTreeAppSaysWhyAndReturnsRefused) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  INIT(nullptr, nullptr);
  testing::internal::CaptureStderr();
  std::uint8_t responses[2] = {};
  for (std::uint8_t& response : responses) response = Call().Response();
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string line =
      "tavrix: no window can be shown: no graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
  EXPECT_EQ(said, line + line) << "one line for each refused tree";
  EXPECT_EQ(responses[0], 3) << "refused as a window that must not open";
  EXPECT_EQ(responses[1], 3);
  EXPECT_TRUE(runtime::OpenWindows().empty());
}

TEST_F(DesktopOfItsOwn, TwoTreesOnAGuiThreadOfTheirOwnEndWithKill) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // This thread is thread 1, which hears of each tree that opened.
  runtime::Listen();
  INIT(nullptr, nullptr);
  TreeCall& first = Call();
  TreeCall& second = Call();
  // The first window shown takes the desktop: an application of its own,
  // on a thread of its own, since the program made none and runs none.
  int opened = 0;
  ASSERT_TRUE(WaitUntil([&] {
    while (const std::optional<runtime::Message> message = runtime::TryMessage()) {
      const auto* notice = std::get_if<runtime::NotifyMessage>(&*message);
      if (notice != nullptr && notice->code == tavrix::kTreeOpenedNotification) ++opened;
    }
    return opened == 2;
  })) << "both trees were shown and told thread 1";
  EXPECT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_FALSE(first.Returned());

  // The program ends: KILL closes both trees, and the GUI thread ends with
  // its application.
  KILL();
  EXPECT_EQ(first.Response(), 2) << "closed, as by the close box";
  EXPECT_EQ(second.Response(), 2);
  EXPECT_TRUE(runtime::OpenWindows().empty());
  EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the desktop's application has gone";
  // A window shown after the end is refused, not left waiting for good.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Call().Response(), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tavrix: no window can be shown: the desktop has ended\n");
}

// A program that runs a Qt application of its own gets the trees inside it:
// their windows, their boxes and the procedures they start are widgets of
// that application, on its thread.
TEST_F(DesktopInTheProgramsApplication, TheTreeItsBoxAndItsProcedureAreTheApplicationsWidgets) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "program";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  INIT(nullptr, nullptr);
  TreeCall& call = Call();
  ASSERT_TRUE(WaitUntil([] { return ShownTopLevel(QStringLiteral("Administracion")).size() == 1; }, &application));
  EXPECT_EQ(QCoreApplication::instance(), &application) << "no second application";
  const std::vector<runtime::OpenWindow> trees = runtime::OpenWindows();
  ASSERT_EQ(trees.size(), 1u);
  const runtime::OpenWindow tree = trees[0];

  // "Definidos por Usuario" starts its procedure, whose window shows too.
  runtime::Input press;
  press.kind = runtime::InputKind::Accept;
  press.control = tavrix::BUTTON1;
  runtime::PostInput(tree.window, press);
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<runtime::OpenWindow> others = WindowsBesides({tree.thread});
        return others.size() == 1 && QApplication::topLevelWidgets().size() >= 2 &&
               ShownTopLevel(QStringLiteral("Administracion")).size() == 1;
      },
      &application));

  // Alt+F12 asks the question of the security definition in a box over the tree.
  runtime::Input key;
  key.kind = runtime::InputKind::Key;
  key.key = runtime::key::kAlt | runtime::key::kF12;
  runtime::PostInput(tree.window, key);
  ASSERT_TRUE(WaitUntil(
      [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) return true;
        }
        return false;
      },
      &application));

  // The person closes the tree with its close box: TreeApp returns.
  runtime::Input close;
  close.kind = runtime::InputKind::CloseRequest;
  for (const auto& request : runtime::OpenMessageBoxes()) {
    runtime::AnswerMessage(request->id, runtime::ClosedAnswer(*request));
  }
  runtime::PostInput(tree.window, close);
  ASSERT_TRUE(WaitUntil([&] { return call.Returned(); }, &application));
  // KILL on the application's own thread ends the procedure's window too.
  KILL();
  EXPECT_TRUE(runtime::OpenWindows().empty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
