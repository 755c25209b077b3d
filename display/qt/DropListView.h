#pragma once
// A drop-down list: one row high while closed, up to its drop rows when
// opened, every row of its list flat. Choosing a row accepts it (after moving
// the highlight there when it was elsewhere). GUI thread.

#include <memory>
#include <vector>

#include <QComboBox>

#include "display/qt/ControlView.h"

class QStandardItemModel;

namespace qtdisplay {

class DropListView final : public ControlView {
 public:
  DropListView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client);
  QWidget* Widget() const override { return combo_; }
  QComboBox* Combo() const { return combo_; }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override;

 private:
  void Choose(int index);
  void ShowSelected(std::int32_t record);

  QComboBox* combo_;                                               // owned by the window's client widget
  QStandardItemModel* model_;                                      // the combo box's rows; owned by the combo box
  std::int32_t selected_ = 0;                                      // the row the window last showed as selected
  std::shared_ptr<const std::vector<runtime::RowSnapshot>> rows_;  // the rows shown
};

}  // namespace qtdisplay
