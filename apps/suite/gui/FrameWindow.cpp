#include "apps/suite/gui/FrameWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "runtime/thread/Thread.h"

namespace suite {
namespace {

// Notification codes and the event that thread 1 deals in with the trees.
constexpr std::uint32_t kTreeOpened = 1;
constexpr std::uint32_t kTreeHidden = 2;
constexpr int kShowTree = 99999;

}  // namespace

FrameWindow::FrameWindow(hostkit::TreeHost& host)
    : host_(host),
      administration_(new QPushButton(QStringLiteral("&Administración"))),
      show_tree_(new QPushButton(QStringLiteral("&Mostrar árbol"))),
      notices_(new QListWidget) {
  setWindowTitle(QStringLiteral("TAVRIX"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(administration_);
  buttons->addWidget(show_tree_);
  buttons->addStretch();
  layout->addLayout(buttons);
  auto* caption = new QLabel(QStringLiteral("A&visos recibidos por el hilo 1"));
  caption->setBuddy(notices_);
  layout->addWidget(caption);
  layout->addWidget(notices_);
  setCentralWidget(central);
  // The status bar is there from the start, so that the first message does
  // not lay the window out again under the person's eyes.
  statusBar();
  administration_->setToolTip(QStringLiteral("Abre el árbol de administración en un hilo nuevo"));
  show_tree_->setToolTip(QStringLiteral("Vuelve a mostrar los árboles ocultos"));
  notices_->setAccessibleName(QStringLiteral("Avisos recibidos por el hilo 1"));
  resize(520, 320);

  connect(administration_, &QPushButton::clicked, this, &FrameWindow::OpenTree);
  connect(show_tree_, &QPushButton::clicked, this, &FrameWindow::ShowTrees);

  // The waker runs on the posting thread: it only schedules the drain here.
  runtime::SetInboxWaker([this] {
    if (!wake_due_.exchange(true)) QMetaObject::invokeMethod(this, &FrameWindow::TakeMessages, Qt::QueuedConnection);
  });
  TakeMessages();  // what came before the waker
}

FrameWindow::~FrameWindow() {
  // Once this returns the waker is not running and will not run again.
  runtime::SetInboxWaker({});
}

void FrameWindow::TakeMessages() {
  wake_due_.store(false);
  while (const std::optional<runtime::Message> message = runtime::TryMessage()) Take(*message);
}

void FrameWindow::Take(const runtime::Message& message) {
  if (const auto* notify = std::get_if<runtime::NotifyMessage>(&message)) {
    switch (notify->code) {
      case kTreeOpened:
        trees_.insert(notify->from);
        Notice(QStringLiteral("1: se abrió un árbol en el hilo %1").arg(notify->from));
        return;
      case kTreeHidden:
        trees_.insert(notify->from);
        Notice(notify->parameter == 0
                   ? QStringLiteral("2: el árbol del hilo %1 se ocultó; no inició ningún hilo").arg(notify->from)
                   : QStringLiteral("2: el árbol del hilo %1 se ocultó; inició el hilo %2")
                         .arg(notify->from)
                         .arg(notify->parameter));
        return;
      default:
        Notice(QStringLiteral("%1: aviso del hilo %2 con el parámetro %3")
                   .arg(notify->code)
                   .arg(notify->from)
                   .arg(notify->parameter));
        return;
    }
  }
  if (const auto* posted = std::get_if<runtime::EventMessage>(&message)) {
    Notice(QStringLiteral("evento %1 del hilo %2").arg(posted->event).arg(posted->from));
  }
  // Input for a window of thread 1: the frame is no runtime window; none comes.
}

void FrameWindow::Notice(const QString& text) {
  notices_->addItem(text);
  notices_->scrollToBottom();
}

void FrameWindow::OpenTree() {
  const runtime::ThreadNumber thread = host_.OpenTree();
  if (thread == runtime::kNoThread) {
    statusBar()->showMessage(QStringLiteral("No se pudo iniciar el árbol"));
    return;
  }
  trees_.insert(thread);
  statusBar()->showMessage(QStringLiteral("Árbol iniciado en el hilo %1").arg(thread));
}

void FrameWindow::ShowTrees() {
  int shown = 0;
  for (runtime::ThreadNumber thread : TreeThreads()) {
    runtime::Post(kShowTree, 0, thread);
    ++shown;
  }
  statusBar()->showMessage(shown == 0 ? QStringLiteral("No hay ningún árbol abierto")
                                      : QStringLiteral("Mostrar árbol: %1 hilo(s)").arg(shown));
}

std::set<runtime::ThreadNumber> FrameWindow::TreeThreads() const {
  std::set<runtime::ThreadNumber> alive;
  for (runtime::ThreadNumber thread : trees_) {
    if (runtime::IsAlive(thread)) alive.insert(thread);
  }
  return alive;
}

void FrameWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}

}  // namespace suite
