/*
 * Shows a runtime window as a QMainWindow with its control widgets, and sends what the person does
 * there back as runtime::Input. State comes in through Apply, which swaps the snapshot, has the
 * differences planned, and then sees to the window, the controls and their visibility before it
 * shows or hides anything. While it runs, applying_ is up, and FocusMoved and ClientResized stay
 * silent, so the window's own changes do not return as the person's. Sizes are heard through an
 * event filter on the client, keys and the close box through Qt's handlers, and all of these end
 * in Post.
 */
#include "display/qt/WindowView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolTip>
#include <QWindow>

#include "display/qt/Colours.h"
#include "display/qt/ControlView.h"
#include "display/qt/Fonts.h"
#include "display/qt/ImageLibrary.h"
#include "display/qt/KeyCodes.h"
#include "display/qt/SheetView.h"
#include "runtime/display/ControlChanges.h"
#include "runtime/display/Display.h"
#include "runtime/window/DesktopKeys.h"

namespace qtdisplay {
namespace {

constexpr int kHintMilliseconds = 5000;

}  // namespace

WindowView::WindowView(std::uint64_t id, ImageLibrary& images)
    // The units come with the first snapshot's font; none are used before.
    : id_(id), images_(images), client_(new QWidget(this)), units_(1, 1) {
  setCentralWidget(client_);
  client_->setAutoFillBackground(true);
  client_->installEventFilter(this);
  statusBar()->setSizeGripEnabled(true);
}

WindowView::~WindowView() {
  // The views refer to widgets that the client owns; they go first.
  controls_.clear();
}

ControlView* WindowView::Control(int number) const {
  const auto found = controls_.find(number);
  return found == controls_.end() ? nullptr : found->second.get();
}

QWidget* WindowView::ControlWidget(int number) const {
  ControlView* view = Control(number);
  return view ? view->Widget() : nullptr;
}

// Walks up from the focused widget to the first one known as a control's, so that of two nested
// controls the inner one is reported. A widget outside every control, such as one in the status
// bar, sends nothing.
void WindowView::FocusMoved(QWidget* widget) {
  if (applying_) return;
  // The widget with the focus may be a part of a control's (a sheet's tab bar).
  for (QObject* at = widget; at != nullptr && at != client_; at = at->parent()) {
    if (const auto found = widget_controls_.find(at); found != widget_controls_.end()) {
      runtime::Input input;
      input.kind = runtime::InputKind::Focus;
      input.control = found->second;
      Post(std::move(input));
      return;
    }
  }
}

void WindowView::Post(runtime::Input input) {
  // False when the window has gone meanwhile; its close is on its way here.
  runtime::PostInput(id_, std::move(input));
}

void WindowView::ShowHint(QWidget* near, const QString& text) {
  statusBar()->showMessage(text, kHintMilliseconds);
  // The tip opens at the lower left corner of `near`; without a widget the hint is in the status
  // bar alone.
  if (near) QToolTip::showText(near->mapToGlobal(QPoint(0, near->height())), text, near);
}

std::int64_t WindowView::WindowAttribute(int number) const {
  return snapshot_ ? runtime::AttributeOf(*snapshot_, number) : 0;
}

void WindowView::Apply(std::shared_ptr<const runtime::WindowSnapshot> snapshot) {
  applying_ = true;
  // Held until the end of the call, since the plan and the controls compare with it through plain
  // pointers. Null at the first snapshot.
  const std::shared_ptr<const runtime::WindowSnapshot> before = std::move(snapshot_);
  snapshot_ = std::move(snapshot);
  const runtime::WindowChanges changes = runtime::PlanWindow(before.get(), *snapshot_, isVisible());
  // The window goes first because a new font changes units_, which the controls can ask for
  // through Units(). Visibility goes last because it asks the views, some of which ApplyControls
  // may only just have made.
  ApplyWindow(*snapshot_, changes);
  ApplyControls(*snapshot_, before.get(), changes);
  ApplyVisibility();

  if (changes.screen == runtime::WindowChanges::Screen::Show) {
    // Back where it was when hidden, asked of the window system even when Qt
    // thinks it is there still: told nothing, the window system places it
    // anew, wherever it puts a new window.
    if (hidden_at_ && windowHandle()) windowHandle()->setFramePosition(*hidden_at_);
    hidden_at_.reset();
    show();
  } else if (changes.screen == runtime::WindowChanges::Screen::Hide) {
    // pos() counts from the frame's corner, as setFramePosition does, so hiding and showing does
    // not shift the window by the height of its title bar.
    hidden_at_ = pos();
    hide();
  }
  if (changes.raise || changes.activate) raise();
  if (changes.activate) activateWindow();
  // Once laid out, the client area gets exactly the size the window asked for.
  if (isVisible()) {
    const QSize wanted = units_.ToPixels(asked_size_.Width(), asked_size_.Height());
    // Adds only what the client area lacks, which leaves room for the status bar. A window of
    // 400x320 with a client of 400x290, where 400x300 is wanted, becomes 400x330.
    if (client_->size() != wanted) resize(size() + wanted - client_->size());
  }
  applying_ = false;
}

void WindowView::ApplyWindow(const runtime::WindowSnapshot& now, const runtime::WindowChanges& changes) {
  // The font must come before size and place: both are given in dialog units, and those are
  // measured from it.
  if (changes.font) {
    const QFont font = ToQFont(now.font);
    client_->setFont(font);
    units_ = DialogUnits(font);
  }
  if (changes.title) setWindowTitle(FromLatin1(now.title));
  if (changes.icon) {
    const QIcon icon = images_.Icon(now.icon);
    setWindowIcon(icon.isNull() ? QIcon() : icon);
  }
  if (changes.background) {
    QPalette palette = client_->palette();
    const QColor background = ToQColor(now.background);
    // The palette is a copy of the client's present one, so without a valid colour the default
    // must be put back, or the former background would stay.
    palette.setColor(QPalette::Window, background.isValid() ? background : QPalette().color(QPalette::Window));
    client_->setPalette(palette);
  }
  if (asked_size_.FromWindow(changes, now)) {
    const QSize client = units_.ToPixels(now.width, now.height);
    // Before the window is shown its layout has not settled, so the status bar's preferred height
    // stands in for the real difference; Apply corrects the size once the window is visible. With
    // a client of 300 pixels and a hint of 22, the window is made 322 high.
    const int below = isVisible() ? height() - client_->height() : statusBar()->sizeHint().height();
    resize(client.width(), client.height() + below);
  }
  if (changes.place) {
    move(units_.ToPixelsX(now.x), units_.ToPixelsY(now.y));
    hidden_at_.reset();  // the window's own place wins over the one it was hidden at
  }
}

void WindowView::ApplyControls(const runtime::WindowSnapshot& now, const runtime::WindowSnapshot* before,
                               const runtime::WindowChanges& changes) {
  bool created = false;
  for (const runtime::ControlSnapshot& control : now.controls) {
    if (controls_.count(control.number) == 0) {
      // The parent is looked up among the views made so far, so a parent has to precede its
      // children in the snapshot to be found. A view is made when its number first turns up and
      // stays until the window goes.
      std::unique_ptr<ControlView> view = MakeControlView(*this, control, client_, Control(control.parent));
      QWidget* widget = view->Widget();
      widget_controls_[widget] = control.number;
      widget->installEventFilter(this);
      if (auto* sheet = dynamic_cast<SheetView*>(view.get())) {
        // A change of page by the person brings no snapshot with it, so what lies on the pages is
        // shown or hidden at once from the present one.
        connect(sheet->Tabs(), &QTabWidget::currentChanged, this, [this] { ApplyVisibility(); });
      }
      controls_[control.number] = std::move(view);
      created = true;
    }
    controls_[control.number]->Apply(control, before ? before->Find(control.number) : nullptr);
  }
  // A new widget starts on top of its siblings, so the whole stacking is done again. Each raise()
  // goes above the last and each lower() below it: with A and B lying underneath and C and D not,
  // siblings end up, from the bottom, as B, A, C, D.
  if (created) {
    for (const runtime::ControlSnapshot& control : now.controls) {
      ControlView& view = *controls_[control.number];
      if (!view.Placed()) continue;
      runtime::LiesUnderneath(control.kind) ? view.Widget()->lower() : view.Widget()->raise();
    }
  }
  // Only now, as the control to be focused may have been made in the loop above.
  if (changes.focus) {
    if (QWidget* widget = ControlWidget(now.focus)) widget->setFocus(Qt::OtherFocusReason);
  }
}

void WindowView::ApplyVisibility() {
  if (!snapshot_) return;
  const auto shows_what_lies_on = [this](int number) {
    const auto* tab = dynamic_cast<const TabView*>(Control(number));
    // A number that belongs to no tab view, or to no view at all, counts as showing what lies on
    // it.
    return !tab || tab->Current();
  };
  for (const auto& [number, view] : controls_) {
    if (view->Placed()) view->Widget()->setVisible(runtime::ControlInSight(*snapshot_, number, shows_what_lies_on));
  }
}

void WindowView::CloseForGood() {
  // Set before close(), which calls closeEvent before it returns; otherwise the close would be
  // turned into a mere request.
  closing_for_good_ = true;
  close();
}

void WindowView::closeEvent(QCloseEvent* event) {
  if (closing_for_good_) {
    event->accept();
    return;
  }
  // The window's thread decides whether it closes.
  event->ignore();
  runtime::Input input;
  input.kind = runtime::InputKind::CloseRequest;
  Post(std::move(input));
}

void WindowView::keyPressEvent(QKeyEvent* event) {
  // Keys no control took: those the window hears go to its thread.
  const std::optional<int> code = RuntimeKeyCode(event->key(), event->modifiers());
  if (!code || !runtime::key::WindowHearsUntakenKey(*code)) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  runtime::Input input;
  input.kind = runtime::InputKind::Key;
  input.key = *code;
  Post(std::move(input));
  event->accept();
}

void WindowView::ClientResized() {
  // Sizes set by Apply, or by layout while the window is hidden, are not the person's.
  if (applying_ || !isVisible()) return;
  const int width = units_.ToUnitsX(client_->width());
  const int height = units_.ToUnitsY(client_->height());
  if (!asked_size_.FromPerson(width, height)) return;
  runtime::Input input;
  input.kind = runtime::InputKind::Resize;
  input.width = width;
  input.height = height;
  Post(std::move(input));
}

bool WindowView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    ClientResized();
  } else if (event->type() == QEvent::FocusIn) {
    if (const auto found = widget_controls_.find(watched); found != widget_controls_.end() && snapshot_) {
      const runtime::ControlSnapshot* control = snapshot_->Find(found->second);
      if (control && !control->message.empty()) {
        // Without a time limit, unlike a hint: the message stays until another replaces it or the
        // focus enters a control that has none.
        statusBar()->showMessage(FromLatin1(control->message));
      } else {
        statusBar()->clearMessage();
      }
    }
  }
  // The filter only listens; the event still reaches the widget.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace qtdisplay
