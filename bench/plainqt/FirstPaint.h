#pragma once
// Tells when a top-level window has painted its first frame: an event filter
// on the application sees the window's first paint event, and the window's
// children paint in the same pass, so the frame is whole once control is
// back in the event loop; Painted is emitted there. Reports the first window
// that `accepts` takes, once; Rearm watches for the next one that the new
// `accepts` takes. GUI thread only.

#include <functional>

#include <QObject>

class QWidget;

namespace plainqt {

class FirstPaint final : public QObject {
  Q_OBJECT
 public:
  using Accepts = std::function<bool(QWidget* window)>;
  explicit FirstPaint(Accepts accepts);
  ~FirstPaint() override;

  void Rearm(Accepts accepts);

 signals:
  void Painted(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Accepts accepts_;
  bool seen_ = false;
};

}  // namespace plainqt
