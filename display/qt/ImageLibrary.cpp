/*
 * Finds image files by name and keeps what they decode to. The three public getters go through
 * Load, which searches the added folders and then the built-in one, and stores the outcome under
 * the lower-case name. AddFolder empties that store, so later requests search again.
 */
#include "display/qt/ImageLibrary.h"

#include <QDir>
#include <QFile>
#include <QPixmap>

#include "display/qt/IconFile.h"

namespace qtdisplay {
namespace {

constexpr char kBuiltInFolder[] = ":/images";

// The file named `name` in `folder`, in any letter case of the name.
QString FindIn(const QString& folder, const QString& name) {
  // An exact match avoids listing the folder; otherwise the first entry that differs only in
  // letter case is taken.
  const QDir dir(folder);
  if (dir.exists(name)) return dir.filePath(name);
  for (const QString& entry : dir.entryList(QDir::Files)) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  }
  return {};
}

}  // namespace

ImageLibrary::ImageLibrary() = default;

void ImageLibrary::AddFolder(const QString& folder) {
  folders_ << folder;
  entries_.clear();  // a folder added later may hold a nearer copy
}

// Misses are stored too, as an empty entry, so an unknown name is searched for once until a folder
// is added. The returned reference stays valid until AddFolder clears the map.
const ImageLibrary::Entry& ImageLibrary::Load(const std::string& name) {
  const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  const std::string key = wanted.toLower().toStdString();
  if (auto found = entries_.find(key); found != entries_.end()) return found->second;

  Entry entry;
  QStringList folders = folders_;
  folders << QString::fromLatin1(kBuiltInFolder);
  for (const QString& folder : folders) {
    const QString path = wanted.isEmpty() ? QString() : FindIn(folder, wanted);
    if (path.isEmpty()) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const std::optional<IconFile> icons = ReadIconFile(file.readAll());
    // A file that cannot be opened or decoded does not end the search; the next folder is tried.
    if (!icons) continue;
    for (const IconImage& image : icons->images) entry.icon.addPixmap(QPixmap::fromImage(image.image));
    // The front image exists because ReadIconFile refuses a file without images.
    entry.size = icons->images.front().image.size();
    if (icons->kind == IconKind::Cursor) {
      const IconImage& first = icons->images.front();
      entry.cursor = QCursor(QPixmap::fromImage(first.image), first.hot_spot.x(), first.hot_spot.y());
    }
    break;
  }
  return entries_.emplace(key, std::move(entry)).first->second;
}

QIcon ImageLibrary::Icon(const std::string& name) { return Load(name).icon; }
QSize ImageLibrary::NativeSize(const std::string& name) { return Load(name).size; }
std::optional<QCursor> ImageLibrary::Cursor(const std::string& name) { return Load(name).cursor; }

}  // namespace qtdisplay
