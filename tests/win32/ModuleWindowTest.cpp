// The module's own tree window on the native display, driven through its
// common controls with their own messages, as a person's clicks and keys or
// an accessibility tool drive them: each doing reaches the module, and what
// the controls show afterwards is what the module's state says.

#include <gtest/gtest.h>

#include "Win32TestSupport.h"
#include "display/win32/ImageLibrary.h"
#include "runtime/text/Latin1.h"
#include "runtime/window/Keys.h"
#include "siblings/kvb40/SecurityDefinition.h"
#include "tavrix/module/Interface.h"
#include "tavrix/treewindow/Controls.h"
#include "tests/tavrix/ExpectedTreeWindow.h"

namespace win32test {
namespace {

class ModuleWindow : public Win32DisplayTest {
 protected:
  HWND Tree(win32display::WindowView& view) { return view.ControlHandle(tavrix::LIST1); }
  // The rows of the menu queue as the module last published them.
  const std::vector<runtime::RowSnapshot>& Rows(win32display::WindowView& view) {
    return *view.Snapshot()->Find(tavrix::LIST1)->rows;
  }
  // Every branch of the tree open or folded as its row's level says, every row's text its entry's.
  void ExpectTreeFollowsTheQueue(win32display::WindowView& view) {
    HWND tree = Tree(view);
    const std::vector<HTREEITEM> items = Items(tree);
    const std::vector<runtime::RowSnapshot>& rows = Rows(view);
    ASSERT_EQ(items.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].text);
      EXPECT_EQ(ItemText(tree, items[i]), runtime::Latin1ToUtf8(rows[i].text));
      if (rows[i].has_children) {
        EXPECT_EQ(Expanded(tree, items[i]), rows[i].level > 0);
      }
    }
  }
  void Search(win32display::WindowView& view, const std::wstring& text) {
    HWND find = view.ControlHandle(tavrix::LOC_FIND);
    SetFocus(find);
    if (!text.empty()) SendMessageW(find, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(find, WM_KEYDOWN, VK_RETURN, 1);
    SendMessageW(find, WM_KEYUP, VK_RETURN, 1u | (1u << 30) | (1u << 31));
    Settle();
  }
};

TEST_F(ModuleWindow, OpensFoldedInTheWindowsFaceWithEveryEntryInTheDropDown) {
  win32display::WindowView& view = OpenModuleTree();
  EXPECT_TRUE(IsWindowVisible(view.Handle()));
  EXPECT_EQ(TextOf(view.Handle()), "Administracion");
  LOGFONTW face{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(view.ControlHandle(tavrix::BUTTON1), WM_GETFONT, 0, 0)), sizeof face,
             &face);
  EXPECT_EQ(Utf8(face.lfFaceName), tavrix::expected::kFont.face);
  EXPECT_EQ(face.lfWeight, FW_NORMAL);
  HWND tree = Tree(view);
  const auto style = GetWindowLongPtrW(tree, GWL_STYLE);
  EXPECT_EQ(style & (TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT), TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM first = TreeView_GetRoot(tree);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ItemText(tree, first), "Administracion");
  EXPECT_EQ(ItemText(tree, TreeView_GetNextSibling(tree, first)), "Ayuda");
  EXPECT_EQ(TreeView_GetNextSibling(tree, TreeView_GetNextSibling(tree, first)), nullptr);
  EXPECT_FALSE(Expanded(tree, first));
  ExpectTreeFollowsTheQueue(view);
  HWND drop = view.ControlHandle(tavrix::LIST2);
  EXPECT_EQ(SendMessageW(drop, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(Rows(view).size()));
  // One row closed; opened, every entry at once, as they are fewer than its 35 drop rows.
  ASSERT_LT(Rows(view).size(), 35u);
  RECT closed{};
  GetWindowRect(drop, &closed);
  EXPECT_LT(closed.bottom - closed.top, 2 * SendMessageW(drop, CB_GETITEMHEIGHT, 0, 0)) << "one row high";
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  ASSERT_TRUE(GetComboBoxInfo(drop, &parts));
  SendMessageW(drop, CB_SHOWDROPDOWN, TRUE, 0);
  RECT list{};
  GetClientRect(parts.hwndList, &list);
  EXPECT_EQ(list.bottom / SendMessageW(drop, CB_GETITEMHEIGHT, 0, 0), static_cast<LRESULT>(Rows(view).size()));
  SendMessageW(drop, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(SendMessageW(view.ControlHandle(tavrix::LOC_FIND), EM_GETLIMITTEXT, 0, 0), 255);
  EXPECT_EQ(TextOf(view.ControlHandle(tavrix::BUTTON7)), "&Expandir Todo");
}

TEST_F(ModuleWindow, FoldSignsPostTheFoldAndTheTreeFollowsTheQueuesLevels) {
  win32display::WindowView& view = OpenModuleTree();
  HWND tree = Tree(view);
  HTREEITEM admin = TreeView_GetRoot(tree);
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(admin));
  Settle();
  EXPECT_GT(Rows(view).front().level, 0) << "unfolded in the menu queue";
  ExpectTreeFollowsTheQueue(view);
  // The keyboard folds it again, as the person folds it.
  SetFocus(tree);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(admin));
  SendMessageW(tree, WM_KEYDOWN, VK_LEFT, 1);
  Settle();
  EXPECT_LT(Rows(view).front().level, 0) << "folded in the menu queue";
  EXPECT_FALSE(Expanded(tree, admin));

  // Expandir Todo: the module unfolds every branch, and the tree shows it.
  SendMessageW(view.ControlHandle(tavrix::BUTTON7), BM_CLICK, 0, 0);
  Settle();
  for (const runtime::RowSnapshot& row : Rows(view)) EXPECT_GT(row.level, 0) << row.text;
  ExpectTreeFollowsTheQueue(view);
  SendMessageW(view.ControlHandle(tavrix::BUTTON8), BM_CLICK, 0, 0);  // Contraer Todo
  Settle();
  EXPECT_FALSE(Expanded(tree, admin));
  ExpectTreeFollowsTheQueue(view);
}

TEST_F(ModuleWindow, ATypedSearchIsFoundAndTheWrapAroundQuestionSearchesFromTheTop) {
  win32display::WindowView& view = OpenModuleTree();
  HWND tree = Tree(view);
  HWND find = view.ControlHandle(tavrix::LOC_FIND);
  Search(view, L"patron");
  EXPECT_EQ(Selected(tree), "Creacion de Formatos Patron");
  EXPECT_EQ(TextOf(find), "Creacion de Formatos Patron") << "the entry shows the caption found";
  EXPECT_EQ(view.Snapshot()->focus, tavrix::LIST1);
  EXPECT_EQ(GetFocus(), tree) << "a hit puts the focus in the tree";
  RECT row{};
  *reinterpret_cast<HTREEITEM*>(&row) = TreeView_GetSelection(tree);
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row)));
  RECT shown{};
  GetClientRect(tree, &shown);
  RECT both{};
  EXPECT_TRUE(IntersectRect(&both, &row, &shown)) << "the row found is in view";

  // The caption found has no match below it: the question, and Yes searches
  // again from the first row.
  Search(view, L"");
  HWND box = BoxOver(view);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetWindow(box, GW_OWNER), view.Handle()) << "over the tree window";
  Answer(box, "&S\xC3\xAD");
  EXPECT_EQ(display_.MessageBoxOver(view.Id()), nullptr);
  EXPECT_EQ(Selected(tree), "Creacion de Formatos Patron");
  // The focus is where the window's thread knows it to be: the box's end
  // gives it back to the entry, and the search that Yes starts puts it in
  // the tree, in an order that the threads decide.
  EXPECT_TRUE(WaitUntil([&] {
    const runtime::WindowSnapshot* state = view.Snapshot();
    return state && GetFocus() == view.ControlHandle(state->focus);
  })) << "the focus is in "
      << GetFocus() << ", the window's in " << view.ControlHandle(view.Snapshot()->focus);
}

TEST_F(ModuleWindow, ADoubleClickOnAnEntryStartsItsProcedureInAWindowOfItsOwn) {
  win32display::WindowView& view = OpenModuleTree();
  SendMessageW(view.ControlHandle(tavrix::BUTTON7), BM_CLICK, 0, 0);  // Expandir Todo
  Settle();
  HWND tree = Tree(view);
  HTREEITEM formats = ItemNamed(tree, "Formatos Generales");
  ASSERT_NE(formats, nullptr);
  RECT row{};
  *reinterpret_cast<HTREEITEM*>(&row) = formats;
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row)));
  const std::size_t before = display_.Views().size();
  const LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  // Through the queue, as the mouse sends them: the tree waits there for the
  // button to come up before it takes a press for a click.
  PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(tree, WM_LBUTTONUP, 0, at);
  PostMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageW(tree, WM_LBUTTONUP, 0, at);
  Pump();
  Settle();
  ASSERT_EQ(display_.Views().size(), before + 1) << "the started procedure's window";
  win32display::WindowView* launched = display_.Views().back();
  EXPECT_NE(launched->Snapshot()->thread, tree_thread_) << "on a thread of its own";
  EXPECT_TRUE(launched->Visible());
  EXPECT_NE(SendMessageW(launched->Handle(), WM_GETICON, ICON_SMALL, 0), 0) << "the application's icon";
  EXPECT_EQ(TreeView_GetSelection(tree), formats) << "the launched row stays selected";
  EXPECT_TRUE(Expanded(tree, TreeView_GetParent(tree, formats))) << "the double click folded nothing";

  // Escape closes the procedure's small window, from whichever of its controls.
  const std::uint64_t procedure = launched->Id();
  HWND focused = GetWindow(launched->Client(), GW_CHILD);
  ASSERT_NE(focused, nullptr);
  SendMessageW(focused, WM_KEYDOWN, VK_ESCAPE, 1);
  Settle();
  EXPECT_EQ(display_.View(procedure), nullptr);
}

// The tool's text of `control` in the window's tooltips.
std::string TipOf(win32display::WindowView& view, HWND control) {
  wchar_t text[256] = {};
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = view.Client();
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text;
  SendMessageW(view.Tips(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
  return Utf8(text);
}

TEST_F(ModuleWindow, TipsTheHandCursorWithItsHotSpotAndTheWindowsIcon) {
  win32display::WindowView& view = OpenModuleTree();
  EXPECT_EQ(TipOf(view, view.ControlHandle(tavrix::BUTTON4)), "Ocultar");
  EXPECT_EQ(TipOf(view, view.ControlHandle(tavrix::LOC_FIND)), "Buscar");
  HWND tree = Tree(view);
  EXPECT_EQ(TipOf(view, tree), "Nombre del Procedimiento") << "the column's tip is the tree's";
  EXPECT_EQ(TipOf(view, view.ControlHandle(tavrix::BUTTON7)), "") << "no tip where the description gives none";

  // Over the rows the pointer is the module's hand, with the hot spot its file gives it.
  SendMessageW(tree, WM_SETCURSOR, reinterpret_cast<WPARAM>(tree), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  HCURSOR hand = GetCursor();
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand, display_.Images().Cursor("mano.cur"));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(hand, &info));
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(static_cast<int>(info.xHotspot), tavrix::expected::kHandHotSpotX);
  EXPECT_EQ(static_cast<int>(info.yHotspot), tavrix::expected::kHandHotSpotY);
  // Elsewhere the window's own arrow.
  SendMessageW(view.ControlHandle(tavrix::BUTTON1), WM_SETCURSOR,
               reinterpret_cast<WPARAM>(view.ControlHandle(tavrix::BUTTON1)), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), hand);

  EXPECT_NE(SendMessageW(view.Handle(), WM_GETICON, ICON_BIG, 0), 0) << "tavrix.ico from the program's resources";
  EXPECT_NE(SendMessageW(view.Handle(), WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(ModuleWindow, ATipGoesWhenTheMouseLeavesOrAnotherWindowTakesTheFocus) {
  win32display::WindowView& view = OpenModuleTree();
  // The control's tip, shown as the mouse rests on the button.
  HWND button = view.ControlHandle(tavrix::BUTTON4);
  RECT place{};
  GetWindowRect(button, &place);
  const auto show_tip = [&] {
    SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    // As the mouse moves on it, which the tips hear first.
    SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM((place.right - place.left) / 2, (place.bottom - place.top) / 2));
    return WaitUntil([&] { return IsWindowVisible(view.Tips()) != FALSE; });
  };
  ASSERT_TRUE(show_tip());
  SendMessageW(button, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(view.Tips())) << "the mouse left";
  ASSERT_TRUE(show_tip());
  SendMessageW(view.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(IsWindowVisible(view.Tips())) << "another window took the focus";
  // The hint beside the entry for a character refused, likewise.
  HWND find = view.ControlHandle(tavrix::LOC_FIND);
  SendMessageW(view.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  SendMessageW(find, WM_CHAR, 0x20AC, 1);  // the euro sign, which Latin-1 has not
  ASSERT_TRUE(IsWindowVisible(view.Hint()));
  SendMessageW(view.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(IsWindowVisible(view.Hint()));
  Settle();
}

TEST_F(ModuleWindow, AltEPressesExpandirTodoThroughTheModule) {
  win32display::WindowView& view = OpenModuleTree();
  HWND tree = Tree(view);
  SetFocus(tree);
  PressAlt(tree, 'E');
  Pump();
  Settle();
  for (const runtime::RowSnapshot& row : Rows(view)) EXPECT_GT(row.level, 0) << row.text;
  EXPECT_TRUE(Expanded(tree, TreeView_GetRoot(tree)));
}

TEST_F(ModuleWindow, AltF12AsksTheSecurityQuestionAndCancelLeavesIt) {
  win32display::WindowView& view = OpenModuleTree();
  PressAlt(Tree(view), VK_F12);
  Pump();
  Settle();
  HWND box = BoxOver(view);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(box), "TAVRIX VERSION 2.1");
  // The default button is drawn as such (Wine's box answers DM_GETDEFID with its first button).
  EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(box, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON)
      << "Cancel is the default";
  EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(box, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(TextOf(GetDlgItem(box, IDCANCEL)), "Cancelar");
  EXPECT_EQ(TextOf(GetDlgItem(box, IDOK)), "&S\xC3\xAD") << "Yes in the system's box of two";
  EXPECT_FALSE(IsWindowEnabled(view.Handle())) << "the box is modal over its tree window";
  const std::size_t before = display_.Views().size();
  Answer(box, "Cancelar");
  EXPECT_EQ(display_.MessageBoxOver(view.Id()), nullptr);
  EXPECT_TRUE(IsWindowEnabled(view.Handle()));
  EXPECT_EQ(display_.Views().size(), before) << "Cancel opens no security definition";
}

// Windows has no security database: the security definition shows each
// control's right as the services answer it, and nothing can be changed.
TEST_F(ModuleWindow, AltF12YesShowsTheSecurityDefinitionWhichCannotChangeWithoutADatabase) {
  hostkit::Settings settings = ModuleSettings();
  settings.answers.controls["?BUTTON4"] = "1D";
  ASSERT_EQ(hostkit::ApplySettings(settings), std::nullopt);
  win32display::WindowView& tree = OpenModuleTree();
  PressAlt(Tree(tree), VK_F12);
  Pump();
  Settle();
  HWND box = BoxOver(tree);
  ASSERT_NE(box, nullptr);
  Answer(box, "&S\xC3\xAD");
  win32display::WindowView* found = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    display_.Flush();
    for (win32display::WindowView* view : display_.Views()) {
      if (view->Snapshot() && view->Snapshot()->name == kvb40::kSecurityDefinitionName) found = view;
    }
    return found != nullptr;
  }));
  win32display::WindowView& security = *found;
  const runtime::WindowSnapshot& shown = *security.Snapshot();
  const std::optional<kvb40::SecurityDefinitionView> read = kvb40::ReadSecurityDefinition(shown);
  ASSERT_TRUE(read);
  EXPECT_TRUE(IsWindowVisible(security.Handle()));
  EXPECT_EQ(SendMessageW(security.Handle(), WM_GETICON, ICON_SMALL, 0),
            SendMessageW(tree.Handle(), WM_GETICON, ICON_SMALL, 0))
      << "the application's icon, as the tree's";
  EXPECT_EQ(TextOf(security.Handle()), runtime::Latin1ToUtf8(shown.title));
  auto handle = [&](const char* name) { return security.ControlHandle(shown.Find(std::string_view(name))->number); };
  // One row of the native list for each control, as the window's rows say.
  HWND list = handle(kvb40::kRightsList);
  const std::vector<HTREEITEM> items = Items(list);
  const std::vector<runtime::RowSnapshot>& rows = *shown.Find(std::string_view(kvb40::kRightsList))->rows;
  ASSERT_EQ(items.size(), rows.size());
  ASSERT_FALSE(items.empty());
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(ItemText(list, items[i]), runtime::Latin1ToUtf8(rows[i].text));
  EXPECT_NE(ItemNamed(list, "?Button4: deshabilitado"), nullptr) << "the right the services answer";
  EXPECT_EQ(TextOf(handle(kvb40::kStatusLine)), runtime::Latin1ToUtf8(read->status));
  EXPECT_EQ(read->status, "Sin base de datos de seguridad: los derechos se muestran, no se cambian");
  for (const char* button : {kvb40::kNormalButton, kvb40::kHiddenButton, kvb40::kDisabledButton, kvb40::kSaveButton}) {
    EXPECT_FALSE(IsWindowEnabled(handle(button))) << button;
  }
  EXPECT_TRUE(IsWindowEnabled(handle(kvb40::kCancelButton)));
  // The window that opened has the focus on its first control that takes
  // it, and Escape there closes it at once.
  HWND first = nullptr;
  for (const runtime::ControlSnapshot& control : shown.controls) {
    HWND candidate = security.ControlHandle(control.number);
    if (!first && candidate && (GetWindowLongPtrW(candidate, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(candidate) &&
        IsWindowEnabled(candidate)) {
      first = candidate;
    }
  }
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return GetFocus() == first; })) << "the focus is on " << GetDlgCtrlID(GetFocus());
  const std::uint64_t id = security.Id();
  SendMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
  ASSERT_TRUE(WaitUntil([&] {
    display_.Flush();
    return display_.View(id) == nullptr;
  }));
  Settle();
  EXPECT_TRUE(IsWindowEnabled(tree.Handle())) << "the tree is the person's again";
}

TEST_F(ModuleWindow, TwoBoxesOverTwoTreesAreAnsweredInEitherOrder) {
  win32display::WindowView& first = OpenModuleTree();
  const runtime::ThreadNumber first_thread = tree_thread_;
  win32display::WindowView& second = OpenModuleTree();
  ASSERT_NE(&first, &second);
  PressAlt(Tree(first), VK_F12);
  PressAlt(Tree(second), VK_F12);
  Pump();
  Settle();
  HWND first_box = BoxOver(first);
  HWND second_box = BoxOver(second);
  ASSERT_NE(first_box, nullptr);
  ASSERT_NE(second_box, nullptr);
  EXPECT_NE(GetWindowThreadProcessId(first_box, nullptr), GetWindowThreadProcessId(second_box, nullptr));
  // The later box first: the earlier one stays, and its tree still waits.
  Answer(second_box, "Cancelar");
  EXPECT_TRUE(IsWindow(first_box));
  EXPECT_EQ(display_.MessageBoxOver(first.Id()), first_box);
  EXPECT_TRUE(IsWindowEnabled(second.Handle()));
  EXPECT_FALSE(IsWindowEnabled(first.Handle()));
  // The second tree answers its person while the first box is still up.
  SendMessageW(second.ControlHandle(tavrix::BUTTON7), BM_CLICK, 0, 0);
  Settle();
  EXPECT_TRUE(Expanded(Tree(second), TreeView_GetRoot(Tree(second))));
  Answer(first_box, "Cancelar");
  EXPECT_TRUE(IsWindowEnabled(first.Handle()));
  EXPECT_TRUE(runtime::IsAlive(first_thread));
}

TEST_F(ModuleWindow, TheSuitesEndTakesABoxLeftOpenAwayWithItsTree) {
  win32display::WindowView& view = OpenModuleTree();
  const std::uint64_t id = view.Id();
  PressAlt(Tree(view), VK_F12);
  Settle();
  HWND box = BoxOver(view);
  ASSERT_NE(box, nullptr);
  // As the suite ends: the box answered as closed, every window asked to close.
  EXPECT_EQ(hostkit::Shutdown(kDeadline), hostkit::Ended::All);
  Settle();
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the box went without an answer of the person's";
  EXPECT_EQ(display_.View(id), nullptr);
  EXPECT_EQ(display_.MessageBoxOver(id), nullptr);
}

TEST_F(ModuleWindow, ResizingMakesTheTreeFollowTheWindow) {
  win32display::WindowView& view = OpenModuleTree();
  const win32display::DialogUnits& units = view.Units();
  RECT frame{};
  GetWindowRect(view.Handle(), &frame);
  SetWindowPos(view.Handle(), nullptr, 0, 0, frame.right - frame.left + units.ToPixelsX(30),
               frame.bottom - frame.top + units.ToPixelsY(40), SWP_NOMOVE | SWP_NOZORDER);
  Settle();
  EXPECT_EQ(view.Snapshot()->width, 254);
  EXPECT_EQ(view.Snapshot()->height, 412);
  RECT tree{};
  GetWindowRect(Tree(view), &tree);
  MapWindowPoints(nullptr, view.Client(), reinterpret_cast<POINT*>(&tree), 2);
  const RECT expected = units.ToPixels(4, 68, 254 - 9, 412 - 89);
  EXPECT_EQ(tree.left, expected.left);
  EXPECT_EQ(tree.top, expected.top);
  EXPECT_EQ(tree.right, expected.right) << "the tree follows the window";
  EXPECT_EQ(tree.bottom, expected.bottom);
}

TEST_F(ModuleWindow, OcultarHidesTheTreeAndEvent99999BringsItBackWhereItWas) {
  win32display::WindowView& view = OpenModuleTree();
  RECT was{};
  GetWindowRect(view.Handle(), &was);
  SendMessageW(view.ControlHandle(tavrix::BUTTON4), BM_CLICK, 0, 0);
  Settle();
  EXPECT_FALSE(IsWindowVisible(view.Handle()));
  runtime::Post(tavrix::kShowTreeEvent, 0, tree_thread_);
  Settle();
  EXPECT_TRUE(IsWindowVisible(view.Handle()));
  RECT now{};
  GetWindowRect(view.Handle(), &now);
  EXPECT_EQ(now.left, was.left);
  EXPECT_EQ(now.top, was.top);
}

TEST_F(ModuleWindow, TheCloseBoxAsksTheModuleWhichClosesTheTree) {
  win32display::WindowView& view = OpenModuleTree();
  const std::uint64_t id = view.Id();
  SendMessageW(view.Handle(), WM_CLOSE, 0, 0);
  Settle();
  EXPECT_EQ(display_.View(id), nullptr);
  EXPECT_TRUE(runtime::WaitEnded(tree_thread_, kDeadline));
}

}  // namespace
}  // namespace win32test
