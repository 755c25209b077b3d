#pragma once
// One runtime window on the screen: a top-level window whose client area holds
// the controls at their places in dialog units, with a status bar below it.
// It is built and kept up to date from the window's snapshots only, and sends
// the person's doings (resizing, the close box, keys, each control's input) to
// the window's own thread with runtime::PostInput. GUI thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <QMainWindow>

#include "display/qt/ControlHost.h"
#include "display/qt/DialogUnits.h"
#include "runtime/display/Snapshot.h"
#include "runtime/window/WindowChanges.h"

namespace qtdisplay {

class ControlView;
class ImageLibrary;

class WindowView final : public QMainWindow, public ControlHost {
  Q_OBJECT
 public:
  WindowView(std::uint64_t id, ImageLibrary& images);
  ~WindowView() override;

  std::uint64_t Id() const { return id_; }
  // The snapshot last applied; nullptr before the first.
  const runtime::WindowSnapshot* Snapshot() const { return snapshot_.get(); }
  void Apply(std::shared_ptr<const runtime::WindowSnapshot> snapshot);
  // The runtime closed the window: it leaves the screen without asking.
  void CloseForGood();

  QWidget* Client() const { return client_; }
  ControlView* Control(int number) const;
  QWidget* ControlWidget(int number) const;
  // The keyboard focus moved to `widget` of this window: the window's thread
  // hears which control has it, unless the window itself put it there.
  void FocusMoved(QWidget* widget);

  // ControlHost.
  void Post(runtime::Input input) override;
  ImageLibrary& Images() override { return images_; }
  const DialogUnits& Units() const override { return units_; }
  void ShowHint(QWidget* near, const QString& text) override;
  std::int64_t WindowAttribute(int number) const override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyWindow(const runtime::WindowSnapshot& now, const runtime::WindowChanges& changes);
  void ApplyControls(const runtime::WindowSnapshot& now, const runtime::WindowSnapshot* before,
                     const runtime::WindowChanges& changes);
  void ApplyVisibility();
  void ClientResized();

  const std::uint64_t id_;
  ImageLibrary& images_;
  QWidget* client_;  // owned by this window
  DialogUnits units_;
  std::shared_ptr<const runtime::WindowSnapshot> snapshot_;
  std::map<int, std::unique_ptr<ControlView>> controls_;  // by number
  std::map<QObject*, int> widget_controls_;               // control widget -> number, for focus messages
  bool applying_ = false;                                 // the window's own changes raise no input
  bool closing_for_good_ = false;
  std::optional<QPoint> hidden_at_;  // where the window was when it was last hidden
  runtime::ClientSize asked_size_;
};

}  // namespace qtdisplay
