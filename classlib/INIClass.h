#pragma once
// An INI-file manager: entries "name=value" under "[section]" lines of one
// text file. It touches the file only when asked: Init only remembers the
// name, Fetch reads the file afresh each time, Update rewrites it. Section and
// entry names compare without regard to ASCII letter case and surrounding
// blanks; values are kept byte for byte.
//
// One manager may serve several threads: every operation may be called from
// any thread, and an Update is never seen half done by this manager's Fetch.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "classlib/Export.h"

namespace classlib {

class TAVCL_API INIClass {
 public:
  INIClass();
  ~INIClass();
  INIClass(const INIClass&) = delete;
  INIClass& operator=(const INIClass&) = delete;

  // Names the file. `storage` and `options` are the two numbers callers pass
  // (0 and 0): this library has only the one kind of store, the named file,
  // so it keeps them for Storage() and Options() and they change nothing.
  void Init(std::string_view file, int storage, int options);
  // Forgets the file; Fetch and Update then do nothing.
  void Kill();
  std::string FileName() const;
  int Storage() const;
  int Options() const;

  // The value of `entry` in `section`; nullopt when the file, the section or
  // the entry is missing, or no file is named.
  std::optional<std::string> Fetch(std::string_view section, std::string_view entry) const;
  // Sets `entry` in `section` to `value`, adding the section and the entry at
  // their ends when missing and creating the file when there is none. Returns
  // false when no file is named or it could not be written.
  bool Update(std::string_view section, std::string_view entry, std::string_view value);

 private:
  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace classlib
