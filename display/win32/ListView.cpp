#include "display/win32/ListView.h"

#include <algorithm>
#include <cstdlib>

#include "display/win32/ImageLibrary.h"
#include "display/win32/Text.h"
#include "display/win32/WindowView.h"
#include "runtime/window/Attributes.h"
#include "runtime/window/ListShowing.h"

namespace win32display {
namespace {

constexpr DWORD kTreeStyles = TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT;

// The depth of a row in the tree: 1 for the top, whatever the sign.
std::int32_t Depth(const runtime::RowSnapshot& row, bool tree) { return tree ? std::max(1, std::abs(row.level)) : 1; }

bool Valid(runtime::Colour colour) { return colour >= 0 && colour <= 0xFFFFFF; }

}  // namespace

ListView::ListView(WindowView& window, int number) : ControlView(window, number) {
  // The tree's own tips show a row's cut text; the column's tip is the
  // window's tooltip for the whole list. Rows take the height asked for, odd
  // ones too.
  Create(WC_TREEVIEWW, WS_TABSTOP | WS_VSCROLL | TVS_SHOWSELALWAYS | TVS_NOTOOLTIPS | TVS_NONEVENHEIGHT | kTreeStyles,
         WS_EX_CLIENTEDGE);
}

std::int32_t ListView::RecordOf(HWND tree, HTREEITEM item) {
  if (!item) return 0;
  TVITEMW data{};
  data.mask = TVIF_PARAM | TVIF_HANDLE;
  data.hItem = item;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return 0;
  return static_cast<std::int32_t>(data.lParam);
}

HTREEITEM ListView::ItemOf(std::int32_t record) const {
  const auto found = items_.find(record);
  return found == items_.end() ? nullptr : found->second;
}

bool ListView::Expanded(HTREEITEM item) const {
  return (SendMessageW(handle_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

void ListView::PostRow(runtime::InputKind kind, std::int32_t record) {
  runtime::Input input;
  input.kind = kind;
  input.row = record;
  Post(std::move(input));
}

void ListView::FoldChanged(HTREEITEM item) {
  const std::int32_t record = RecordOf(handle_, item);
  if (record == 0) return;
  const bool open = Expanded(item);
  bool& known = expanded_[record];
  if (known == open) return;
  known = open;
  if (Window().Applying()) return;
  runtime::Input input;
  input.kind = runtime::InputKind::Fold;
  input.row = record;
  input.folded = !open;
  Post(std::move(input));
}

std::optional<LRESULT> ListView::Notify(NMHDR& header) {
  switch (header.code) {
    case TVN_SELCHANGEDW: {
      const auto& change = reinterpret_cast<NMTREEVIEWW&>(header);
      const std::int32_t record = static_cast<std::int32_t>(change.itemNew.lParam);
      if (Window().Applying() || record == 0 || record == selected_) return std::nullopt;
      selected_ = record;
      PostRow(runtime::InputKind::Highlight, record);
      return std::nullopt;
    }
    case TVN_ITEMEXPANDEDW: FoldChanged(reinterpret_cast<NMTREEVIEWW&>(header).itemNew.hItem); return std::nullopt;
    case NM_DBLCLK: return TRUE;  // a double click confirms the row (Own), it folds nothing
    case NM_CUSTOMDRAW: return CustomDraw(reinterpret_cast<NMTVCUSTOMDRAW&>(header));
    default: return std::nullopt;
  }
}

std::optional<LRESULT> ListView::Own(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wparam == VK_RETURN) {
        if (HTREEITEM item = TreeView_GetSelection(handle_))
          PostRow(runtime::InputKind::Accept, RecordOf(handle_, item));
        return 0;
      }
      return std::nullopt;
    case WM_CHAR:
      if (wparam == L'\r') return 0;  // taken as Enter above; no beep
      return std::nullopt;
    case WM_LBUTTONDBLCLK: {
      TVHITTESTINFO hit{};
      hit.pt = POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      HTREEITEM item = TreeView_HitTest(handle_, &hit);
      if (!item || (hit.flags & TVHT_ONITEMBUTTON) || !(hit.flags & (TVHT_ONITEM | TVHT_ONITEMINDENT))) {
        return std::nullopt;
      }
      // The row under the mouse becomes the highlighted one, then it is confirmed.
      const std::int32_t record = RecordOf(handle_, item);
      if (record != selected_) {
        Quietly(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        selected_ = record;
        PostRow(runtime::InputKind::Highlight, record);
      }
      SetFocus(handle_);
      PostRow(runtime::InputKind::Accept, record);
      return 0;
    }
    case TVM_EXPAND: {
      // A fold asked for from outside (a test, an accessibility tool) is the
      // person's: the tree sends no notification for it.
      const LRESULT result = DefSubclassProc(handle_, message, wparam, lparam);
      FoldChanged(reinterpret_cast<HTREEITEM>(lparam));
      return result;
    }
    case WM_SETFOCUS: {
      // The tree makes its first row the selected one when it gets the focus
      // without one; the selection is the window's, and it has none.
      const LRESULT result = QuietlyAsItWould(message, wparam, lparam);
      if (selected_ == 0) Quietly(TVM_SELECTITEM, TVGN_CARET, 0);
      if (selected_ == 0) InvalidateRect(handle_, nullptr, FALSE);
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = DefSubclassProc(handle_, message, wparam, lparam);
      if (selected_ == 0) InvalidateRect(handle_, nullptr, FALSE);
      return result;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      // A tree without a selection shows no focus of its own: the focus is
      // drawn around its first row in sight, where the keys begin.
      if (TreeView_GetSelection(handle_) || GetFocus() != handle_ ||
          (SendMessageW(handle_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        return std::nullopt;
      }
      return PaintedWithFocus(handle_, message, wparam, lparam, [this](HDC dc) {
        RECT area{};
        GetClientRect(handle_, &area);
        RECT row = area;
        if (HTREEITEM first = TreeView_GetFirstVisible(handle_)) {
          *reinterpret_cast<HTREEITEM*>(&row) = first;
          if (SendMessageW(handle_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row))) {
            row.left = area.left;
            row.right = area.right;
          } else {
            row = area;
          }
        }
        DrawFocusRect(dc, &row);
      });
    }
    case WM_SETCURSOR:
      if (cursor_ && LOWORD(lparam) == HTCLIENT) {
        SetCursor(cursor_);
        return TRUE;
      }
      return std::nullopt;
    default: return std::nullopt;
  }
}

LRESULT ListView::CustomDraw(NMTVCUSTOMDRAW& draw) const {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const auto found = colours_.find(static_cast<std::int32_t>(draw.nmcd.lItemlParam));
      if (found == colours_.end()) return CDRF_DODEFAULT;
      const Colours& row = found->second;
      // The selection colours the row's text only, as in the suite's lists;
      // a row without colours of its own takes the system's.
      const bool selected = (draw.nmcd.uItemState & CDIS_SELECTED) != 0;
      const runtime::Colour foreground = selected ? row.selected_fg : row.normal_fg;
      const runtime::Colour background = selected ? row.selected_bg : row.normal_bg;
      if (Valid(foreground)) draw.clrText = static_cast<COLORREF>(foreground);
      if (Valid(background)) draw.clrTextBk = static_cast<COLORREF>(background);
      if (selected && !Valid(foreground) && Valid(background)) draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

void ListView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                         const runtime::ControlChanges&) {
  const bool tree = now.format && now.format->HasTree();
  if (!before || before->background != now.background) {
    Quietly(TVM_SETBKCOLOR, 0, Valid(now.background) ? static_cast<LPARAM>(now.background) : -1);
  }
  if (!before || before->foreground != now.foreground) {
    Quietly(TVM_SETTEXTCOLOR, 0, Valid(now.foreground) ? static_cast<LPARAM>(now.foreground) : -1);
  }
  // The column's tip is the list's; the list's own tip, if any, comes first.
  const std::string column_tip = now.format && !now.format->columns.empty() ? now.format->columns.front().tip : "";
  if (now.tip.empty() && (!before || column_tip != column_tip_)) Window().SetTip(handle_, Wide(column_tip));
  column_tip_ = column_tip;
  // The row height the window asks for, in vertical dialog units; 0 leaves the font's own.
  const std::int64_t row_height = runtime::AttributeOf(now, runtime::attribute::kRowHeight);
  if (!before || runtime::AttributeOf(*before, runtime::attribute::kRowHeight) != row_height ||
      (before && before->font != now.font)) {
    const int pixels =
        row_height > 0 ? Window().Units().ToPixelsY(static_cast<int>(std::min<std::int64_t>(row_height, 1000))) : -1;
    Quietly(TVM_SETITEMHEIGHT, static_cast<WPARAM>(pixels));
  }

  bool rebuilt = false;
  if (!before || now.rows != rows_) {
    static const std::vector<runtime::RowSnapshot> kNoRows;
    SetRows(now.rows ? *now.rows : kNoRows, tree);
    rows_ = now.rows;
    rebuilt = true;
  }
  const runtime::ListShowing showing =
      runtime::PlanListShowing(before, now, rebuilt, Window().WindowAttribute(runtime::attribute::kSelectionMargin),
                               Window().WindowAttribute(runtime::attribute::kTopRow));
  if (showing.select) SetSelected(now.selected, showing.scroll, showing.keep_above, showing.margin);
  if (showing.top >= 1) ShowAtTop(showing.top);
  if (!before || before->cursor != now.cursor) cursor_ = Window().Images().Cursor(now.cursor);
}

void ListView::SetRows(const std::vector<runtime::RowSnapshot>& rows, bool tree) {
  std::vector<std::pair<std::int32_t, std::int32_t>> structure;
  structure.reserve(rows.size());
  for (const runtime::RowSnapshot& row : rows) structure.emplace_back(row.record, Depth(row, tree));
  // The same records in the same shape are updated in place, so that the
  // person's scroll position stays as it was.
  const bool again = structure != structure_ || tree != tree_ || items_.empty() != rows.empty();
  SendMessageW(handle_, WM_SETREDRAW, FALSE, 0);
  if (again) {
    const int scrolled = GetScrollPos(handle_, SB_VERT);
    Rebuild(rows, tree);
    structure_ = std::move(structure);
    if (!rows.empty()) {
      HTREEITEM first = TreeView_GetRoot(handle_);
      for (int i = 0; i < scrolled && first; ++i) first = TreeView_GetNextVisible(handle_, first);
      if (first) Quietly(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(first));
    }
  } else {
    for (const runtime::RowSnapshot& row : rows) Refresh(items_.at(row.record), row);
  }
  SendMessageW(handle_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(handle_, nullptr, TRUE);
}

void ListView::Rebuild(const std::vector<runtime::RowSnapshot>& rows, bool tree) {
  Quietly(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  items_.clear();
  expanded_.clear();
  colours_.clear();
  selected_ = 0;
  tree_ = tree;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle_, GWL_STYLE));
  SetWindowLongPtrW(handle_, GWL_STYLE, tree ? (style | kTreeStyles) : (style & ~kTreeStyles));
  // Each row hangs under the nearest row above it that is less deep.
  std::vector<std::pair<std::int32_t, HTREEITEM>> above;  // (depth, row) of the open branches
  for (const runtime::RowSnapshot& row : rows) {
    const std::int32_t depth = Depth(row, tree);
    while (!above.empty() && above.back().first >= depth) above.pop_back();
    std::wstring text = Wide(row.text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = above.empty() ? TVI_ROOT : above.back().second;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.lParam = row.record;
    auto item = reinterpret_cast<HTREEITEM>(Quietly(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    above.emplace_back(depth, item);
    items_[row.record] = item;
  }
  // Once every row has its children, so that each knows whether it is a branch.
  for (const runtime::RowSnapshot& row : rows) Refresh(items_.at(row.record), row);
}

void ListView::Refresh(HTREEITEM item, const runtime::RowSnapshot& row) {
  std::wstring text = Wide(row.text);
  TVITEMW data{};
  data.mask = TVIF_TEXT | TVIF_HANDLE;
  data.hItem = item;
  data.pszText = text.data();
  Quietly(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  colours_[row.record] = Colours{row.normal_fg, row.normal_bg, row.selected_fg, row.selected_bg};
  if (TreeView_GetChild(handle_, item)) {
    const bool open = row.level >= 0;
    if (Expanded(item) != open) Quietly(TVM_EXPAND, open ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
    expanded_[row.record] = open;
  }
}

void ListView::SetSelected(std::int32_t record, bool scroll, int above, int below) {
  HTREEITEM item = ItemOf(record);
  selected_ = item ? record : 0;
  if (!item) {
    Quietly(TVM_SELECTITEM, TVGN_CARET, 0);
    return;
  }
  // A row the window moves the selection to is shown: the folded branches
  // above it open, and the window's thread hears of each as a fold the
  // person sees. A selection that only stands (the rows were built anew)
  // keeps the window's folds, and the person sees the branch that hides it.
  std::vector<HTREEITEM> folded;
  for (HTREEITEM up = TreeView_GetParent(handle_, item); up; up = TreeView_GetParent(handle_, up)) {
    if (!Expanded(up)) folded.insert(folded.begin(), up);
  }
  if (scroll) {
    for (HTREEITEM up : folded) {
      Quietly(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(up));
      runtime::Input input;
      input.kind = runtime::InputKind::Fold;
      input.row = RecordOf(handle_, up);
      input.folded = false;
      Post(std::move(input));
    }
  }
  Quietly(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  if (!scroll) {
    for (HTREEITEM up : folded) Quietly(TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(up));
    return;
  }
  HTREEITEM last = item;
  for (int i = 0; i < below && TreeView_GetNextVisible(handle_, last); ++i)
    last = TreeView_GetNextVisible(handle_, last);
  HTREEITEM first = item;
  for (int i = 0; i < above && TreeView_GetPrevVisible(handle_, first); ++i) {
    first = TreeView_GetPrevVisible(handle_, first);
  }
  Quietly(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(last));
  Quietly(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(first));
  Quietly(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
}

void ListView::ShowAtTop(std::int32_t record) {
  HTREEITEM item = ItemOf(record);
  if (!item) return;
  // The outermost folded branch above the row is what the person sees of it.
  for (HTREEITEM up = TreeView_GetParent(handle_, item); up; up = TreeView_GetParent(handle_, up)) {
    if (!Expanded(up)) item = up;
  }
  Quietly(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(item));
}

}  // namespace win32display
