#pragma once
// What a control's view needs from the window that holds it. Implemented by
// WindowView; GUI thread.

#include <cstdint>

#include <QString>

#include "display/qt/DialogUnits.h"
#include "runtime/thread/Input.h"

class QWidget;

namespace qtdisplay {

class ImageLibrary;

class ControlHost {
 public:
  virtual ~ControlHost() = default;
  // Queues the person's input for the window's thread.
  virtual void Post(runtime::Input input) = 0;
  virtual ImageLibrary& Images() = 0;
  virtual const DialogUnits& Units() const = 0;
  // Tells the person something short next to `near` and in the status bar.
  virtual void ShowHint(QWidget* near, const QString& text) = 0;
  // A runtime attribute of the window in its latest snapshot; 0 when unset.
  virtual std::int64_t WindowAttribute(int number) const = 0;
};

}  // namespace qtdisplay
