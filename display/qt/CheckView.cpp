/*
 * Joins a check box to a control's value: a click posts the true or false value held here, and a
 * changed value sets the tick by a comparison that ignores trailing blanks.
 */
#include "display/qt/CheckView.h"

namespace qtdisplay {
namespace {

std::string Clipped(std::string text) {
  // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

CheckView::CheckView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), check_(new QCheckBox(client)) {
  QObject::connect(check_, &QCheckBox::clicked, check_, [this](bool ticked) {
    runtime::Input input;
    input.kind = runtime::InputKind::Accept;
    input.value = ticked ? true_value_ : false_value_;
    Post(std::move(input));
  });
}

void CheckView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before) {
  // An empty value in the snapshot keeps the one already held, at first "1".
  if (!now.true_value.empty()) true_value_ = now.true_value;
  if (!now.false_value.empty()) false_value_ = now.false_value;
  check_->setText(FromLatin1(now.text));
  if (!before || before->value != now.value) {
    const QSignalBlocker quiet(check_);
    check_->setChecked(Clipped(now.value) == Clipped(true_value_));
  }
}

}  // namespace qtdisplay
