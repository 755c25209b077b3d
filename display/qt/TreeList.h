#pragma once
// The widget of a list control: rows from a snapshot, as a tree drawn with
// lines and plus/minus boxes where the list has a tree column, flat where it
// has none. Only the person's doings are signalled (a highlight moved, a row
// confirmed by double click or Enter, a branch folded or unfolded); what the
// window sets is shown quietly. Items carry their record number (kRecordRole)
// and expose their level and folded state to screen readers, who hear each
// fold; the selected row is the current one only while the list has the
// focus, so that it never claims a focus that is elsewhere. GUI thread.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <QTreeWidget>

#include "runtime/display/Snapshot.h"

namespace qtdisplay {

class RowDelegate;

class TreeList final : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TreeList(QWidget* parent);

  RowDelegate& Delegate() const { return *delegate_; }

  // Shows `rows`; a row's branch is folded where its level is negative. Keeps
  // the scroll position. `tip` is every row's tip (the column's).
  void SetRows(const std::vector<runtime::RowSnapshot>& rows, bool tree, const QString& tip);
  // Makes `record` the selected row (0: none), scrolled into view when asked
  // with `above` and `below` rows around it in view where the list has them.
  enum class Scroll { Keep, ToRow };
  void SetSelected(std::int32_t record, Scroll scroll, int above = 0, int below = 0);
  // Scrolls so that `record` (or the folded branch that hides it) is the top row.
  void ShowAtTop(std::int32_t record);

  QTreeWidgetItem* ItemOf(std::int32_t record) const;
  // The selected row, nullptr when none; the current one too while the list
  // has the focus.
  QTreeWidgetItem* SelectedItem() const { return ItemOf(selected_); }
  static std::int32_t RecordOf(const QTreeWidgetItem* item);

 signals:
  void Highlighted(int record);
  void Confirmed(int record);
  void Folded(int record, bool folded);

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Rebuild(const std::vector<runtime::RowSnapshot>& rows, bool tree, const QString& tip);
  void Refresh(QTreeWidgetItem* item, const runtime::RowSnapshot& row, bool tree, const QString& tip);
  // Makes `item` the current row while the list has the focus, and only
  // selected while it has not: a screen reader takes the current row for the
  // one with the focus.
  void ShowSelected(QTreeWidgetItem* item);
  // The selected row becomes the current one when the list has the focus.
  void RestoreCurrent();
  // Tells screen readers that the branch of `item` was folded or unfolded.
  void ReportFold(QTreeWidgetItem* item);
  // Keeps the view from making a row current by itself when it gets the focus.
  void MarkCurrentChosen();

  RowDelegate* delegate_;                                         // owned by this widget
  bool applying_ = false;                                         // true while the window's state is being shown
  std::vector<std::pair<std::int32_t, std::int32_t>> structure_;  // (record, depth) of every row shown
  std::map<std::int32_t, QTreeWidgetItem*> items_;                // by record; owned by the widget
  std::int32_t selected_ = 0;                                     // the selected record, 0 none
};

}  // namespace qtdisplay
