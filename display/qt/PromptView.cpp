#include "display/qt/PromptView.h"

namespace qtdisplay {

PromptView::PromptView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), label_(new QLabel(client)) {
  label_->setTextFormat(Qt::PlainText);
  // As the system's static text: words wrap inside the control's box, from its top.
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PromptView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot*,
                           const runtime::ControlChanges& changes) {
  if (changes.text) label_->setText(WithoutMnemonic(now.text));
}

}  // namespace qtdisplay
