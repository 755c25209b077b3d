/*
 * Joins the runtime's inbox to Qt's event loop. A post to this thread queues TakeMessages, which
 * empties the inbox through Take; Take notes tree threads and lists notice lines. The buttons work
 * outward, starting trees through the host or posting to those still alive. Both directions share
 * trees_, used on the GUI thread alone, while wake_due_ is the one member other threads touch.
 */
#include "apps/suite/gui/FrameWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "apps/host/TreeNotices.h"
#include "runtime/thread/Thread.h"
#include "tavrix/module/Interface.h"

namespace suite {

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
    // Three posts before the drain runs queue one call: the first finds false and schedules, the
    // other two find true.
    if (!wake_due_.exchange(true)) QMetaObject::invokeMethod(this, &FrameWindow::TakeMessages, Qt::QueuedConnection);
  });
  TakeMessages();  // what came before the waker
}

// The waker captures this, so it has to be gone before the members are.
FrameWindow::~FrameWindow() {
  // Once this returns the waker is not running and will not run again.
  runtime::SetInboxWaker({});
}

void FrameWindow::TakeMessages() {
  // Cleared before the loop: a message arriving after the last TryMessage then queues a new drain.
  // Cleared afterwards, it could wait unseen until the next post.
  wake_due_.store(false);
  while (const std::optional<runtime::Message> message = runtime::TryMessage()) Take(*message);
}

void FrameWindow::Take(const runtime::Message& message) {
  const hostkit::TreeNotice notice = hostkit::NoticeOf(message);
  if (notice.tree) trees_.insert(*notice.tree);
  if (!notice.line.empty()) Notice(QString::fromLatin1(notice.line.data(), static_cast<qsizetype>(notice.line.size())));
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
  // Noted at once, so ShowTrees reaches the tree before its notice is taken; the set absorbs the
  // later repeat.
  trees_.insert(thread);
  statusBar()->showMessage(QStringLiteral("Árbol iniciado en el hilo %1").arg(thread));
}

void FrameWindow::ShowTrees() {
  int shown = 0;
  for (runtime::ThreadNumber thread : TreeThreads()) {
    runtime::Post(tavrix::kShowTreeEvent, 0, thread);
    ++shown;
  }
  statusBar()->showMessage(shown == 0 ? QStringLiteral("No hay ningún árbol abierto")
                                      : QStringLiteral("Mostrar árbol: %1 hilo(s)").arg(shown));
}

// trees_ only grows, so threads that have ended are filtered out at each call.
std::set<runtime::ThreadNumber> FrameWindow::TreeThreads() const {
  std::set<runtime::ThreadNumber> alive;
  for (runtime::ThreadNumber thread : trees_) {
    if (runtime::IsAlive(thread)) alive.insert(thread);
  }
  return alive;
}

// Accepting only hides the window; the object lives on until its owner destroys it, after the
// event loop has ended.
void FrameWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}

}  // namespace suite
