// What the person's keyboard reaches under Wine's X11 driver, which gives
// the foreground only as the system does: a message box, made on a thread
// of its own, opens as the active window and takes the keys typed.

#include <gtest/gtest.h>

#include "tavrix/treewindow/Controls.h"
#include "win32/Win32TestSupport.h"

namespace win32test {
namespace {

// A key pressed and let go on the keyboard, as the system's input.
void Type(WORD key) {
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = key;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

using Activation = Win32DisplayTest;

TEST_F(Activation, AMessageBoxOpensActiveAndTakesTheKeysTyped) {
  win32display::WindowView& view = OpenModuleTree();
  const std::size_t windows = display_.Views().size();
  PressAlt(view.ControlHandle(tavrix::LIST1), VK_F12);  // the security question
  Pump();
  Settle();
  HWND box = BoxOver(view);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; })) << "the foreground is " << GetForegroundWindow();
  // Escape on the keyboard answers it as Cancel: no security definition.
  Type(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the box did not hear the key";
  Settle();
  EXPECT_EQ(display_.Views().size(), windows);
}

}  // namespace
}  // namespace win32test
