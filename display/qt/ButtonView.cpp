#include "display/qt/ButtonView.h"

#include "display/qt/ImageLibrary.h"

namespace qtdisplay {

ButtonView::ButtonView(ControlHost& host, const runtime::ControlSnapshot& control, QWidget* client)
    : ControlView(host, control.number), button_(new QPushButton(client)) {
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] {
    runtime::Input input;
    input.kind = runtime::InputKind::Accept;
    Post(std::move(input));
  });
}

void ButtonView::ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot*,
                           const runtime::ControlChanges& changes) {
  if (changes.text) {
    button_->setText(FromLatin1(now.text));
    // The caption keeps its underlined letter, but the mnemonic is the
    // window's: Alt and the letter go to its thread as a key, which presses
    // the button there, as in every display. A shortcut of the button's own
    // would press it a second time.
    button_->setShortcut(QKeySequence());
  }
  if (changes.icon) {
    button_->setIcon(Host().Images().Icon(now.icon));
    if (const QSize size = Host().Images().NativeSize(now.icon); !size.isEmpty()) button_->setIconSize(size);
  }
}

}  // namespace qtdisplay
