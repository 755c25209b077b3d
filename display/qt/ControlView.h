#pragma once
// One control of a window on the screen, built and kept up to date from the
// window's snapshots. The base class applies what every kind shares (place,
// Hide and Disable, tip, status-bar message, accessible name, font, colours);
// each kind applies the rest and turns the person's doings into input for the
// window's thread. GUI thread only.

#include <memory>

#include <QString>

#include "display/qt/ControlHost.h"
#include "runtime/display/ControlChanges.h"
#include "runtime/display/Snapshot.h"

class QWidget;

namespace qtdisplay {

class ControlView {
 public:
  ControlView(ControlHost& host, int number);
  virtual ~ControlView();
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  int Number() const { return number_; }
  virtual QWidget* Widget() const = 0;
  // Whether the window places this control (a tab's page is placed by its sheet).
  virtual bool Placed() const { return true; }

  // Brings the widget to `now`; `before` is the snapshot last applied,
  // nullptr the first time. Visibility is the window's (tabs decide it).
  void Apply(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before);

  // The name a screen reader says (runtime/display/ControlTexts.h).
  static QString AccessibleName(const runtime::ControlSnapshot& control);

 protected:
  // `changes`: what differs from `before` (runtime/display/ControlChanges.h).
  virtual void ApplyKind(const runtime::ControlSnapshot& now, const runtime::ControlSnapshot* before,
                         const runtime::ControlChanges& changes) = 0;
  // Posts input for this control.
  void Post(runtime::Input input) const;
  ControlHost& Host() const { return host_; }

 private:
  ControlHost& host_;
  int number_;
};

// A view for the control's kind, its widget a child of `client`. `parent` is
// the view of the control's sheet or tab, nullptr when it stands on the window.
std::unique_ptr<ControlView> MakeControlView(ControlHost& host, const runtime::ControlSnapshot& control,
                                             QWidget* client, ControlView* parent);

// Latin-1 text of a snapshot as a QString.
inline QString FromLatin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A caption as the person reads it: "&&" is a "&" of its own, a lone "&"
// only marks the mnemonic letter and is dropped.
QString WithoutMnemonic(const std::string& latin1);

}  // namespace qtdisplay
