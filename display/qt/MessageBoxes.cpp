/*
 * Builds a message box from a request and reports its outcome as one runtime button. The runtime
 * decides the lines, buttons, captions and the answer for a box closed without a press; the code
 * here maps them to Qt and remembers which Qt button stands for which answer. A box ends in one of
 * two ways: Qt's finished signal leads to the callback, or Dismiss marks the box first so that the
 * callback is not run.
 */
#include "display/qt/MessageBoxes.h"

#include <utility>

#include <QAbstractButton>
#include <QPushButton>
#include <QStringList>

#include "display/qt/ControlView.h"
#include "runtime/display/BoxLayout.h"

namespace qtdisplay {
namespace {

QMessageBox::StandardButton ToQt(runtime::Button button) {
  switch (button) {
    case runtime::Button::Ok: return QMessageBox::Ok;
    case runtime::Button::Yes: return QMessageBox::Yes;
    case runtime::Button::No: return QMessageBox::No;
    case runtime::Button::Abort: return QMessageBox::Abort;
    case runtime::Button::Retry: return QMessageBox::Retry;
    case runtime::Button::Ignore: return QMessageBox::Ignore;
    case runtime::Button::Cancel: return QMessageBox::Cancel;
    case runtime::Button::Help: return QMessageBox::Help;
    case runtime::Button::None: break;
  }
  return QMessageBox::NoButton;
}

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

// A dynamic property set by Dismiss; until then it reads as an invalid value, which toBool() turns
// into false.
constexpr char kDismissed[] = "tavrixDismissed";

}  // namespace

QString MessageText(const std::string& latin1) {
  QStringList lines;
  for (const std::string& line : runtime::BoxLines(latin1)) lines.append(FromLatin1(line));
  return lines.join(QLatin1Char('\n'));
}

QMessageBox* OpenMessageBox(const runtime::MessageRequest& request, QWidget* over,
                            std::function<void(runtime::Button)> answered) {
  auto* box = new QMessageBox(over);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(over ? Qt::WindowModal : Qt::NonModal);
  box->setWindowTitle(FromLatin1(request.title));
  box->setText(MessageText(request.text));
  // Otherwise Qt could take the message for rich text and read tags in it as markup.
  box->setTextFormat(Qt::PlainText);
  box->setIcon(ToQt(request.icon));

  std::vector<std::pair<QAbstractButton*, runtime::Button>> buttons;
  for (const runtime::Button which : runtime::BoxButtons(request)) {
    QPushButton* button = box->addButton(ToQt(which));
    button->setText(QString::fromLatin1(runtime::Caption(which)));
    if (request.default_button == which) box->setDefaultButton(button);
    buttons.emplace_back(button, which);
  }
  // Closed without a button (Escape, the close box): the runtime's answer for that.
  const runtime::Button closed = runtime::ClosedAnswer(request);
  // When the closing answer has no button in the box, no escape button is set here, and the
  // handler below still reports that answer.
  for (const auto& [button, which] : buttons) {
    if (which == closed) box->setEscapeButton(button);
  }

  QObject::connect(box, &QMessageBox::finished, box, [box, buttons, closed, answered = std::move(answered)](int) {
    if (box->property(kDismissed).toBool()) return;
    // Stands when clickedButton() is null or matches none. With Yes and No shown, a press on No
    // makes the loop replace it with No.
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
  // Marked before hiding, so that a finished signal from here on finds the mark.
  box->setProperty(kDismissed, true);
  box->hide();
  // Hiding is not closing, so WA_DeleteOnClose does not act and the deletion is asked for here.
  box->deleteLater();
}

}  // namespace qtdisplay
