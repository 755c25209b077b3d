#pragma once
// Reads icon (.ico) and cursor (.cur) files: every image they hold, with a
// cursor's hot spot. Images may be 32-bit colour with alpha, 24-bit with the
// transparency mask, or PNG-compressed. Malformed input gives nullopt and a
// reason, never a crash. Pure; any thread (QImage is safe off the GUI thread).

#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace qtdisplay {

struct IconImage {
  QImage image;     // ARGB32
  QPoint hot_spot;  // cursors only; (0, 0) in an icon
};

enum class IconKind { Icon, Cursor };

struct IconFile {
  IconKind kind = IconKind::Icon;
  std::vector<IconImage> images;  // in the order of the file's directory
};

std::optional<IconFile> ReadIconFile(const QByteArray& bytes, std::string* error = nullptr);

}  // namespace qtdisplay
