#pragma once
// Whether the desktop can be shown, asked before a QApplication exists: Qt
// ends the process when the platform it starts finds no display, so the
// suite looks first. The platform is Qt's choice: the ones that
// QT_QPA_PLATFORM names (X for "xcb", Wayland for "wayland...", none for
// the others, such as "offscreen"), else X at DISPLAY, else Wayland at
// WAYLAND_DISPLAY. An X display answers when a connection to it is made as
// Qt makes it; a Wayland display when its socket takes a connection.
//
// When only a Wayland display answers and QT_QPA_PLATFORM names none, the
// platform to ask Qt for is "wayland" (Qt would try X first), provided Qt has
// that platform. Before any QApplication; any thread.

#include <optional>
#include <string>

namespace qtdisplay {

// nullopt when the desktop can be shown, with `platform` the platform to
// start Qt with (empty: Qt's own choice); else why not, as one line without
// the program's name ("no display answers at DISPLAY=:99").
std::optional<std::string> DesktopUnreachable(std::string& platform);

}  // namespace qtdisplay
