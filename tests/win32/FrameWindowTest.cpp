// The suite's frame on the native desktop, with the module's trees: its
// buttons open a tree and bring hidden trees back, and its pane lists what
// thread 1 hears from them; the suite's desktop run ends when it is closed.

#include <gtest/gtest.h>

#include <thread>

#include "Win32TestSupport.h"
#include "apps/suite/win/Desktop.h"
#include "apps/suite/win/FrameWindow.h"
#include "apps/suite/win/OwnConsole.h"
#include "tavrix/treewindow/Controls.h"

namespace win32test {
namespace {

std::vector<std::string> Lines(HWND list) {
  std::vector<std::string> lines;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.push_back(Utf8(text));
  }
  return lines;
}

using Frame = Win32DisplayTest;

TEST_F(Frame, AdministracionOpensATreeAndMostrarArbolBringsItBackOnceHidden) {
  suitewin::FrameWindow frame(module_host_, nullptr);
  EXPECT_EQ(TextOf(frame.AdministrationButton()), "&Administraci\xC3\xB3n");
  EXPECT_EQ(TextOf(frame.ShowTreeButton()), "&Mostrar \xC3\xA1rbol");
  SendMessageW(frame.AdministrationButton(), BM_CLICK, 0, 0);
  Settle();
  ASSERT_EQ(frame.TreeThreads().size(), 1u);
  const runtime::ThreadNumber thread = *frame.TreeThreads().begin();
  EXPECT_TRUE(WaitUntil([&] { return Lines(frame.Notices()).size() == 1; }));
  EXPECT_EQ(Lines(frame.Notices()),
            std::vector<std::string>{"1: se abri\xC3\xB3 un \xC3\xA1rbol en el hilo " + std::to_string(thread)});
  win32display::WindowView* tree = ViewOf(thread);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->Visible());

  SendMessageW(tree->ControlHandle(tavrix::BUTTON4), BM_CLICK, 0, 0);  // Ocultar
  Settle();
  EXPECT_FALSE(tree->Visible());
  EXPECT_TRUE(WaitUntil([&] { return Lines(frame.Notices()).size() == 2; }));
  EXPECT_EQ(Lines(frame.Notices()).back(), "2: el \xC3\xA1rbol del hilo " + std::to_string(thread) +
                                               " se ocult\xC3\xB3; no inici\xC3\xB3 ning\xC3\xBAn hilo");
  SendMessageW(frame.ShowTreeButton(), BM_CLICK, 0, 0);
  Settle();
  EXPECT_TRUE(tree->Visible());
  EXPECT_EQ(TextOf(frame.StatusBar()), "Mostrar \xC3\xA1rbol: 1 hilo(s)");
}

TEST_F(Frame, TheDesktopRunEndsWhenTheFrameIsClosedWithEveryTreeClosed) {
  // The desktop run installs its own display; this test's goes for the while.
  runtime::SetDisplay(nullptr);
  bool threads_left = false;
  std::size_t trees_seen = 0;
  const hostkit::Ended ended = suitewin::RunDesktop(
      module_host_, [&] { threads_left = true; },
      [&](suitewin::FrameWindow& frame) {
        // What the person does once the frame shows: a tree, and once it is
        // on the screen the frame's close box, with the tree still open.
        SendMessageW(frame.AdministrationButton(), BM_CLICK, 0, 0);
        trees_seen = frame.TreeThreads().size();
        EXPECT_TRUE(WaitUntil([] { return runtime::WaitIdle(std::chrono::milliseconds(1)); }));
        PostMessageW(frame.Handle(), WM_CLOSE, 0, 0);
      });
  EXPECT_EQ(trees_seen, 1u);
  EXPECT_EQ(ended, hostkit::Ended::All);
  EXPECT_FALSE(threads_left);
  EXPECT_TRUE(runtime::WaitAllEnded(kDeadline)) << "the tree's thread ended with the suite";
  runtime::SetDisplay(&display_);
}

TEST_F(Frame, AnEndingSignalClosesTheFrameAsThePersonWould) {
  runtime::SetDisplay(nullptr);
  HANDLE end = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(end, nullptr);
  bool closed_by_end = false;
  const hostkit::Ended ended = suitewin::RunDesktop(
      module_host_, [] {},
      [&](suitewin::FrameWindow& frame) {
        SendMessageW(frame.AdministrationButton(), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitUntil([] { return runtime::WaitIdle(std::chrono::milliseconds(1)); }));
        // Set from another thread, as the console's events come.
        std::thread([end] { SetEvent(end); }).join();
        closed_by_end = !frame.Closed();  // nothing closed it before the loop saw the event
      },
      end);
  CloseHandle(end);
  EXPECT_TRUE(closed_by_end);
  EXPECT_EQ(ended, hostkit::Ended::All);
  EXPECT_TRUE(runtime::WaitAllEnded(kDeadline));
  runtime::SetDisplay(&display_);
}

TEST(OwnConsole, OnlyTheConsoleModesAndWhatPrintsKeepTheConsole) {
  const struct {
    std::vector<const char*> arguments;
    bool keeps;
  } cases[] = {
      {{"tavrix-suite.exe"}, false},
      {{"tavrix-suite.exe", "--gui"}, false},
      {{"tavrix-suite.exe", "--user", "ANA", "--deny", "BERKO:BRWARH"}, false},
      {{"tavrix-suite.exe", "--console"}, true},
      {{"tavrix-suite.exe", "--user", "ANA", "--json"}, true},
      {{"tavrix-suite.exe", "--screenshot", "tree.png"}, true},
      {{"tavrix-suite.exe", "--screenshot=tree.png"}, true},
      {{"tavrix-suite.exe", "--help"}, true},
      {{"tavrix-suite.exe", "--version"}, true},
      {{"tavrix-suite.exe", "--user", "--console-like"}, false},
  };
  for (const auto& [arguments, keeps] : cases) {
    SCOPED_TRACE(arguments.back());
    EXPECT_EQ(suitewin::WantsConsole(static_cast<int>(arguments.size()), arguments.data()), keeps);
  }
}

}  // namespace
}  // namespace win32test
