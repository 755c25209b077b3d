// The person's doings on the common controls of a tree window, as input for
// the window's own thread: the events its loop hands out (a spy records
// them) and the values its variables take, without the module.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Win32TestSupport.h"
#include "runtime/window/Keys.h"
#include "tavrix/treewindow/Controls.h"

namespace win32test {
namespace {

using Lines = std::vector<std::string>;
using tavrix::BUTTON1;
using tavrix::LIST1;
using tavrix::LIST2;
using tavrix::LOC_EXACT;
using tavrix::LOC_FIND;

// The spy's lines without the key code that "accepted" lines carry, unless asked for.
Lines WithoutKeys(Lines lines) {
  for (std::string& line : lines) {
    if (line.rfind("accepted ", 0) == 0 && line.find(" key 0x00") != std::string::npos) {
      line = line.substr(0, line.find(" key "));
    }
  }
  return lines;
}

class WindowInput : public TreeWindowTest {
 protected:
  win32display::WindowView& Open() {
    return OpenOver(
        {{"Administracion", 1}, {"Formatos Generales", 2}, {"Estructuras", -2}, {"Variables", 3}, {"Ayuda", 1}});
  }
  Lines Events() const { return WithoutKeys(host_->Seen()); }
  static void Type(HWND entry, const std::wstring& text) {
    for (const wchar_t character : text) SendMessageW(entry, WM_CHAR, character, 1);
  }
  static void Enter(HWND control) {
    SendMessageW(control, WM_KEYDOWN, VK_RETURN, 1);
    SendMessageW(control, WM_CHAR, L'\r', 1);
  }
};

TEST_F(WindowInput, AltWithAMnemonicIsAKeyForTheWindowWhichPressesTheButtonOnce) {
  win32display::WindowView& view = Open();
  Lines expected{"open"};
  // Wherever the focus is: the entry, the tree, the drop-down, another button.
  for (int control : {LOC_FIND, LIST1, LIST2, BUTTON1}) {
    SCOPED_TRACE(control);
    HWND handle = view.ControlHandle(control);
    SetFocus(handle);
    ASSERT_EQ(GetFocus(), handle);
    PressAlt(handle, 'E');
    Settle();
    expected.push_back("accepted 8 key alt+e");
    EXPECT_EQ(host_->Seen(), expected);
  }
  EXPECT_EQ(TextOf(view.ControlHandle(LOC_FIND)), "") << "the letter was not typed";
}

TEST_F(WindowInput, TheEntryTakesLatin1AndRefusesWhatLatin1CannotHoldWithAHint) {
  win32display::WindowView& view = Open();
  HWND find = view.ControlHandle(LOC_FIND);
  SetFocus(find);
  Type(find, L"patr\u00f3n");
  Type(find, L"\u20ac");                     // the euro sign: not in ISO 8859-1
  Type(find, L"\U0001F600");                 // nor a character outside the first plane
  EXPECT_EQ(TextOf(find), "patr\xC3\xB3n");  // UTF-8 of what the entry shows
  EXPECT_NE(TextOf(view.StatusBar()).find("\xC2\xAB\xF0\x9F\x98\x80\xC2\xBB no se puede escribir aqu\xC3\xAD"),
            std::string::npos)
      << TextOf(view.StatusBar());
  // Set from outside, as a paste or a tool would: refused as a whole.
  EXPECT_FALSE(SendMessageW(find, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"5 \u20ac")));
  EXPECT_EQ(TextOf(find), "patr\xC3\xB3n");
  Enter(find);
  Settle();
  EXPECT_EQ(Events(), (Lines{"open", "accepted 6"}));
  const std::string typed = host_->Run([this](runtime::Window&) { return std::string(state_.LOC.FIND.Clipped()); });
  EXPECT_EQ(typed, "patr\xF3n") << "ISO 8859-1 in the window's variable";
}

TEST_F(WindowInput, TheFocusTheCheckBoxAndTheDropDownReachTheWindow) {
  win32display::WindowView& view = Open();
  SetFocus(view.ControlHandle(LOC_FIND));
  Settle();
  EXPECT_EQ(view.Snapshot()->focus, LOC_FIND) << "the window knows where the person put the focus";
  EXPECT_EQ(TextOf(view.StatusBar()), "Buscar") << "the entry's status-bar message";
  // Tab moves on to the next control, and the window hears where the focus is.
  SendMessageW(view.ControlHandle(LOC_FIND), WM_KEYDOWN, VK_TAB, 1);
  Settle();
  HWND next = GetFocus();
  EXPECT_NE(next, view.ControlHandle(LOC_FIND));
  EXPECT_EQ(view.ControlHandle(view.Snapshot()->focus), next);
  SendMessageW(next, WM_KEYDOWN, VK_TAB, 1);
  Settle();
  EXPECT_NE(GetFocus(), next);
  EXPECT_EQ(view.ControlHandle(view.Snapshot()->focus), GetFocus());
  SendMessageW(view.ControlHandle(LOC_EXACT), BM_CLICK, 0, 0);
  Settle();
  EXPECT_EQ(host_->Run([this](runtime::Window&) { return int(state_.LOC.EXACT); }), 1);
  SendMessageW(view.ControlHandle(LIST2), CB_SETCURSEL, 1, 0);
  Settle();
  EXPECT_EQ(host_->Run([](runtime::Window& window) { return window.Choice(LIST2); }), 2);
  const Lines events = Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), "accepted 7") << "the row chosen is accepted";
  EXPECT_EQ(events[1], "accepted 5") << "the check box";
  // F4 opens the drop-down: the key is the control's, not the window's.
  HWND drop = view.ControlHandle(LIST2);
  SetFocus(drop);
  SendMessageW(drop, WM_KEYDOWN, VK_F4, 1);
  EXPECT_TRUE(SendMessageW(drop, CB_GETDROPPEDSTATE, 0, 0));
  SendMessageW(drop, CB_SHOWDROPDOWN, FALSE, 0);
  Settle();
}

// Tab and Shift+Tab from the control with the focus, as the keyboard sends them.
std::vector<int> Tabbing(std::size_t times, bool back) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = back ? 0x80 : 0;
  SetKeyboardState(keys);
  std::vector<int> went;
  for (std::size_t i = 0; i < times; ++i) {
    SendMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    went.push_back(GetDlgCtrlID(GetFocus()));
  }
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  return went;
}

TEST_F(WindowInput, TabGoesThroughTheControlsInTheOrderOfTheDescription) {
  win32display::WindowView& view = Open();
  using tavrix::BUTTON4, tavrix::BUTTON7, tavrix::BUTTON8, tavrix::SHEET1;
  // Every control but the tab, which is an item of its sheet; round to the first again.
  const std::vector<int> forward{LIST1, SHEET1, LOC_EXACT, LOC_FIND, LIST2, BUTTON7, BUTTON8, BUTTON4, BUTTON1};
  SetFocus(view.ControlHandle(BUTTON1));
  EXPECT_EQ(Tabbing(forward.size(), false), forward);
  EXPECT_EQ(Tabbing(forward.size(), true),
            (std::vector<int>{BUTTON4, BUTTON8, BUTTON7, LIST2, LOC_FIND, LOC_EXACT, SHEET1, LIST1, BUTTON1}));
  // A control that cannot take the focus is passed over.
  EnableWindow(view.ControlHandle(SHEET1), FALSE);
  SetFocus(view.ControlHandle(LIST1));
  EXPECT_EQ(Tabbing(1, false), std::vector<int>{LOC_EXACT});
  EnableWindow(view.ControlHandle(SHEET1), TRUE);
  // The system's own order of the children, which the dialog manager and a
  // screen reader go through, is the same but for the sheet, which lies
  // under its controls.
  EXPECT_EQ(GetNextDlgTabItem(view.Client(), view.ControlHandle(BUTTON1), FALSE), view.ControlHandle(LIST1));
  EXPECT_EQ(GetNextDlgTabItem(view.Client(), view.ControlHandle(LIST1), FALSE), view.ControlHandle(LOC_EXACT));
  Settle();
}

TEST_F(WindowInput, AnAlertedKeyReachesTheWindowFromAnyControlAndOnlyOnce) {
  win32display::WindowView& view = Open();
  host_->Run([](runtime::Window& window) { window.Alert(runtime::key::kAlt | runtime::key::kF11); });
  Settle();
  PressAlt(view.ControlHandle(LIST1), VK_F11);
  Settle();
  PressAlt(view.Handle(), VK_F11);  // the window itself with the focus
  Settle();
  EXPECT_EQ(Events(), (Lines{"open", "alert-key alt+f11", "alert-key alt+f11"}));
}

TEST_F(WindowInput, OfTheKeysNoControlTookTheWindowHearsFunctionKeysNotTyping) {
  win32display::WindowView& view = Open();
  HWND button = view.ControlHandle(BUTTON1);
  SendMessageW(button, WM_KEYDOWN, VK_F5, 1);
  Settle();
  EXPECT_EQ(host_->Run([](runtime::Window& window) { return window.KeyCode(); }), runtime::key::kF1 + 4);
  EXPECT_EQ(Events(), (Lines{"open"})) << "a key that is not alerted raises no event";
  // What a person types on a control that does not take it means nothing
  // to the window.
  SendMessageW(button, WM_KEYDOWN, 'A', 1);
  SendMessageW(button, WM_KEYDOWN, VK_DELETE, 1);
  Settle();
  EXPECT_EQ(host_->Run([](runtime::Window& window) { return window.KeyCode(); }), runtime::key::kF1 + 4);
}

}  // namespace
}  // namespace win32test
