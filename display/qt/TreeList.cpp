#include "display/qt/TreeList.h"

#include <algorithm>
#include <cstdlib>

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "display/qt/Colours.h"
#include "display/qt/RowDelegate.h"

namespace qtdisplay {
namespace {

constexpr int kBoxSize = 9;  // the plus/minus box, pixels

// The depth of a row in the tree: 1 for the top, whatever the sign.
std::int32_t Depth(const runtime::RowSnapshot& row, bool tree) { return tree ? std::max(1, std::abs(row.level)) : 1; }

void SetColour(QTreeWidgetItem* item, int role, runtime::Colour colour) {
  const QColor value = ToQColor(colour);
  item->setData(0, role, value.isValid() ? QVariant(value) : QVariant());
}

}  // namespace

TreeList::TreeList(QWidget* parent) : QTreeWidget(parent), delegate_(new RowDelegate(this)) {
  setItemDelegate(delegate_);
  setColumnCount(1);
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setExpandsOnDoubleClick(false);  // a double click confirms the row
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setIndentation(16);
  header()->setStretchLastSection(true);
  MarkCurrentChosen();

  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (!current) return;
    selected_ = RecordOf(current);
    if (!applying_) emit Highlighted(selected_);
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    if (item) emit Confirmed(RecordOf(item));
  });
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    ReportFold(item);
    if (!applying_) emit Folded(RecordOf(item), false);
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    ReportFold(item);
    if (!applying_) emit Folded(RecordOf(item), true);
  });
}

std::int32_t TreeList::RecordOf(const QTreeWidgetItem* item) { return item ? item->data(0, kRecordRole).toInt() : 0; }

QTreeWidgetItem* TreeList::ItemOf(std::int32_t record) const {
  const auto found = items_.find(record);
  return found == items_.end() ? nullptr : found->second;
}

void TreeList::SetRows(const std::vector<runtime::RowSnapshot>& rows, bool tree, const QString& tip) {
  applying_ = true;
  std::vector<std::pair<std::int32_t, std::int32_t>> structure;
  structure.reserve(rows.size());
  for (const runtime::RowSnapshot& row : rows) structure.emplace_back(row.record, Depth(row, tree));
  // The same records in the same shape are updated in place, so that the
  // person's scroll position and hover stay as they were.
  if (structure != structure_ || rootIsDecorated() != tree) {
    const int scrolled = verticalScrollBar()->value();
    Rebuild(rows, tree, tip);
    structure_ = std::move(structure);
    verticalScrollBar()->setValue(scrolled);
  } else {
    for (const runtime::RowSnapshot& row : rows) Refresh(items_.at(row.record), row, tree, tip);
  }
  // The rows are laid out now rather than on the view's next timer, which
  // would come after the frame being prepared is painted and paint again.
  if (isVisible()) executeDelayedItemsLayout();
  applying_ = false;
}

void TreeList::Rebuild(const std::vector<runtime::RowSnapshot>& rows, bool tree, const QString& tip) {
  clear();
  MarkCurrentChosen();
  items_.clear();
  setRootIsDecorated(tree);
  // The rows are built apart from the view and handed to it at once: the
  // view then takes in one insertion, not one per row and per value set.
  QList<QTreeWidgetItem*> top;
  // Each row hangs under the nearest row above it that is less deep.
  std::vector<std::pair<std::int32_t, QTreeWidgetItem*>> above;  // (depth, row) of the open branches
  for (const runtime::RowSnapshot& row : rows) {
    const std::int32_t depth = Depth(row, tree);
    while (!above.empty() && above.back().first >= depth) above.pop_back();
    auto* item = new QTreeWidgetItem;
    if (above.empty()) {
      top.append(item);
    } else {
      above.back().second->addChild(item);
    }
    item->setData(0, kRecordRole, row.record);
    above.emplace_back(depth, item);
    items_[row.record] = item;
  }
  // Once every row has its children, so that each knows whether it is a branch.
  for (const runtime::RowSnapshot& row : rows) Refresh(items_.at(row.record), row, tree, tip);
  addTopLevelItems(top);
  // Only rows in a view can be unfolded; new branches come folded. New rows
  // fold nothing that a screen reader had heard of, so it hears nothing.
  const QSignalBlocker quiet(this);
  for (const runtime::RowSnapshot& row : rows) {
    QTreeWidgetItem* item = items_.at(row.record);
    if (item->childCount() > 0 && row.level >= 0) item->setExpanded(true);
  }
}

void TreeList::Refresh(QTreeWidgetItem* item, const runtime::RowSnapshot& row, bool tree, const QString& tip) {
  const QString text = QString::fromLatin1(row.text.data(), static_cast<qsizetype>(row.text.size()));
  if (item->text(0) != text) item->setText(0, text);
  item->setToolTip(0, tip);
  SetColour(item, kNormalForegroundRole, row.normal_fg);
  SetColour(item, kNormalBackgroundRole, row.normal_bg);
  SetColour(item, kSelectedForegroundRole, row.selected_fg);
  SetColour(item, kSelectedBackgroundRole, row.selected_bg);
  const bool folded = row.level < 0;
  if (item->childCount() > 0 && item->isExpanded() == folded) item->setExpanded(!folded);
  // A screen reader hears a row's level and fold in a tree; the rows of a
  // flat list have neither.
  QString state;
  if (tree) {
    state = QStringLiteral("Nivel %1").arg(std::abs(row.level));
    if (item->childCount() > 0) state += folded ? QStringLiteral(", contraído") : QStringLiteral(", expandido");
  }
  item->setData(0, Qt::AccessibleDescriptionRole, state);
}

void TreeList::SetSelected(std::int32_t record, Scroll scroll, int above, int below) {
  applying_ = true;
  QTreeWidgetItem* item = ItemOf(record);
  selected_ = item ? record : 0;
  ShowSelected(item);
  if (item && scroll == Scroll::ToRow) {
    QTreeWidgetItem* last = item;
    for (int i = 0; i < below && itemBelow(last); ++i) last = itemBelow(last);
    QTreeWidgetItem* first = item;
    for (int i = 0; i < above && itemAbove(first); ++i) first = itemAbove(first);
    scrollToItem(last);
    scrollToItem(first);
    scrollToItem(item);
  }
  applying_ = false;
}

void TreeList::ShowSelected(QTreeWidgetItem* item) {
  if (!item) {
    setCurrentItem(nullptr);
    clearSelection();
  } else if (hasFocus()) {
    setCurrentItem(item);
  } else {
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selectionModel()->select(indexFromItem(item), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
}

void TreeList::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  // After the list's own focus has been announced, so that a screen reader
  // hears the row last.
  QMetaObject::invokeMethod(this, &TreeList::RestoreCurrent, Qt::QueuedConnection);
}

void TreeList::RestoreCurrent() {
  QTreeWidgetItem* item = ItemOf(selected_);
  if (!hasFocus() || !item || currentItem() == item) return;
  const bool was_applying = applying_;
  applying_ = true;
  setCurrentItem(item);
  applying_ = was_applying;
}

void TreeList::MarkCurrentChosen() {
  const bool was_applying = applying_;
  applying_ = true;
  setCurrentIndex(QModelIndex());
  applying_ = was_applying;
}

void TreeList::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  // A menu of the list's own keeps the focus within it.
  if (event->reason() == Qt::PopupFocusReason) return;
  const bool was_applying = applying_;
  applying_ = true;
  ShowSelected(ItemOf(selected_));
  applying_ = was_applying;
}

void TreeList::ReportFold(QTreeWidgetItem* item) {
  if (!QAccessible::isActive() || !item) return;
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
  QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
  if (!table) return;
  // The row's place among the rows shown, which is how the list's
  // accessible interface counts its cells.
  int row = 0;
  for (QTreeWidgetItem* above = itemAbove(item); above; above = itemAbove(above)) ++row;
  QAccessibleInterface* cell = table->cellAt(row, 0);
  if (!cell) return;
  QAccessible::State changed;
  changed.expanded = true;
  changed.collapsed = true;
  QAccessibleStateChangeEvent event(list->object(), changed);
  event.setChild(list->indexOfChild(cell));
  QAccessible::updateAccessibility(&event);
}

void TreeList::ShowAtTop(std::int32_t record) {
  QTreeWidgetItem* item = ItemOf(record);
  if (!item) return;
  // The outermost folded branch above the row is what the person sees of it.
  for (QTreeWidgetItem* above = item->parent(); above; above = above->parent()) {
    if (!above->isExpanded()) item = above;
  }
  scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void TreeList::keyPressEvent(QKeyEvent* event) {
  // A key that comes before the row was made current acts on that row.
  RestoreCurrent();
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
    emit Confirmed(RecordOf(currentItem()));
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

// Dotted lines from every row to its parent and its next sibling, and a box
// with + (folded) or - (open) on every row that has rows under it.
void TreeList::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  if (!rootIsDecorated()) return;
  const QTreeWidgetItem* item = itemFromIndex(index);
  if (!item) return;
  const int step = indentation();
  painter->save();
  // The selection colours the row's text only, as in the suite's lists; the
  // lines stand on the row's own background.
  const QColor row_background = index.data(kNormalBackgroundRole).value<QColor>();
  painter->fillRect(rect, row_background.isValid() ? row_background : palette().color(QPalette::Base));
  QPen line(palette().color(QPalette::Mid));
  line.setStyle(Qt::DotLine);
  painter->setPen(line);

  auto has_next_sibling = [this](const QTreeWidgetItem* row) {
    const QTreeWidgetItem* parent = row->parent();
    const int at = parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(row))
                          : indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row));
    const int count = parent ? parent->childCount() : topLevelItemCount();
    return at + 1 < count;
  };

  const int top = rect.top();
  const int bottom = rect.bottom();
  const int middle = rect.center().y();
  int cell = rect.right() + 1 - step;  // left edge of the row's own cell
  const int centre = cell + step / 2;
  const bool first_row = !item->parent() && indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) == 0;
  painter->drawLine(centre, first_row ? middle : top, centre, has_next_sibling(item) ? bottom : middle);
  painter->drawLine(centre, middle, cell + step - 2, middle);
  // The lines of the ancestors that go on below this row.
  for (const QTreeWidgetItem* above = item->parent(); above; above = above->parent()) {
    cell -= step;
    if (has_next_sibling(above)) painter->drawLine(cell + step / 2, top, cell + step / 2, bottom);
  }

  if (item->childCount() > 0) {
    const QRect box(centre - kBoxSize / 2, middle - kBoxSize / 2, kBoxSize - 1, kBoxSize - 1);
    painter->setPen(palette().color(QPalette::Dark));
    painter->setBrush(palette().color(QPalette::Base));
    painter->drawRect(box);
    painter->setPen(palette().color(QPalette::Text));
    painter->drawLine(box.left() + 2, middle, box.right() - 2, middle);
    if (!item->isExpanded()) painter->drawLine(centre, box.top() + 2, centre, box.bottom() - 2);
  }
  painter->restore();
}

}  // namespace qtdisplay
