#pragma once
// The images that windows name ("expandir.ico", "mano.cur"): looked up, in
// any letter case, in the folders added here first and then among the
// module's images built into the display. Loaded once and kept. GUI thread.

#include <map>
#include <optional>
#include <string>

#include <QCursor>
#include <QIcon>
#include <QSize>
#include <QStringList>

namespace qtdisplay {

class ImageLibrary {
 public:
  ImageLibrary();

  // Searched before the built-in images, in the order added.
  void AddFolder(const QString& folder);

  // Every size the file holds; a null icon when the name is not found.
  QIcon Icon(const std::string& name);
  // The size of the file's first image; empty when not found.
  QSize NativeSize(const std::string& name);
  // The cursor with its hot spot; nullopt when not found.
  std::optional<QCursor> Cursor(const std::string& name);

 private:
  struct Entry {
    QIcon icon;
    QSize size;
    std::optional<QCursor> cursor;
  };
  const Entry& Load(const std::string& name);

  QStringList folders_;
  std::map<std::string, Entry> entries_;  // by lower-case name
};

}  // namespace qtdisplay
