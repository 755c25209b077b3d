#pragma once
// An entry: as long as its picture allows and refusing, with a hint, any
// character that ISO 8859-1 cannot hold. Enter accepts it with its text in
// Latin-1. The text from the window is shown when the window changed it, so
// that what the person is typing is not overwritten by a redraw of the same
// value. GUI thread.

#include <QLineEdit>

#include "display/qt/ControlView.h"

namespace qtdisplay {

class EntryView final : public ControlView {
 public:
  EntryView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client);
  QWidget* Widget() const override { return entry_; }

 protected:
  void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                 const runtime::ControlChanges& changes) override;

 private:
  void Accept();

  QLineEdit* entry_;  // owned by the window's client widget
};

}  // namespace qtdisplay
