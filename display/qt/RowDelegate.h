#pragma once
// Draws a list's rows in their own colours: the normal pair while a row is
// not selected, the selected pair while it is, each colour falling back to
// the list's palette where the row leaves it at "no colour". The text keeps
// the column's indent and alignment. GUI thread.

#include <QStyledItemDelegate>

#include "runtime/description/ListFormat.h"

namespace qtdisplay {

// Item data roles that the list's items carry.
enum RowRole {
  kRecordRole = Qt::UserRole + 1,  // the record number, from 1
  kNormalForegroundRole,           // QColor; absent for "no colour"
  kNormalBackgroundRole,
  kSelectedForegroundRole,
  kSelectedBackgroundRole,
};

class RowDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit RowDelegate(QObject* parent = nullptr);

  void SetIndent(int pixels) { indent_ = pixels; }
  void SetAlign(runtime::Align align) { align_ = align; }
  // 0: the font's own height.
  void SetRowHeight(int pixels) { row_height_ = pixels; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int indent_ = 0;
  runtime::Align align_ = runtime::Align::Left;
  int row_height_ = 0;
};

}  // namespace qtdisplay
