#pragma once
// A prompt: a caption on the window. GUI thread.

#include <QLabel>

#include "display/qt/ControlView.h"

namespace qtdisplay {

class PromptView final : public ControlView {
 public:
  PromptView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client);
  QWidget* Widget() const override { return label_; }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override;

 private:
  QLabel* label_;  // owned by the window's client widget
};

}  // namespace qtdisplay
