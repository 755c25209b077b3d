// The control kinds that are one common control each, and the sheet with its
// tabs. The tree list is ListView.cpp.

#include <algorithm>

#include "display/win32/ControlView.h"
#include "display/win32/ImageLibrary.h"
#include "display/win32/ListView.h"
#include "display/win32/Text.h"
#include "display/win32/WindowView.h"
#include "runtime/text/Text.h"

namespace win32display {
namespace {

std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

class ButtonView final : public ControlView {
 public:
  ButtonView(WindowView& window, int number) : ControlView(window, number) {
    Create(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
  }
  void Command(WORD code) override {
    if (code != BN_CLICKED) return;
    runtime::Input input;
    input.kind = runtime::InputKind::Accept;
    Post(std::move(input));
  }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override {
    // The caption keeps its underlined letter, but the mnemonic is the
    // window's: Alt and the letter go to its thread as a key, which presses
    // the button there (WindowView.h).
    if (changes.text) SetWindowTextW(handle_, Wide(now.text).c_str());
    if (changes.icon) {
      // Grown with the text on a screen of more dots per inch.
      HICON icon = Window().Images().IconAt(now.icon, Window().Dpi());
      SendMessageW(handle_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    }
  }
};

class CheckView final : public ControlView {
 public:
  CheckView(WindowView& window, int number) : ControlView(window, number) {
    Create(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP);
  }
  // The system draws a check box's focus around its caption; one without a
  // caption gets it around its box.
  std::optional<LRESULT> Own(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_UPDATEUISTATE: {
        const LRESULT result = DefSubclassProc(handle_, message, wparam, lparam);
        if (WindowTextLength() == 0) InvalidateRect(handle_, nullptr, TRUE);
        return result;
      }
      case WM_PAINT:
      case WM_PRINTCLIENT: {
        if (WindowTextLength() != 0 || GetFocus() != handle_ ||
            (SendMessageW(handle_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
          return std::nullopt;
        }
        return PaintedWithFocus(handle_, message, wparam, lparam, [this](HDC dc) {
          RECT area{};
          GetClientRect(handle_, &area);
          const int box = GetSystemMetrics(SM_CXMENUCHECK);
          RECT around{0, (area.bottom - box) / 2 - 1, box + 2, (area.bottom + box) / 2 + 1};
          IntersectRect(&around, &around, &area);
          DrawFocusRect(dc, &around);
        });
      }
      default: return std::nullopt;
    }
  }
  void Command(WORD code) override {
    if (code != BN_CLICKED || Window().Applying()) return;
    runtime::Input input;
    input.kind = runtime::InputKind::Accept;
    input.value = values_.Accepted(SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED);
    Post(std::move(input));
  }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override {
    values_.Take(now);
    if (changes.text) SetWindowTextW(handle_, Wide(now.text).c_str());
    if (changes.value) Quietly(BM_SETCHECK, values_.Ticked(now.value) ? BST_CHECKED : BST_UNCHECKED);
  }

 private:
  int WindowTextLength() const { return GetWindowTextLengthW(handle_); }

  runtime::CheckValues values_;
};

// An entry: Enter accepts it with its text. A character that Latin-1 cannot
// hold is refused as it is typed, pasted or set from outside, with a hint
// beside the entry and in the status bar.
class EntryView final : public ControlView {
 public:
  EntryView(WindowView& window, int number) : ControlView(window, number) {
    Create(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  }

  std::optional<LRESULT> Own(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_KEYDOWN:
        if (wparam == VK_RETURN) {
          Accept();
          return 0;
        }
        break;
      case WM_CHAR:
        if (wparam == L'\r' || wparam == L'\n') return 0;  // taken as Enter above; no beep
        if (wparam >= 0xD800 && wparam < 0xDC00) {
          high_surrogate_ = static_cast<wchar_t>(wparam);
          return 0;
        }
        if (wparam > 0xFF) {
          std::wstring character;
          if (wparam >= 0xDC00 && wparam < 0xE000 && high_surrogate_) character += high_surrogate_;
          character += static_cast<wchar_t>(wparam);
          high_surrogate_ = 0;
          Refuse(character);
          return 0;
        }
        high_surrogate_ = 0;
        break;
      case WM_PASTE: {
        const std::wstring refused = FirstRefused(Clipboard());
        if (!refused.empty()) {
          Refuse(refused);
          return 0;
        }
        break;
      }
      case WM_SETTEXT:
        if (!Window().Applying() && lparam) {
          const std::wstring refused = FirstRefused(reinterpret_cast<const wchar_t*>(lparam));
          if (!refused.empty()) {
            Refuse(refused);
            return FALSE;
          }
        }
        break;
      default: break;
    }
    return std::nullopt;
  }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override {
    // The picture's width; an entry without one takes what the edit control takes.
    const std::size_t limit = now.max_length > 0 ? std::min<std::size_t>(now.max_length, 0x7FFFFFFE) : 0;
    Quietly(EM_SETLIMITTEXT, limit);
    if (changes.value) {
      // Fixed fields come blank-padded; the person sees the text without the padding.
      Quietly(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(runtime::Clip(now.value)).c_str()));
    }
  }

 private:
  void Accept() {
    const std::wstring text = WindowText(handle_);
    const std::optional<std::string> latin1 = Latin1(text);
    if (!latin1) {
      // Kept out as it came; should one come in anyway, it is refused here,
      // not stored as '?'.
      Refuse(FirstRefused(text));
      return;
    }
    runtime::Input input;
    input.kind = runtime::InputKind::Accept;
    input.value = *latin1;
    Post(std::move(input));
  }
  void Refuse(const std::wstring& character) {
    MessageBeep(MB_OK);
    Window().ShowHint(handle_, RefusedHint(character));
  }
  std::wstring Clipboard() const {
    std::wstring text;
    if (!OpenClipboard(handle_)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
        text = chars;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    return text;
  }

  wchar_t high_surrogate_ = 0;
};

// A drop-down list: one row high while closed, up to its drop rows when
// opened, every row of its list flat. Choosing a row accepts it (after moving
// the highlight there when it was elsewhere).
class DropListView final : public ControlView {
 public:
  DropListView(WindowView& window, int number) : ControlView(window, number) {
    Create(L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
  }
  bool OwnsKey(WPARAM key, bool alt) const override {
    return (key == VK_F4 && !alt) || (alt && (key == VK_DOWN || key == VK_UP));
  }
  HWND Part() const override {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(handle_, &info) ? info.hwndList : nullptr;
  }
  void Command(WORD code) override {
    if (Window().Applying()) return;
    // A choice with the list open counts when the list closes on it; with
    // the list closed (the arrow keys) at once.
    if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !SendMessageW(handle_, CB_GETDROPPEDSTATE, 0, 0))) {
      Choose(static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0)));
    }
  }
  std::optional<LRESULT> Own(UINT message, WPARAM wparam, LPARAM lparam) override {
    // A choice made from outside (a test, an accessibility tool) is the person's.
    if (message == CB_SETCURSEL && !Window().Applying()) {
      const LRESULT result = DefSubclassProc(handle_, message, wparam, lparam);
      if (result != CB_ERR) Choose(static_cast<int>(result));
      return result;
    }
    return std::nullopt;
  }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override {
    bool rebuilt = false;
    if (!before || now.rows != rows_) {
      SendMessageW(handle_, WM_SETREDRAW, FALSE, 0);
      Quietly(CB_RESETCONTENT);
      if (now.rows) {
        for (const runtime::RowSnapshot& row : *now.rows) {
          const auto index = Quietly(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(runtime::Clip(row.text)).c_str()));
          Quietly(CB_SETITEMDATA, static_cast<WPARAM>(index), row.record);
        }
      }
      SendMessageW(handle_, WM_SETREDRAW, TRUE, 0);
      rows_ = now.rows;
      rebuilt = true;
    }
    // The window's height is the closed field's and the opened list's: as
    // many rows as the list has, up to its drop rows.
    constexpr int kDefaultDropRows = 10;
    const int rows = std::clamp(static_cast<int>(rows_ ? rows_->size() : 0), 1,
                                now.drop_rows > 0 ? now.drop_rows : kDefaultDropRows);
    const auto item = static_cast<int>(SendMessageW(handle_, CB_GETITEMHEIGHT, 0, 0));
    const auto field = static_cast<int>(SendMessageW(handle_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    RECT place{};
    GetWindowRect(handle_, &place);
    const int height = field + 8 + rows * std::max(1, item);
    SetWindowPos(handle_, nullptr, 0, 0, place.right - place.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (rebuilt || !before || before->selected != now.selected) ShowSelected(now.selected);
  }

 private:
  int IndexOf(std::int32_t record) const {
    const auto count = static_cast<int>(SendMessageW(handle_, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      if (SendMessageW(handle_, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == record) return i;
    }
    return -1;
  }
  void ShowSelected(std::int32_t record) {
    Quietly(CB_SETCURSEL, static_cast<WPARAM>(record > 0 ? IndexOf(record) : -1));
    selected_ = record;
  }
  void Choose(int index) {
    if (index < 0) return;
    const auto record = static_cast<std::int32_t>(SendMessageW(handle_, CB_GETITEMDATA, index, 0));
    if (record <= 0) return;
    if (record != selected_) {
      runtime::Input highlight;
      highlight.kind = runtime::InputKind::Highlight;
      highlight.row = record;
      Post(std::move(highlight));
      selected_ = record;
    }
    runtime::Input accept;
    accept.kind = runtime::InputKind::Accept;
    accept.row = record;
    Post(std::move(accept));
  }

  std::int32_t selected_ = 0;                                      // the row the window last showed as selected
  std::shared_ptr<const std::vector<runtime::RowSnapshot>> rows_;  // the rows shown
};

class PromptView final : public ControlView {
 public:
  PromptView(WindowView& window, int number) : ControlView(window, number) { Create(L"STATIC", SS_LEFT); }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override {
    if (changes.text) SetWindowTextW(handle_, Wide(now.text).c_str());
  }
};

class GroupView final : public ControlView {
 public:
  GroupView(WindowView& window, int number) : ControlView(window, number) { Create(L"BUTTON", BS_GROUPBOX); }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override {
    if (changes.text) SetWindowTextW(handle_, Wide(now.text).c_str());
  }
};

class TabView;

// A sheet is a tab control with one item for each of its tabs that is not
// hidden. Controls on a tab stay children of the client area, at their own
// places, and the window shows them while their tab is the current one.
class SheetView final : public ControlView {
 public:
  SheetView(WindowView& window, int number) : ControlView(window, number) {
    Create(WC_TABCONTROLW, WS_TABSTOP | TCS_FOCUSONBUTTONDOWN);
  }
  std::optional<LRESULT> Notify(NMHDR& header) override {
    if (header.code == TCN_SELCHANGE) Window().ApplyVisibility();
    return std::nullopt;
  }
  void Join(TabView* tab) { tabs_.push_back(tab); }
  void Leave(TabView* tab) { tabs_.erase(std::remove(tabs_.begin(), tabs_.end(), tab), tabs_.end()); }
  // Lays the items out again from the tabs: their captions, and which are shown.
  void Rebuild();
  bool Current(const TabView* tab) const;

 protected:
  void ApplyKind(const runtime::ControlSnapshot&, const runtime::ControlSnapshot*,
                 const runtime::ControlChanges&) override {}

 private:
  std::vector<TabView*> tabs_;   // in the order they were made; owned by the window
  std::vector<TabView*> shown_;  // the tab of each item
};

class TabView final : public ControlView {
 public:
  TabView(WindowView& window, int number, SheetView& sheet) : ControlView(window, number), sheet_(sheet) {
    sheet_.Join(this);
  }
  ~TabView() override { sheet_.Leave(this); }
  bool Placed() const override { return false; }
  bool ShowsWhatLiesOnIt() const override { return sheet_.Current(this); }
  const std::wstring& Caption() const { return caption_; }
  bool Hidden() const { return hidden_; }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override {
    // Only what changed: each change lays the tab control out again.
    if (!changes.text && !changes.hidden) return;
    caption_ = Wide(now.text);
    hidden_ = now.hidden;
    sheet_.Rebuild();
  }

 private:
  SheetView& sheet_;
  std::wstring caption_;
  bool hidden_ = false;
};

void SheetView::Rebuild() {
  const int current = static_cast<int>(SendMessageW(handle_, TCM_GETCURSEL, 0, 0));
  const TabView* was = current >= 0 && current < static_cast<int>(shown_.size()) ? shown_[current] : nullptr;
  Quietly(TCM_DELETEALLITEMS);
  shown_.clear();
  for (TabView* tab : tabs_) {
    if (tab->Hidden()) continue;
    std::wstring caption = tab->Caption();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    Quietly(TCM_INSERTITEMW, shown_.size(), reinterpret_cast<LPARAM>(&item));
    shown_.push_back(tab);
  }
  const auto again = std::find(shown_.begin(), shown_.end(), was);
  Quietly(TCM_SETCURSEL, again == shown_.end() ? 0 : static_cast<WPARAM>(again - shown_.begin()));
  Window().ApplyVisibility();
}

bool SheetView::Current(const TabView* tab) const {
  const int current = static_cast<int>(SendMessageW(handle_, TCM_GETCURSEL, 0, 0));
  return current >= 0 && current < static_cast<int>(shown_.size()) && shown_[current] == tab;
}

}  // namespace

std::unique_ptr<ControlView> MakeControlView(WindowView& window, const runtime::ControlSnapshot& control,
                                             ControlView* parent) {
  using runtime::ControlKind;
  const int number = control.number;
  switch (control.kind) {
    case ControlKind::Button: return std::make_unique<ButtonView>(window, number);
    case ControlKind::Entry: return std::make_unique<EntryView>(window, number);
    case ControlKind::Check: return std::make_unique<CheckView>(window, number);
    case ControlKind::List: return std::make_unique<ListView>(window, number);
    case ControlKind::DropList: return std::make_unique<DropListView>(window, number);
    case ControlKind::Sheet: return std::make_unique<SheetView>(window, number);
    case ControlKind::Tab:
      if (auto* sheet = dynamic_cast<SheetView*>(parent)) return std::make_unique<TabView>(window, number, *sheet);
      // A tab outside a sheet cannot be shown as a tab; a group frame is the nearest.
      return std::make_unique<GroupView>(window, number);
    case ControlKind::Prompt: return std::make_unique<PromptView>(window, number);
    case ControlKind::Group: return std::make_unique<GroupView>(window, number);
  }
  return std::make_unique<GroupView>(window, number);
}

}  // namespace win32display
