/*
 * Turns each snapshot of a list control into calls on one TreeList, and posts what the person does
 * there back as input that names a row by its record number. A snapshot is applied in a fixed
 * order: column and row height, then the rows, then selection and scrolling, which look rows up by
 * record and so need the new ones in place. The previous snapshot, null the first time, and the
 * kept rows pointer decide which steps can be skipped.
 */
#include "display/qt/ListView.h"

#include <algorithm>

#include <QHeaderView>

#include "display/qt/ImageLibrary.h"
#include "display/qt/RowDelegate.h"
#include "runtime/window/Attributes.h"
#include "runtime/window/ListShowing.h"

namespace qtdisplay {
ListView::ListView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), list_(new TreeList(client)) {
  // TreeList holds back highlights and folds while it applies rows or a selection, so a snapshot
  // does not come back to the window as input.
  QObject::connect(list_, &TreeList::Highlighted, list_,
                   [this](int record) { PostRow(runtime::InputKind::Highlight, record); });
  QObject::connect(list_, &TreeList::Confirmed, list_,
                   [this](int record) { PostRow(runtime::InputKind::Accept, record); });
  QObject::connect(list_, &TreeList::Folded, list_, [this](int record, bool folded) {
    runtime::Input input;
    input.kind = runtime::InputKind::Fold;
    input.row = record;
    input.folded = folded;
    Post(std::move(input));
  });
}

void ListView::PostRow(runtime::InputKind kind, int record) {
  runtime::Input input;
  input.kind = kind;
  input.row = record;
  Post(std::move(input));
}

void ListView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                         const runtime::ControlChanges&) {
  const bool tree = now.format && now.format->HasTree();
  const runtime::ListColumn* column =
      now.format && !now.format->columns.empty() ? &now.format->columns.front() : nullptr;
  QString tip;
  if (column) {
    const DialogUnits& units = Host().Units();
    list_->Delegate().SetIndent(units.ToPixelsX(column->indent));
    list_->Delegate().SetAlign(column->align);
    list_->setHeaderHidden(column->header.empty());
    list_->setHeaderLabels({FromLatin1(column->header)});
    // The last column reaches the list's right edge, and is never narrower
    // than its format says.
    list_->header()->setMinimumSectionSize(units.ToPixelsX(column->width));
    tip = FromLatin1(column->tip);
  }
  // The row height the window asks for, in vertical dialog units; 0 leaves
  // the font's own.
  const std::int64_t row_height = runtime::AttributeOf(now, runtime::attribute::kRowHeight);
  // Capped before the cast to int: 5000 becomes 1000 units, while 0 or a negative value gives 0
  // pixels.
  const int row_pixels =
      row_height > 0 ? Host().Units().ToPixelsY(static_cast<int>(std::min<std::int64_t>(row_height, 1000))) : 0;
  if (!before || runtime::AttributeOf(*before, runtime::attribute::kRowHeight) != row_height) {
    // The delegate only stores the height; the view must lay its items out again to ask for it.
    list_->Delegate().SetRowHeight(row_pixels);
    list_->doItemsLayout();
  }

  bool rebuilt = false;
  // Compares pointers, not contents: a new vector with equal rows still goes through SetRows. Null
  // rows show as an empty list.
  if (!before || now.rows != rows_) {
    static const std::vector<runtime::RowSnapshot> kNoRows;
    list_->SetRows(now.rows ? *now.rows : kNoRows, tree, tip);
    rows_ = now.rows;
    rebuilt = true;
  }
  const runtime::ListShowing showing =
      runtime::PlanListShowing(before, now, rebuilt, Host().WindowAttribute(runtime::attribute::kSelectionMargin),
                               Host().WindowAttribute(runtime::attribute::kTopRow));
  if (showing.select) {
    list_->SetSelected(now.selected, showing.scroll ? TreeList::Scroll::ToRow : TreeList::Scroll::Keep,
                       showing.keep_above, showing.margin);
  }
  // Comes after the selection, whose own scrolling could otherwise move this row from the top.
  // Records count from 1, so a lower value leaves the position alone.
  if (showing.top >= 1) list_->ShowAtTop(showing.top);
  if (!before || before->cursor != now.cursor) {
    if (const std::optional<QCursor> cursor = Host().Images().Cursor(now.cursor)) {
      list_->viewport()->setCursor(*cursor);
    } else {
      list_->viewport()->unsetCursor();
    }
  }
}

}  // namespace qtdisplay
