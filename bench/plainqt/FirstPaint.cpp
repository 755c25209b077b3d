/*
 * Sees the application's events, picks the first paint of an accepted window and reports it later
 * from the event loop.
 */
#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace plainqt {

FirstPaint::FirstPaint(Accepts accepts) : accepts_(std::move(accepts)) {
  QCoreApplication::instance()->installEventFilter(this);
}

FirstPaint::~FirstPaint() { QCoreApplication::instance()->removeEventFilter(this); }

void FirstPaint::Rearm(Accepts accepts) {
  accepts_ = std::move(accepts);
  seen_ = false;
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
  if (seen_ || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!widget->isWindow() || !accepts_(widget)) return false;
  // Set before the timer is queued, so a repaint arriving ahead of Painted queues no second one.
  seen_ = true;
  // The QPointer turns null if the window is destroyed first, so Painted can carry nullptr.
  QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(widget)] { emit Painted(window); });
  return false;
}

}  // namespace plainqt
