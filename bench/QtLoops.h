#pragma once
// Qt's side of the comparisons: QThreads, each running its own event loop
// with the dispatcher asked for, and objects living in them that are sent
// QEvents with QCoreApplication::postEvent().
//
// Qt picks a thread's dispatcher when the thread starts, from QT_NO_GLIB in
// the environment; QtLoops sets it for the start of its threads and checks
// the dispatcher each one got. Create and destroy on the benchmark's thread,
// with the QCoreApplication alive.

#include <QEvent>
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

enum class QtDispatcher { Glib, Unix };

inline constexpr QEvent::Type kQtWork = QEvent::Type(QEvent::User + 1);
inline constexpr QEvent::Type kQtPing = QEvent::Type(QEvent::User + 2);
inline constexpr QEvent::Type kQtGo = QEvent::Type(QEvent::User + 3);

// A QEvent with a number in it.
class QtCountEvent : public QEvent {
 public:
  QtCountEvent(Type type, int count) : QEvent(type), count(count) {}
  const int count;
};

// A QObject whose events go to a function, on the object's thread.
class QtHandler : public QObject {
 public:
  explicit QtHandler(std::function<void(QEvent&)> handle) : handle_(std::move(handle)) {}
  bool event(QEvent* event) override {
    if (event->type() < QEvent::User) return QObject::event(event);
    handle_(*event);
    return true;
  }

 private:
  std::function<void(QEvent&)> handle_;
};

class QtLoops {
 public:
  QtLoops(int count, QtDispatcher dispatcher);
  ~QtLoops();
  QtLoops(const QtLoops&) = delete;
  QtLoops& operator=(const QtLoops&) = delete;

  // Empty when every thread runs the dispatcher asked for; else what it runs.
  const std::string& Mismatch() const { return mismatch_; }
  // Gives `handler` to loop `loop`: it lives and handles its events there.
  QtHandler* Place(int loop, std::unique_ptr<QtHandler> handler);

 private:
  std::vector<std::unique_ptr<QThread>> threads_;
  std::vector<std::unique_ptr<QtHandler>> handlers_;
  std::string mismatch_;
};

}  // namespace bench
