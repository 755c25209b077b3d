#include "display/qt/PromptView.h"

namespace qtdisplay {

PromptView::PromptView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), label_(new QLabel(client)) {
  label_->setTextFormat(Qt::PlainText);
}

void PromptView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot*) {
  label_->setText(WithoutMnemonic(now.text));
}

}  // namespace qtdisplay
