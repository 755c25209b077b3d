#include "display/qt/ControlView.h"

#include <QPalette>
#include <QWidget>

#include "display/qt/Colours.h"
#include "display/qt/Fonts.h"

namespace qtdisplay {

ControlView::ControlView(ControlHost& host, int number) : host_(host), number_(number) {}

ControlView::~ControlView() = default;

QString ControlView::AccessibleName(const runtime::ControlSnapshot& control) {
  const QString caption = WithoutMnemonic(control.text);
  if (!caption.trimmed().isEmpty()) return caption.trimmed();
  if (!control.tip.empty()) return FromLatin1(control.tip);
  if (!control.message.empty()) return FromLatin1(control.message);
  if (control.format) {
    for (const runtime::ListColumn& column : control.format->columns) {
      if (!column.header.empty()) return FromLatin1(column.header);
      if (!column.tip.empty()) return FromLatin1(column.tip);
    }
  }
  QString name = FromLatin1(control.name);
  if (name.startsWith(QLatin1Char('?'))) name.remove(0, 1);
  return name;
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
  widget->setToolTip(FromLatin1(now.tip));
  widget->setStatusTip(FromLatin1(now.message));
  widget->setAccessibleName(AccessibleName(now));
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
