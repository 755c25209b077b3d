#include "display/qt/ControlView.h"

#include <QPalette>
#include <QWidget>

#include "display/qt/Colours.h"
#include "display/qt/Fonts.h"

namespace qtdisplay {

ControlView::ControlView(ControlHost& host, int number) : host_(host), number_(number) {}

ControlView::~ControlView() = default;

QString ControlView::AccessibleName(const runtime::ControlSnapshot& control) {
  const QString caption = WithoutMnemonic(control.text).trimmed();
  if (!caption.isEmpty()) return caption;
  if (!control.tip.empty()) return FromLatin1(control.tip);
  if (!control.accessible_name.empty()) return FromLatin1(control.accessible_name);
  if (!control.message.empty()) return FromLatin1(control.message);
  if (control.format) {
    for (const runtime::ListColumn& column : control.format->columns) {
      if (!column.header.empty()) return FromLatin1(column.header);
      if (!column.tip.empty()) return FromLatin1(column.tip);
    }
  }
  // What the control is, never its name in the description ("?LIST2"), which
  // means nothing to the person.
  switch (control.kind) {
    case runtime::ControlKind::Button: return QStringLiteral("Botón");
    case runtime::ControlKind::Entry: return QStringLiteral("Campo de texto");
    case runtime::ControlKind::Check: return QStringLiteral("Casilla");
    case runtime::ControlKind::List: return QStringLiteral("Lista");
    case runtime::ControlKind::DropList: return QStringLiteral("Lista desplegable");
    case runtime::ControlKind::Sheet: return QStringLiteral("Hoja de pestañas");
    case runtime::ControlKind::Tab: return QStringLiteral("Pestaña");
    case runtime::ControlKind::Prompt: return QStringLiteral("Texto");
    case runtime::ControlKind::Group: return QStringLiteral("Grupo");
  }
  return QString();
}

QString WithoutMnemonic(const std::string& latin1) {
  const QString text = FromLatin1(latin1);
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
      out += QLatin1Char('&');
      ++i;
    }
  }
  return out;
}

void ControlView::Apply(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before) {
  QWidget* widget = Widget();
  if (Placed()) {
    widget->setGeometry(host_.Units().ToPixels(now.x, now.y, now.width, now.height));
  }
  widget->setEnabled(!now.disabled);
  // Only what changed: a screen reader hears every new name, and the window
  // sends a snapshot after every event.
  if (!before || before->tip != now.tip) widget->setToolTip(FromLatin1(now.tip));
  if (!before || before->message != now.message) widget->setStatusTip(FromLatin1(now.message));
  if (const QString name = AccessibleName(now); widget->accessibleName() != name) widget->setAccessibleName(name);
  // A new widget already has the window's font and palette: only what the
  // control sets of its own is given to it (each one is handed down to the
  // widget's children).
  if (before ? before->font != now.font : now.font.has_value()) {
    widget->setFont(now.font ? ToQFont(*now.font) : QFont());
  }
  const bool coloured = ToQColor(now.background).isValid() || ToQColor(now.foreground).isValid();
  if (before ? before->background != now.background || before->foreground != now.foreground : coloured) {
    QPalette palette;  // the window's, for whatever is not set here
    if (const QColor background = ToQColor(now.background); background.isValid()) {
      palette.setColor(QPalette::Base, background);
      palette.setColor(QPalette::Window, background);
      palette.setColor(QPalette::Button, background);
    }
    if (const QColor foreground = ToQColor(now.foreground); foreground.isValid()) {
      palette.setColor(QPalette::Text, foreground);
      palette.setColor(QPalette::WindowText, foreground);
      palette.setColor(QPalette::ButtonText, foreground);
    }
    widget->setPalette(palette);
  }
  ApplyKind(now, before);
}

void ControlView::Post(runtime::Input input) const {
  input.control = number_;
  host_.Post(std::move(input));
}

}  // namespace qtdisplay
