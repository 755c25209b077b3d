/*
 * Shows a runtime message request as a Qt box and passes the person's choice to a callback.
 * OpenMessageBox adds the offered buttons from a fixed table and remembers which runtime button
 * each stands for; the finished handler uses those pairs to find the answer. Dismiss shares a
 * property with that handler, which keeps a withdrawn box from answering.
 */
#include "display/qt/MessageBoxes.h"

#include <array>
#include <utility>

#include <QAbstractButton>
#include <QPushButton>

namespace qtdisplay {
namespace {

struct ButtonInfo {
  runtime::Button button;
  QMessageBox::StandardButton standard;
  const char* caption;  // as the suite's users read it
};

// In the order the box lays them out.
constexpr std::array<ButtonInfo, 8> kButtons{{
    {runtime::Button::Ok, QMessageBox::Ok, "Aceptar"},
    {runtime::Button::Yes, QMessageBox::Yes, "&Sí"},
    {runtime::Button::No, QMessageBox::No, "&No"},
    {runtime::Button::Abort, QMessageBox::Abort, "&Anular"},
    {runtime::Button::Retry, QMessageBox::Retry, "&Reintentar"},
    {runtime::Button::Ignore, QMessageBox::Ignore, "&Omitir"},
    {runtime::Button::Cancel, QMessageBox::Cancel, "Cancelar"},
    {runtime::Button::Help, QMessageBox::Help, "Ayuda"},
}};

QMessageBox::Icon ToQt(runtime::MessageIcon icon) {
  switch (icon) {
    case runtime::MessageIcon::Exclamation: return QMessageBox::Warning;
    case runtime::MessageIcon::Information: return QMessageBox::Information;
    case runtime::MessageIcon::Question: return QMessageBox::Question;
    case runtime::MessageIcon::Error: return QMessageBox::Critical;
    case runtime::MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Set on the box by Dismiss and read by the finished handler.
constexpr char kDismissed[] = "tavrixDismissed";

}  // namespace

QString MessageText(const std::string& latin1) {
  // The order of the replacements does not matter; "A|B\r\nC" becomes three lines either way.
  QString text = QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('|'), QLatin1Char('\n'));
  return text;
}

QMessageBox* OpenMessageBox(const runtime::MessageRequest& request, QWidget* over,
                            std::function<void(runtime::Button)> answered) {
  auto* box = new QMessageBox(over);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Without a window to block, the box is not modal.
  box->setWindowModality(over ? Qt::WindowModal : Qt::NonModal);
  box->setWindowTitle(QString::fromLatin1(request.title.data(), static_cast<qsizetype>(request.title.size())));
  box->setText(MessageText(request.text));
  // Plain text keeps Qt from reading markup in the message, so "<b>" shows as typed.
  box->setTextFormat(Qt::PlainText);
  box->setIcon(ToQt(request.icon));

  // The request holds its buttons as a set of bits, one for each runtime button.
  unsigned offered = request.buttons;
  if (offered == 0) offered = unsigned(runtime::Button::Ok);  // a box always has a way out
  std::vector<std::pair<QAbstractButton*, runtime::Button>> buttons;
  for (const ButtonInfo& info : kButtons) {
    if (!(offered & unsigned(info.button))) continue;
    QPushButton* button = box->addButton(info.standard);
    // The captions replace Qt's own and are read as UTF-8 because "Sí" is not ASCII.
    button->setText(QString::fromUtf8(info.caption));
    if (request.default_button == info.button) box->setDefaultButton(button);
    buttons.emplace_back(button, info.button);
  }
  // Closed without a button (Escape, the close box): the runtime's answer for that.
  const runtime::Button closed = runtime::ClosedAnswer(request);
  // When the closed answer is not among the offered buttons, no escape button is set here.
  for (const auto& [button, which] : buttons) {
    if (which == closed) box->setEscapeButton(button);
  }

  // The handler runs after this function has returned, so it holds its own copies of the button
  // pairs and the callback.
  QObject::connect(box, &QMessageBox::finished, box, [box, buttons, closed, answered = std::move(answered)](int) {
    if (box->property(kDismissed).toBool()) return;
    // Stays as the answer unless the clicked button is one of the pairs.
    runtime::Button answer = closed;
    for (const auto& [button, which] : buttons) {
      if (box->clickedButton() == button) answer = which;
    }
    answered(answer);
  });
  box->open();
  return box;
}

void Dismiss(QMessageBox* box) {
  // The mark is set before anything else, so a finished signal from here on returns without
  // calling back.
  box->setProperty(kDismissed, true);
  box->hide();
  // Hiding is not closing, so WA_DeleteOnClose does not act and the deletion is asked for here.
  // The caller must not use the pointer afterwards.
  box->deleteLater();
}

}  // namespace qtdisplay
