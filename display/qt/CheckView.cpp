/*
 * Shows a two-valued control as a tick: snapshots set the tick, and a click goes back as accepted
 * input carrying the matching value.
 */
#include "display/qt/CheckView.h"

namespace qtdisplay {
CheckView::CheckView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), check_(new QCheckBox(client)) {
  QObject::connect(check_, &QCheckBox::clicked, check_, [this](bool ticked) {
    runtime::Input input;
    input.kind = runtime::InputKind::Accept;
    input.value = values_.Accepted(ticked);
    Post(std::move(input));
  });
}

void CheckView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot*,
                          const runtime::ControlChanges& changes) {
  // Taken from every snapshot, before Ticked() below and ahead of any later click, since both work
  // from the values held here.
  values_.Take(now);
  if (changes.text) check_->setText(FromLatin1(now.text));
  if (changes.value) {
    const QSignalBlocker quiet(check_);
    check_->setChecked(values_.Ticked(now.value));
  }
}

}  // namespace qtdisplay
