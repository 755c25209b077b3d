/*
 * Turns `right`, `save` and `cancel` into input for the security definition that stands in front
 * of the target tree, and draws that window's content as JSON. ActOnSecurity finds the target
 * thread's tree, then the thread's front window, and reads a view of it; a gap at any step ends
 * the command with a reason. Window, group, rows and control numbers come from that one snapshot,
 * while the rights are changed through the driver's input. SecurityOf reads a window the same way,
 * so both agree on what counts as a security definition.
 */
#include "apps/treeconsole/SecurityCommands.h"

#include <algorithm>

#include "apps/treeconsole/TreeCommands.h"
#include "runtime/text/Latin1.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/SecurityDefinition.h"
#include "siblings/kvb40/SecurityFields.h"
#include "siblings/kvb40/SecurityStore.h"
#include "siblings/rq40/Rq40.h"

namespace treeconsole {
namespace {

// What the security definition shows: the group, the status line, whether
// the rights can be changed there, and each row's right.
Json SecurityToJson(const kvb40::SecurityDefinitionView& view) {
  // The view's texts are Latin-1 and JSON needs UTF-8, so each one is converted on the way in.
  // "file" is present only on rows that have one; "right" is the word for the value that "value"
  // carries as it is.
  Json rights = Json::array();
  for (const auto& row : view.rows) {
    Json json = Json::object();
    json["control"] = runtime::Latin1ToUtf8(row.name);
    if (!row.file.empty()) json["file"] = runtime::Latin1ToUtf8(row.file);
    json["right"] = kvb40::RightWord(row.rights);
    json["value"] = runtime::Latin1ToUtf8(row.rights);
    json["changed"] = row.changed;
    rights.push_back(std::move(json));
  }
  Json json = Json::object();
  json["group"] = runtime::Latin1ToUtf8(view.group);
  json["editable"] = view.editable;
  json["status"] = runtime::Latin1ToUtf8(view.status);
  json["rights"] = std::move(rights);
  return json;
}

}  // namespace

Json SecurityOf(const runtime::WindowSnapshot& window) {
  // A window that does not read as a security definition gives a null Json, which the caller tests
  // to leave the key out.
  const auto view = kvb40::ReadSecurityDefinition(window);
  return view ? SecurityToJson(*view) : Json();
}

// The security definition in front of the tree: its buttons pressed, its
// group typed and its rows highlighted as a person would.
std::string ActOnSecurity(runtime::Driver& driver, const Trees& trees, const Command& command,
                          const std::function<bool()>& wait_idle) {
  const std::string word(Word(command.kind));
  const auto thread = trees.Target();
  const auto tree = thread ? trees.TreeOf(*thread) : nullptr;
  if (!tree) return word + ": " + trees.NoTree();
  const auto front = driver.WindowOf(tree->thread);
  const auto view = front ? kvb40::ReadSecurityDefinition(*front) : std::nullopt;
  if (!view) return word + ": the security definition is not open (key alt+f12 on the tree opens it)";
  // Looks up a control's number by name in the front window's snapshot; 0 stands for a name that
  // is not there.
  const auto number = [&front](const char* name) {
    const runtime::ControlSnapshot* control = front->Find(std::string_view(name));
    return control == nullptr ? 0 : control->number;
  };
  const std::shared_ptr<kvb40::SecurityStore> store = kvb40::CurrentSecurityStore();
  // Answers is the one storage that counts as no database here. ReadOnly counts as a database, so
  // `right` still works with it and only `save` is refused.
  const bool database = store->Storing() != kvb40::Storage::Answers;
  const std::string no_database =
      "without a security database the rights are only shown (start the suite with --security-db FILE)";
  std::string error;
  switch (command.kind) {
    // Cancel needs no database, since it only presses the window's button.
    case CommandKind::Cancel: error = Refused(driver.Press(front->id, number(kvb40::kCancelButton))); break;
    case CommandKind::Save:
      if (!database) {
        error = no_database;
      } else if (store->Storing() == kvb40::Storage::ReadOnly) {
        error = store->ReadOnlyReason() + ": nothing was saved";
      } else {
        // Read before the press, because the number is what tells this save from an earlier one.
        // If it is 4 before and still 4 afterwards, any error found belongs to an old save and is
        // not reported as this command's.
        const std::uint64_t before = kvb40::LastSecuritySave(tree->thread).number;
        error = Refused(driver.Press(front->id, number(kvb40::kSaveButton)));
        // What the save itself did, once the window's thread has done it: a
        // save that failed is a command that failed.
        if (error.empty() && wait_idle()) {
          const kvb40::SecuritySave saved = kvb40::LastSecuritySave(tree->thread);
          if (saved.number != before && !saved.error.empty()) error = saved.error + ": nothing was saved";
        }
      }
      break;
    case CommandKind::Right: {
      if (!database) {
        error = no_database;
        break;
      }
      // Without a group in the command, the current value of KVB.GRUPO is used.
      const std::string group = command.group.empty() ? rq40::KVB.GRUPO.Get().Str() : command.group;
      // The rule the database keeps for what it stores, said before anything is typed.
      if (auto refusal = kvb40::FieldRefusal(kvb40::SecurityField::Control, command.text)) {
        error = *refusal;
        break;
      }
      if (auto refusal = kvb40::FieldRefusal(kvb40::SecurityField::Group, group)) {
        error = *refusal;
        break;
      }
      // Only rows without a file can be matched, and both names go through Key, so they are
      // compared by the form it gives them and not by their raw text.
      const auto row = std::find_if(view->rows.begin(), view->rows.end(), [&](const auto& shown) {
        return shown.file.empty() && kvb40::Key(shown.name) == kvb40::Key(command.text);
      });
      if (row == view->rows.end()) {
        std::string names;
        // The names offered are those the search above could have matched, so rows with a file are
        // left out here too.
        for (const auto& shown : view->rows) {
          if (shown.file.empty()) names += (names.empty() ? "" : ", ") + runtime::Latin1ToUtf8(shown.name);
        }
        error = "the security definition lists no control named " + runtime::Latin1ToUtf8(command.text) +
                " (it lists " + names + ")";
        break;
      }
      // The group is typed only when its Key differs from the one shown. The order matters from
      // here on: group, then row, then button, because the button acts on what is highlighted. A
      // refused step leaves its reason in `error`, and the later ones are skipped.
      if (kvb40::Key(group) != kvb40::Key(view->group)) {
        error = Refused(driver.Type(front->id, number(kvb40::kGroupEntry), group));
      }
      if (error.empty()) error = Refused(driver.Highlight(front->id, number(kvb40::kRightsList), row->record));
      // Any right other than Normal or Hidden presses the Disabled button.
      const char* button = command.right == ControlRight::Normal   ? kvb40::kNormalButton
                           : command.right == ControlRight::Hidden ? kvb40::kHiddenButton
                                                                   : kvb40::kDisabledButton;
      if (error.empty()) error = Refused(driver.Press(front->id, number(button)));
      break;
    }
    default: error = "internal: not a command of the security definition"; break;
  }
  return error.empty() ? error : word + ": " + error;
}

}  // namespace treeconsole
