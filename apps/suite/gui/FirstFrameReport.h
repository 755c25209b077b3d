#pragma once
// For measuring the suite's start: with kFirstFrameVariable set in the
// environment, RunGui opens a tree window at start, as a press of
// "Administración" does, and this object watches for the first frame that
// the first tree window paints. Once that frame is on the backing store it
// writes "first_frame_ns=N" on standard output (N: the steady clock in
// nanoseconds, CLOCK_MONOTONIC, so that the process that started the suite
// can compare it with its own clock) and emits Painted once.
//
// Construct, use and destroy on the GUI thread, after QApplication.

#include <QObject>

namespace suite {

inline constexpr char kFirstFrameVariable[] = "TAVRIX_REPORT_FIRST_FRAME";

// Whether the environment asks for the report.
bool FirstFrameWanted();

class FirstFrameReport final : public QObject {
  Q_OBJECT
 public:
  FirstFrameReport();
  ~FirstFrameReport() override;

 signals:
  void Painted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Report();

  bool seen_ = false;  // a tree window's paint has been seen; the report is on its way
};

}  // namespace suite
