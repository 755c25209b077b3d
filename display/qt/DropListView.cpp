/*
 * Keeps a combo box in step with the window's rows and selection, and reports the person's choice
 * as input. Rows are found by the record number stored under kRecordRole, not by index. Both ways
 * meet in selected_, which a choice and a snapshot each update.
 */
#include "display/qt/DropListView.h"

#include <QAbstractItemView>
#include <QStandardItem>
#include <QStandardItemModel>

#include "display/qt/RowDelegate.h"
#include "runtime/text/Text.h"

namespace qtdisplay {
namespace {
constexpr int kDefaultDropRows = 10;
}

DropListView::DropListView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), combo_(new QComboBox(client)), model_(new QStandardItemModel(combo_)) {
  combo_->setModel(model_);
  combo_->setEditable(false);
  QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) { Choose(index); });
}

void DropListView::Choose(int index) {
  const std::int32_t record = combo_->itemData(index, kRecordRole).toInt();
  // toInt() gives 0 for an index without a record, so 0 stands for no row and posts nothing.
  if (record == 0) return;
  if (record != selected_) {
    runtime::Input highlight;
    highlight.kind = runtime::InputKind::Highlight;
    highlight.row = record;
    Post(std::move(highlight));
    // Noted at once, without waiting for a snapshot: with 3 selected, choosing 5 posts Highlight
    // and Accept, and choosing 5 again posts only Accept.
    selected_ = record;
  }
  runtime::Input accept;
  accept.kind = runtime::InputKind::Accept;
  accept.row = record;
  Post(std::move(accept));
}

void DropListView::ShowSelected(std::int32_t record) {
  const QSignalBlocker quiet(combo_);
  // findData() gives -1 for a record not among the rows, which leaves the closed box blank.
  combo_->setCurrentIndex(record > 0 ? combo_->findData(record, kRecordRole) : -1);
  selected_ = record;
}

void DropListView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                             const runtime::ControlChanges&) {
  combo_->setMaxVisibleItems(now.drop_rows > 0 ? now.drop_rows : kDefaultDropRows);
  bool rebuilt = false;
  // Compares the shared pointers, not the rows: another list object causes a rebuild even if its
  // contents are equal.
  if (!before || now.rows != rows_) {
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    if (now.rows) {
      // Built apart and handed to the list at once: one insertion for the
      // combo box to take in, not one per row and per value set.
      QList<QStandardItem*> items;
      items.reserve(static_cast<qsizetype>(now.rows->size()));
      for (const runtime::RowSnapshot& row : *now.rows) {
        auto* item = new QStandardItem(FromLatin1(std::string(runtime::Clip(row.text))));
        item->setData(row.record, kRecordRole);
        items.append(item);
      }
      model_->invisibleRootItem()->appendRows(items);
    }
    rows_ = now.rows;
    rebuilt = true;
  }
  // A rebuild loses the current row, so it is set again even when the selected record stayed the
  // same.
  if (rebuilt || !before || before->selected != now.selected) ShowSelected(now.selected);
}

}  // namespace qtdisplay
