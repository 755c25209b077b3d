#pragma once
// What the security definition (KVB045) edits, apart from its window: the
// controls and fields it was handed, the right each has for a group, the
// administrator's changes not yet saved, and their saving in one
// transaction. Rights are LEERSCC's two characters: normal is no row at all
// (two blanks), hidden "1 ", disabled "1D"; a right stored with another value
// ("2X") is shown as it is and kept unless it is edited.
//
// The rights come from the security store the services answer from (the
// configured answers cannot be changed: then, and with a store this user may
// not write, nothing can be saved, and Status() says why). Saving
// rights for a procedure whose read-rights character is not "1" sets it to
// "1", since the tree reads no rights of single controls otherwise; Status()
// says so, and so it does of a save that waited for another program's lock.
//
// Texts are ISO 8859-1; names and groups compare as the access keys do. One
// editor belongs to the thread of its window.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "siblings/kvb40/Export.h"
#include "siblings/kvb40/SecurityStore.h"

namespace kvb40 {

enum class Right { Normal, Hidden, Disabled };

// LEERSCC's two characters for a right: "  ", "1 ", "1D".
KVB40_API std::string RightsOf(Right right);
// The right two characters mean, when they are one of those three (a small
// "d" disables as the tree reads it); nullopt for any other value.
KVB40_API std::optional<Right> RightOf(std::string_view rights);

// A control ("?Button4") or a field of a file ("NOMBRE" of "EMP"), whose
// rights are kept under its name.
struct KVB40_API SecurityItem {
  std::string name;
  std::string file;  // empty for a control
};

class KVB40_API SecurityEditor {
 public:
  struct Row {
    std::string name, file;
    std::string rights;    // two characters: the change not saved, else what is stored
    bool changed = false;  // a change not saved yet
  };
  struct Saved {
    std::string error;  // empty: saved; else the store's words for why nothing was
    std::size_t changes = 0;
    bool read_rights_set = false;         // the procedure's read-rights character became "1"
    std::chrono::milliseconds waited{0};  // for the file's lock, which another program held
  };

  // For the procedure `procedure` of `application`, showing `group` first,
  // with the rights of `store`.
  SecurityEditor(std::string application, std::string procedure, std::string group, std::vector<SecurityItem> items,
                 std::shared_ptr<SecurityStore> store);
  ~SecurityEditor();

  Storage Storing() const;
  const std::string& Group() const { return group_; }
  // Shows the rights of another group as they are stored now; the changes
  // of every group are kept.
  void ShowGroup(std::string_view group);
  std::vector<Row> Rows() const;
  std::size_t Pending() const { return pending_.size(); }

  // Sets the right of a row (from 0) for the group shown; false when the
  // rights cannot be changed here (Storing() is Answers) or there is no such
  // row. Setting what is stored takes the change back.
  bool Set(std::size_t row, Right right);
  // Writes every change of every group in one transaction. Afterwards the
  // rows show what the file holds, other processes' writes included.
  Saved Save();

  // One line for the window, in its language: where the rights come from,
  // the changes not saved, what the last save did.
  std::string Status() const;

 private:
  // Reads the stored rights of `group` into stored_.
  void Load(const std::string& group);

  std::string application_, procedure_, group_;
  std::vector<SecurityItem> items_;
  std::shared_ptr<SecurityStore> store_;
  std::map<std::string, std::vector<std::string>> stored_;              // by group: each row's rights in the store
  std::map<std::pair<std::string, std::size_t>, std::string> pending_;  // (group, row) -> rights
  std::string read_error_;
  std::optional<Saved> saved_;  // the last save, until the next change
};

}  // namespace kvb40
