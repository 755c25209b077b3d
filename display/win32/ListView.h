#pragma once
// A list control as a tree view, tree or flat, from its format and rows: a
// tree with lines and plus/minus buttons where the list has a tree column,
// flat rows where it has none; the rows' four colours drawn through custom
// draw; the column's tip; the mouse cursor over it; the row height and the
// rows kept in view that the window's attributes ask for. Each item's data
// is its record number. Only the person's doings become input (a highlight
// moved, a row confirmed by double click or Enter, a branch folded or
// unfolded, with the mouse, the keyboard or TVM_EXPAND from outside); what
// the window sets is shown quietly. GUI thread.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "display/win32/ControlView.h"

namespace win32display {

class ListView final : public ControlView {
 public:
  ListView(WindowView& window, int number);

  std::optional<LRESULT> Notify(NMHDR& header) override;
  std::optional<LRESULT> Own(UINT message, WPARAM wparam, LPARAM lparam) override;

  HTREEITEM ItemOf(std::int32_t record) const;
  static std::int32_t RecordOf(HWND tree, HTREEITEM item);

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override;

 private:
  void SetRows(const std::vector<runtime::RowSnapshot>& rows, bool tree);
  void Rebuild(const std::vector<runtime::RowSnapshot>& rows, bool tree);
  void Refresh(HTREEITEM item, const runtime::RowSnapshot& row);
  void SetSelected(std::int32_t record, bool scroll, int above, int below);
  void ShowAtTop(std::int32_t record);
  // The branch of `item` is open or folded now: the window's thread hears of
  // it once, whatever told the tree.
  void FoldChanged(HTREEITEM item);
  void PostRow(runtime::InputKind kind, std::int32_t record);
  LRESULT CustomDraw(NMTVCUSTOMDRAW& draw) const;
  bool Expanded(HTREEITEM item) const;

  struct Colours {
    runtime::Colour normal_fg, normal_bg, selected_fg, selected_bg;
  };
  std::vector<std::pair<std::int32_t, std::int32_t>> structure_;  // (record, depth) of every row shown
  std::map<std::int32_t, HTREEITEM> items_;                       // by record
  std::map<std::int32_t, Colours> colours_;                       // by record
  std::map<std::int32_t, bool> expanded_;                         // by record: the branch open as last known
  bool tree_ = false;
  std::int32_t selected_ = 0;                                      // the selected record, 0 none
  std::shared_ptr<const std::vector<runtime::RowSnapshot>> rows_;  // the rows shown
  std::string column_tip_;
  HCURSOR cursor_ = nullptr;  // over the rows; the library's
};

}  // namespace win32display
