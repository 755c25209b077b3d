#pragma once
// A button: its caption with the mnemonic letter underlined and its icon. A
// click is accepted input for the window; Alt with the letter is a key for the
// window, whose thread presses the button (QtDisplay forwards it). GUI thread.

#include <QPushButton>

#include "display/qt/ControlView.h"

namespace qtdisplay {

class ButtonView final : public ControlView {
 public:
  ButtonView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client);
  QWidget* Widget() const override { return button_; }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override;

 private:
  QPushButton* button_;  // owned by the window's client widget
};

}  // namespace qtdisplay
