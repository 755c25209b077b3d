#pragma once
// A group box: a frame with a caption around other controls. GUI thread.

#include <QGroupBox>

#include "display/qt/ControlView.h"

namespace qtdisplay {

class GroupView final : public ControlView {
 public:
  GroupView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client);
  QWidget* Widget() const override { return group_; }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot*,
                 const runtime::ControlChanges& changes) override {
    if (changes.text) group_->setTitle(FromLatin1(now.text));
  }

 private:
  QGroupBox* group_;  // owned by the window's client widget
};

}  // namespace qtdisplay
