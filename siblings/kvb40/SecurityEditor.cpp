/*
 * Keeps the rights of a procedure's items for one or more groups and lays the administrator's
 * unsaved changes over them. Load fills stored_ with one right for each item, in the order of
 * items_; Set records only differences, in pending_, under group and row. Rows joins the two for
 * display, and Save writes all of pending_ at once and then reads the store again. A group must
 * have been loaded before Rows or Set uses it, which the constructor and ShowGroup see to. Status
 * puts the resulting state into words.
 */
#include "siblings/kvb40/SecurityEditor.h"

#include "runtime/text/Latin1.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/LockWaits.h"

namespace kvb40 {
namespace {

constexpr const char* kReadRightsOn = "1";
// A wait for the file's lock shorter than this went unnoticed.
constexpr std::chrono::milliseconds kWaitWorthSaying(100);

std::string Changes(std::size_t count) { return std::to_string(count) + (count == 1 ? " cambio" : " cambios"); }

// "1,5 s", as the window's language writes it.
std::string WaitInWords(std::chrono::milliseconds time) {
  // Adding 50 rounds to the nearest tenth: 1460 ms gives 15 tenths, "1,5 s", and 1449 ms gives 14,
  // "1,4 s".
  const long long tenths = (time.count() + 50) / 100;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " s";
}

}  // namespace

std::string RightsOf(Right right) {
  switch (right) {
    case Right::Normal: return "  ";
    case Right::Hidden: return "1 ";
    case Right::Disabled: return "1D";
  }
  return "  ";
}

// Looks at two characters only, padding a shorter text with blanks: an empty text is normal and
// "1" is hidden. Whatever follows the second character is ignored.
std::optional<Right> RightOf(std::string_view rights) {
  std::string two(rights.substr(0, 2));
  two.resize(2, ' ');
  if (two == "  ") return Right::Normal;
  if (two == "1 ") return Right::Hidden;
  if (two == "1D" || two == "1d") return Right::Disabled;
  return std::nullopt;
}

SecurityEditor::SecurityEditor(std::string application, std::string procedure, std::string group,
                               std::vector<SecurityItem> items, std::shared_ptr<SecurityStore> store)
    : application_(std::move(application)),
      procedure_(std::move(procedure)),
      group_(Key(group)),
      items_(std::move(items)),
      store_(std::move(store)) {
  // Last, since it uses the members set above, and needed before the first call of Rows.
  Load(group_);
}

SecurityEditor::~SecurityEditor() = default;

Storage SecurityEditor::Storing() const { return store_->Storing(); }

void SecurityEditor::Load(const std::string& group) {
  // Every control's rights of the group at once: one question to the store.
  std::string error;
  const std::optional<std::map<std::string, std::string>> stored =
      store_->ControlRightsOf(application_, procedure_, group, error);
  if (!error.empty()) read_error_ = error;
  std::vector<std::string> rights;
  for (const SecurityItem& item : items_) {
    std::string value;
    if (stored) {
      // Looked up by name alone, so two items whose names have the same key share one right.
      if (const auto found = stored->find(Key(item.name)); found != stored->end()) value = found->second;
    }
    // An item without a stored right becomes two blanks, which is normal. The same happens to all
    // items when the store could not be read; read_error_ then tells why.
    value.resize(2, ' ');
    rights.push_back(std::move(value));
  }
  stored_[group] = std::move(rights);
}

void SecurityEditor::ShowGroup(std::string_view group) {
  group_ = Key(group);
  // What the store holds now: another suite may have saved since.
  Load(group_);
}

std::vector<SecurityEditor::Row> SecurityEditor::Rows() const {
  std::vector<Row> rows;
  // at() throws for a group that was never loaded, instead of answering with an empty list.
  const std::vector<std::string>& stored = stored_.at(group_);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Row row{items_[i].name, items_[i].file, stored[i], false};
    if (const auto found = pending_.find({group_, i}); found != pending_.end()) {
      row.rights = found->second;
      row.changed = true;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool SecurityEditor::Set(std::size_t row, Right right) {
  if (Storing() == Storage::Answers || row >= items_.size()) return false;
  // A new choice ends the report of the last save, so that Status goes back to counting changes.
  saved_.reset();
  const std::string rights = RightsOf(right);
  const std::string& stored = stored_.at(group_)[row];
  // What is stored already, in the form the tree reads the same ("1d" is
  // disabled as "1D" is), needs no change.
  if (rights == stored || RightOf(stored) == right) {
    // With "1D" stored, choosing hidden leaves one change, and choosing disabled again removes it,
    // so the count returns to what it was.
    pending_.erase({group_, row});
  } else {
    pending_[{group_, row}] = rights;
  }
  return true;
}

SecurityEditor::Saved SecurityEditor::Save() {
  Saved saved;
  if (Storing() != Storage::Database) {
    saved.error = store_->ReadOnlyReason();
  } else if (!pending_.empty()) {
    saved.error = store_->Write(
        [&](SecurityWriter& writer) {
          // Starts from false each time the callback runs, so that nothing is left from an earlier
          // run.
          saved.read_rights_set = false;
          for (const auto& [where, rights] : pending_) {
            writer.SetControlRights(application_, procedure_, items_[where.second].name, where.first, rights);
          }
          // Only the first character decides. It is read and set through the same writer as the
          // rights, so both are saved or neither is.
          if (writer.ReadRights(application_, procedure_).value_or("").substr(0, 1) != kReadRightsOn) {
            writer.SetReadRights(application_, procedure_, kReadRightsOn);
            saved.read_rights_set = true;
          }
        },
        &saved.waited);
    if (saved.error.empty()) {
      // Counted before the changes are cleared, for the report.
      saved.changes = pending_.size();
      pending_.clear();
      // What the store holds now, with what others wrote meanwhile.
      std::vector<std::string> groups;
      // Load assigns into stored_, so the groups are copied first and the reading loop does not
      // walk the map being written.
      for (const auto& [group, rights] : stored_) groups.push_back(group);
      read_error_.clear();
      for (const std::string& group : groups) Load(group);
    } else {
      // The callback may have set this before the write failed, though nothing was kept. pending_
      // is left whole, so the save can be tried again.
      saved.read_rights_set = false;
      // The suite is ending, and the window that would say so goes with it.
      if (LockWaitsCut()) {
        ReportStoreError(saved.error + " (" + std::to_string(pending_.size()) +
                         (pending_.size() == 1 ? " change" : " changes") + " to the rights of " +
                         runtime::Latin1ToUtf8(procedure_) + " not saved)");
      }
    }
  }
  saved_ = saved;
  return saved;
}

std::string SecurityEditor::Status() const {
  // The order decides what is told: a failed save first, then a failed reading, then the last
  // save, and only then the state of the store and the changes.
  if (saved_ && !saved_->error.empty()) {
    // The space after \xF3 ends the escape; a hexadecimal digit there would be taken as part of
    // it.
    return "No se guard\xF3 nada: " + saved_->error +
           (pending_.empty() ? "" : " (" + Changes(pending_.size()) + " sin guardar)");
  }
  if (!read_error_.empty()) return "No se pudieron leer los derechos: " + read_error_;
  if (saved_) {
    if (saved_->changes == 0) return "Nada que guardar";
    std::string text = "Guardado: " + Changes(saved_->changes);
    if (saved_->waited >= kWaitWorthSaying) {
      text += ", tras esperar " + WaitInWords(saved_->waited) + " a que otro programa soltara el archivo";
    }
    if (saved_->read_rights_set) {
      // The procedure is the window's title; the line stays short enough to
      // be read whole.
      text += "; la lectura de derechos pasa a \"1\"";
    }
    return text;
  }
  switch (Storing()) {
    case Storage::Answers: return "Sin base de datos de seguridad: los derechos se muestran, no se cambian";
    case Storage::ReadOnly:
      return "Base de datos de seguridad de solo lectura" +
             (pending_.empty() ? std::string() : ": " + Changes(pending_.size()) + " que no se pueden guardar");
    case Storage::Database: break;
  }
  return pending_.empty() ? std::string("Sin cambios") : Changes(pending_.size()) + " sin guardar";
}

}  // namespace kvb40
