#pragma once
// A check box: ticked when the screen value is the control's true value. A
// click accepts it with the new value (its true or false value). GUI thread.

#include <QCheckBox>

#include "display/qt/ControlView.h"

namespace qtdisplay {

class CheckView final : public ControlView {
 public:
  CheckView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client);
  QWidget* Widget() const override { return check_; }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override;

 private:
  QCheckBox* check_;  // owned by the window's client widget
  runtime::CheckValues values_;
};

}  // namespace qtdisplay
