#pragma once
// The small window of a sibling library: a title, a few lines of text, an
// optional list of rows, optional buttons of the caller's and a close button.
// It is opened on the thread that builds it, which owns it; Run() shows it and
// runs its loop until the person closes it (a close request, the close button
// or Escape) or the suite asks it to close (event 0x101 posted to the thread).
// Every other event is handed to the caller's hook, which may act on the
// window. Texts are ISO 8859-1.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/window/Window.h"

namespace siblingkit {

enum class WithList { No, Yes };

struct SmallWindowContent {
  std::string name;  // the description's name, e.g. "BERKO$BRWARH"
  std::string title;
  std::vector<std::string> lines;  // one prompt each, one below the other
  WithList list = WithList::No;
  std::vector<std::string> rows;     // the list's rows, when there is a list
  std::vector<std::string> buttons;  // the caller's buttons, before the close button
};

inline constexpr const char* kCloseText = "&Cerrar";

class SmallWindow {
 public:
  using EventHook = std::function<void(SmallWindow&)>;

  explicit SmallWindow(SmallWindowContent content);
  ~SmallWindow();
  SmallWindow(const SmallWindow&) = delete;
  SmallWindow& operator=(const SmallWindow&) = delete;

  runtime::Window& Window();

  // Control numbers: the lines first, then the list, the caller's buttons and
  // the close button, in the order of the description.
  int LineControl(std::size_t index) const;
  int ListControl() const;  // 0 when there is no list
  int ButtonControl(std::size_t index) const;
  int CloseControl() const;

  // Puts the window on the screen.
  void Show();
  // Shows the window if need be and runs its loop until it is closed.
  void Run(const EventHook& hook = {});

 private:
  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace siblingkit
