/*
 * Starts threads under a temporarily changed QT_NO_GLIB, then runs a blocking call in each loop to
 * learn which dispatcher it got. Handlers live in their loop's thread but are owned here, so the
 * destructor ends every loop before freeing them.
 */
#include "QtLoops.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QMetaObject>
#include <QtGlobal>

namespace bench {

namespace {

const char* ClassOf(QtDispatcher dispatcher) {
  return dispatcher == QtDispatcher::Glib ? "QEventDispatcherGlib" : "QEventDispatcherUNIX";
}

}  // namespace

QtLoops::QtLoops(int count, QtDispatcher dispatcher) {
  const QByteArray before = qgetenv("QT_NO_GLIB");
  // An unset variable and an empty one both read as an empty array, so this tells them apart.
  const bool had = qEnvironmentVariableIsSet("QT_NO_GLIB");
  if (dispatcher == QtDispatcher::Unix) {
    qputenv("QT_NO_GLIB", "1");
  } else {
    qunsetenv("QT_NO_GLIB");
  }
  for (int i = 0; i < count; ++i) {
    threads_.push_back(std::make_unique<QThread>());
    threads_.back()->start();
  }
  for (int i = 0; i < count; ++i) {
    // Once a call has run in the loop, the thread has its dispatcher.
    QtHandler* probe = Place(i, std::make_unique<QtHandler>([](QEvent&) {}));
    QMetaObject::invokeMethod(
        probe, [] {}, Qt::BlockingQueuedConnection);
    const char* got = threads_[static_cast<std::size_t>(i)]->eventDispatcher()->metaObject()->className();
    if (qstrcmp(got, ClassOf(dispatcher)) != 0 && mismatch_.empty()) mismatch_ = got;
  }
  // Restored only after the probes: each new thread reads the variable itself while starting up.
  if (had) {
    qputenv("QT_NO_GLIB", before);
  } else {
    qunsetenv("QT_NO_GLIB");
  }
}

QtLoops::~QtLoops() {
  for (auto& thread : threads_) thread->quit();
  for (auto& thread : threads_) thread->wait();
  // The loops have ended, so no handler is inside an event any more.
  handlers_.clear();
}

QtHandler* QtLoops::Place(int loop, std::unique_ptr<QtHandler> handler) {
  // Qt lets only the object's current thread move it, so the handler must belong to the caller's.
  handler->moveToThread(threads_[static_cast<std::size_t>(loop)].get());
  handlers_.push_back(std::move(handler));
  return handlers_.back().get();
}

}  // namespace bench
