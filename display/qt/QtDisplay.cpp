#include "display/qt/QtDisplay.h"

#include <algorithm>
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
#include "runtime/window/Keys.h"

namespace qtdisplay {

using runtime::DisplayNote;
using runtime::MessageClosedNote;
using runtime::NoteQueue;
using runtime::WindowClosedNote;

struct QtDisplay::Private {
  NoteQueue queue;  // the one part that runtime threads touch; locked inside
  // Everything below is the GUI thread's.
  ImageLibrary images;
  std::map<std::uint64_t, std::unique_ptr<WindowView>> views;
  std::vector<std::uint64_t> opened;  // window ids in the order they opened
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

void QtDisplay::Drain() {
  // What the windows' threads sent while the last notes were being shown is
  // shown in the same turn, before anything is painted: a window's thread
  // fills its lists right after it opens, and building the new window takes
  // longer than that, so its first frame shows them instead of being drawn
  // empty and then again. Bounded, so that a busy thread cannot hold the GUI
  // thread; what comes later has its own wake.
  constexpr int kRounds = 3;
  bool shown = false;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<DisplayNote> notes = private_->queue.TakeAll();
    if (notes.empty()) break;
    for (const DisplayNote& note : notes) Show(note);
    shown = true;
  }
  // The layouts that the new and changed widgets asked for settle now, not
  // after the window system's expose: this runs as a queued call, and what
  // it posts would otherwise run after the first paint and paint again.
  if (shown) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void QtDisplay::Show(const DisplayNote& note) {
  Private& p = *private_;
  if (const auto* snapshot = std::get_if<std::shared_ptr<const runtime::WindowSnapshot>>(&note)) {
    const std::uint64_t id = (*snapshot)->id;
    std::unique_ptr<WindowView>& view = p.views[id];
    if (!view) {
      view = std::make_unique<WindowView>(id, p.images);
      p.opened.push_back(id);
    }
    view->Apply(*snapshot);
    emit WindowApplied(id, (*snapshot)->version);
  } else if (const auto* request = std::get_if<std::shared_ptr<const runtime::MessageRequest>>(&note)) {
    WindowView* over = View((*request)->window);
    const runtime::MessageId id = (*request)->id;
    QMessageBox* box = OpenMessageBox(**request, over && over->isVisible() ? over : nullptr,
                                      [id](runtime::Button button) { runtime::AnswerMessage(id, button); });
    p.boxes[id] = Private::OpenBox{(*request)->window, box};
    emit MessageShown(id);
  } else if (const auto* closed = std::get_if<MessageClosedNote>(&note)) {
    // Answered here, or the runtime stopped waiting (its window went).
    if (auto found = p.boxes.find(closed->id); found != p.boxes.end()) {
      if (found->second.box && found->second.box->isVisible()) Dismiss(found->second.box);
      p.boxes.erase(found);
    }
  } else {
    const std::uint64_t id = std::get<WindowClosedNote>(note).window;
    if (auto found = p.views.find(id); found != p.views.end()) {
      found->second->CloseForGood();
      // Deleted on the next turn: a signal of one of its widgets may be what
      // brought us here.
      found->second.release()->deleteLater();
      p.views.erase(found);
      p.opened.erase(std::remove(p.opened.begin(), p.opened.end(), id), p.opened.end());
      emit WindowGone(id);
    }
  }
}

ImageLibrary& QtDisplay::Images() { return private_->images; }

WindowView* QtDisplay::View(std::uint64_t window) const {
  const auto found = private_->views.find(window);
  return found == private_->views.end() ? nullptr : found->second.get();
}

std::vector<WindowView*> QtDisplay::Views() const {
  std::vector<WindowView*> views;
  for (std::uint64_t id : private_->opened) views.push_back(View(id));
  return views;
}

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
