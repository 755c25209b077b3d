/*
 * Carries a snapshot to a widget in two steps: Apply() sets what all kinds share, then hands the
 * same change plan to the kind's ApplyKind(). Input takes the opposite way, from the kind through
 * Post() to the host. The view keeps no snapshot itself, so its caller supplies the previous one.
 */
#include "display/qt/ControlView.h"

#include <QPalette>
#include <QWidget>

#include "display/qt/Colours.h"
#include "display/qt/Fonts.h"
#include "runtime/display/ControlTexts.h"

namespace qtdisplay {

ControlView::ControlView(ControlHost& host, int number) : host_(host), number_(number) {}

ControlView::~ControlView() = default;

QString ControlView::AccessibleName(const runtime::ControlSnapshot& control) {
  return FromLatin1(runtime::AccessibleName(control));
}

QString WithoutMnemonic(const std::string& latin1) { return FromLatin1(runtime::WithoutMnemonic(latin1)); }

void ControlView::Apply(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before) {
  QWidget* widget = Widget();
  const runtime::ControlChanges changes = runtime::PlanControl(before, now);
  // Set on every call, not only on a change: the pixels depend on the host's units as well as on
  // the snapshot.
  if (Placed()) {
    widget->setGeometry(host_.Units().ToPixels(now.x, now.y, now.width, now.height));
  }
  if (changes.enabled) widget->setEnabled(!now.disabled);
  if (changes.tip) widget->setToolTip(FromLatin1(now.tip));
  if (changes.message) widget->setStatusTip(FromLatin1(now.message));
  if (const QString name = AccessibleName(now); widget->accessibleName() != name) widget->setAccessibleName(name);
  // Each of these is handed down to the widget's children.
  if (changes.font) widget->setFont(now.font ? ToQFont(*now.font) : QFont());
  if (changes.colours) {
    // Starting from an empty palette also undoes an earlier colour: one that is now invalid is
    // left unset and inherited again.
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
  ApplyKind(now, before, changes);
}

void ControlView::Post(runtime::Input input) const {
  // The number is filled in here, replacing whatever the kind's code put there.
  input.control = number_;
  host_.Post(std::move(input));
}

}  // namespace qtdisplay
