#include "display/qt/QtDisplay.h"

#include <map>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include "display/qt/ImageLibrary.h"
#include "display/qt/KeyCodes.h"
#include "display/qt/MessageBoxes.h"
#include "display/qt/WindowView.h"
#include "runtime/display/NoteDrain.h"
#include "runtime/display/ViewsInOrder.h"
#include "runtime/window/Keys.h"

namespace qtdisplay {

using runtime::DisplayNote;
using runtime::MessageClosedNote;
using runtime::NoteQueue;
using runtime::WindowClosedNote;

struct QtDisplay::Private {
  NoteQueue queue;  // the one part that runtime threads touch; locked inside
  // Everything below is the GUI thread's.
  runtime::NoteDrain drain;
  ImageLibrary images;
  runtime::ViewsInOrder<WindowView> views;
  struct OpenBox {
    std::uint64_t window = 0;
    QPointer<QMessageBox> box;
  };
  std::map<runtime::MessageId, OpenBox> boxes;
};

QtDisplay::QtDisplay(QObject* parent) : QObject(parent), private_(std::make_unique<Private>()) {
  if (QThread::currentThread() == qApp->thread()) {
    Attach();
    return;
  }
  // Made off the GUI thread (a host's own application runs there): the
  // display goes to that thread, and joins the application on its first turn,
  // before any note it is given is shown.
  moveToThread(qApp->thread());
  QMetaObject::invokeMethod(this, &QtDisplay::Attach, Qt::QueuedConnection);
}

void QtDisplay::Attach() {
  qApp->installEventFilter(this);
  // However the focus moved (a click, Tab, a mnemonic, the window coming
  // back to the front), the window's thread is told where it is now.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now) return;
    for (auto& [id, view] : private_->views) {
      if (view.get() == now->window()) view->FocusMoved(now);
    }
  });
}

QtDisplay::~QtDisplay() {
  qApp->removeEventFilter(this);
  for (auto& [id, open] : private_->boxes) {
    if (open.box) Dismiss(open.box);
  }
}

void QtDisplay::WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) { Queue(std::move(snapshot)); }
void QtDisplay::WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) { Queue(std::move(snapshot)); }
void QtDisplay::WindowClosed(std::uint64_t window) { Queue(WindowClosedNote{window}); }
void QtDisplay::MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) { Queue(std::move(request)); }
void QtDisplay::MessageClosed(runtime::MessageId id) { Queue(MessageClosedNote{id}); }

void QtDisplay::Queue(DisplayNote note) {
  if (private_->queue.Push(std::move(note)) == NoteQueue::Wake::Needed) {
    QMetaObject::invokeMethod(this, &QtDisplay::Drain, Qt::QueuedConnection);
  }
}

void QtDisplay::Flush() { Drain(); }

// The order of the notes and which of them show are the runtime's
// (NoteDrain); this is how each one shows with Qt's widgets.
class QtDisplay::Shower final : public runtime::NoteShower {
 public:
  explicit Shower(QtDisplay& display) : display_(display), p_(*display.private_) {}

  void ShowWindow(const std::shared_ptr<const runtime::WindowSnapshot>& snapshot) override {
    const std::uint64_t id = snapshot->id;
    p_.views.FindOrMake(id, [&] { return std::make_unique<WindowView>(id, p_.images); }).Apply(snapshot);
    emit display_.WindowApplied(id, snapshot->version);
  }
  void CloseWindow(std::uint64_t window) override {
    WindowView* view = p_.views.Find(window);
    if (!view) return;
    view->CloseForGood();
    // Deleted on the next turn: a signal of one of its widgets may be what
    // brought us here.
    p_.views.Take(window).release()->deleteLater();
    emit display_.WindowGone(window);
  }
  void OpenMessage(const std::shared_ptr<const runtime::MessageRequest>& request) override {
    WindowView* over = p_.views.Find(request->window);
    const runtime::MessageId id = request->id;
    QMessageBox* box = OpenMessageBox(*request, over && over->isVisible() ? over : nullptr,
                                      [id](runtime::Button button) { runtime::AnswerMessage(id, button); });
    p_.boxes[id] = Private::OpenBox{request->window, box};
    emit display_.MessageShown(id);
  }
  void CloseMessage(runtime::MessageId id) override {
    if (auto found = p_.boxes.find(id); found != p_.boxes.end()) {
      if (found->second.box && found->second.box->isVisible()) Dismiss(found->second.box);
      p_.boxes.erase(found);
    }
  }

 private:
  QtDisplay& display_;
  Private& p_;
};

void QtDisplay::Drain() {
  Shower shower(*this);
  // The layouts that the new and changed widgets asked for settle now, not
  // after the window system's expose: this runs as a queued call, and what
  // it posts would otherwise run after the first paint and paint again.
  if (private_->drain.Drain(private_->queue, shower)) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
}

ImageLibrary& QtDisplay::Images() { return private_->images; }

WindowView* QtDisplay::View(std::uint64_t window) const { return private_->views.Find(window); }

std::vector<WindowView*> QtDisplay::Views() const { return private_->views.All(); }

QMessageBox* QtDisplay::MessageBoxOver(std::uint64_t window) const {
  for (const auto& [id, open] : private_->boxes) {
    if (open.window == window && open.box && open.box->isVisible()) return open.box;
  }
  return nullptr;
}

bool QtDisplay::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  auto* view = widget ? qobject_cast<WindowView*>(widget->window()) : nullptr;
  if (!view) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const std::optional<int> code = RuntimeKeyCode(key->key(), key->modifiers());
  if (!code || !view->Snapshot() || !runtime::key::WindowTakesKey(*view->Snapshot(), *code)) return false;
  // An alerted key and a button's mnemonic belong to the window, whichever
  // control has the focus: its thread decides what they do.
  key->accept();
  if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
    runtime::Input input;
    input.kind = runtime::InputKind::Key;
    input.key = *code;
    view->Post(std::move(input));
  }
  return true;
}

}  // namespace qtdisplay
