/*
 * Finds out whether a display answers by connecting to it and closing the connection at once.
 * DesktopUnreachable() reads the environment and takes one of two ways: a QT_QPA_PLATFORM list is
 * followed item by item until one can start, otherwise X is tried and then Wayland. Each refusal
 * is kept as text, so that a failure can name the displays that were tried.
 */
#include "display/qt/DesktopProbe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QString>

namespace qtdisplay {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// An empty name is refused first, because xcb_connect would otherwise be left to choose a display
// by itself.
bool XAnswers(const std::string& display) {
  if (display.empty()) return false;
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);  // also what a failed connect returns
  return answers;
}

// The socket is $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY, or the name itself where
// it is a path; "wayland-0" where WAYLAND_DISPLAY is not set.
bool WaylandAnswers(std::string name) {
  if (name.empty()) name = "wayland-0";
  std::string path = name;
  // With XDG_RUNTIME_DIR=/run/user/1000 the name wayland-0 becomes /run/user/1000/wayland-0; a
  // name starting with a slash needs no folder.
  if (name.front() != '/') {
    const std::string folder = Variable("XDG_RUNTIME_DIR");
    if (folder.empty()) return false;
    path = folder + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating null must fit too, so a path as long as sun_path is already refused; the copy
  // below takes size() + 1 bytes.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

// An unset variable gives an empty list, and empty parts between colons are dropped.
QStringList Folders(const char* variable) {
  return QString::fromLocal8Bit(qgetenv(variable)).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// Whether Qt has a Wayland platform among its platform plugins, where Qt
// looks for them.
bool QtHasWayland() {
  // Folders from this variable hold the platform plugins directly; those from the other two
  // sources hold them in a "platforms" subfolder.
  QStringList folders = Folders("QT_QPA_PLATFORM_PLUGIN_PATH");
  for (const QString& folder : Folders("QT_PLUGIN_PATH")) folders << folder + QStringLiteral("/platforms");
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  for (const QString& folder : folders) {
    if (!QDir(folder).entryList({QStringLiteral("*wayland*")}, QDir::Files).isEmpty()) return true;
  }
  return false;
}

std::string Where(const std::string& name, const std::string& value) { return name + "=" + value; }

}  // namespace

std::optional<std::string> DesktopUnreachable(std::string& platform) {
  platform.clear();
  const std::string x = Variable("DISPLAY");
  const std::string wayland = Variable("WAYLAND_DISPLAY");
  const std::string platforms = Variable("QT_QPA_PLATFORM");
  if (!platforms.empty()) {
    // Qt tries the platforms of the list in order, each "name" or "name:options".
    std::vector<std::string> refused;
    std::string_view rest = platforms;
    while (!rest.empty()) {
      const std::size_t semicolon = rest.find(';');
      const std::string_view item = rest.substr(0, semicolon);
      // For "xcb:a;offscreen" the first round takes "xcb:a", named "xcb", and leaves "offscreen";
      // without a further semicolon the rest becomes empty and the loop ends.
      rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon + 1);
      const std::string_view name = item.substr(0, item.find(':'));
      if (name.empty()) continue;
      if (name == "xcb") {
        // The platform stays empty on success here, since Qt reads the same variable and makes the
        // choice itself.
        if (XAnswers(x)) return std::nullopt;
        refused.push_back(x.empty() ? "DISPLAY is not set" : "no display answers at " + Where("DISPLAY", x));
      } else if (name.starts_with("wayland")) {
        if (WaylandAnswers(wayland)) return std::nullopt;
        refused.push_back("no display answers at " + Where("WAYLAND_DISPLAY", wayland.empty() ? "wayland-0" : wayland));
      } else {
        return std::nullopt;  // a platform of Qt's own, such as offscreen, which needs no display
      }
    }
    // Reached when every item had an empty name, as in ";" or ":x".
    if (refused.empty()) return Where("QT_QPA_PLATFORM", platforms) + " names no platform";
    std::string why;
    for (const std::string& reason : refused) why += (why.empty() ? "" : "; ") + reason;
    return why + " (" + Where("QT_QPA_PLATFORM", platforms) + ")";
  }

  if (XAnswers(x)) return std::nullopt;
  // Tried only when WAYLAND_DISPLAY is set; the wayland-0 default serves only a list that names
  // Wayland.
  if (!wayland.empty() && WaylandAnswers(wayland)) {
    if (!QtHasWayland()) {
      return "a display answers at " + Where("WAYLAND_DISPLAY", wayland) +
             ", but this Qt has no Wayland platform (Debian's qt6-wayland)";
    }
    platform = "wayland";
    return std::nullopt;
  }
  if (x.empty() && wayland.empty())
    return std::string("no graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  std::string where;
  if (!x.empty()) where = Where("DISPLAY", x);
  // With both set, the text reads like "DISPLAY=:1 or WAYLAND_DISPLAY=wayland-1".
  if (!wayland.empty()) where += (where.empty() ? "" : " or ") + Where("WAYLAND_DISPLAY", wayland);
  return "no display answers at " + where;
}

}  // namespace qtdisplay
