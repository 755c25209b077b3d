/*
 * Carries out commands on the target tree window by checking them against its snapshot and then
 * handing the input to the driver. ActOnTree first deals with a `press` meant for another window
 * in front, then asks Unreachable and RowRefusal for a reason to stop, and only then sends one
 * driver action. Reasons travel as strings, where empty means go on, and the command's word is put
 * in front at the end. The checks exist to answer in terms of what is on the screen; the driver
 * can still refuse what passes them.
 */
#include "apps/treeconsole/TreeCommands.h"

#include "runtime/display/RowsInSight.h"
#include "runtime/text/Latin1.h"
#include "tavrix/treewindow/Controls.h"

namespace treeconsole {
namespace {

// The rows of ?LIST1 are the commands' R; a row's number is its record.
bool TakesRow(CommandKind kind) {
  // `pick` is left out because its number refers to LIST2, while RowRefusal looks at LIST1.
  return kind == CommandKind::Highlight || kind == CommandKind::Choose || kind == CommandKind::Fold ||
         kind == CommandKind::Unfold;
}

// Commands on what lies inside the tree window, which the person reaches
// only while the window is in front and nothing stands over it.
bool ActsInside(CommandKind kind) { return kind != CommandKind::Answer && kind != CommandKind::Close; }

// Why the person cannot reach what lies inside the tree window, in the words
// of what they see; empty when they can.
std::string Unreachable(const runtime::Driver& driver, const Trees& trees, const runtime::WindowSnapshot& tree) {
  // The first obstacle found is the one reported: a hidden window, then another window of the same
  // thread in front, then a message box.
  if (tree.hidden) return "the tree window is hidden (show brings it back)";
  if (const auto top = driver.WindowOf(tree.thread); top != nullptr && top->id != tree.id) {
    return "the tree window is behind window " + std::to_string(top->id) + " (" + runtime::Latin1ToUtf8(top->name) +
           ") of its thread (close closes it)";
  }
  if (trees.MessageOf(tree)) return "a message box is open over the tree window (answer it)";
  return {};
}

// Says why the row a command names cannot be used, or returns empty. Without the list or its rows
// there is nothing to check against, so the decision is left to the driver.
std::string RowRefusal(const runtime::WindowSnapshot& tree, const Command& command) {
  const runtime::ControlSnapshot* list = tree.Find(tavrix::LIST1);
  if (list == nullptr || !list->rows) return {};
  const std::vector<runtime::RowSnapshot>& rows = *list->rows;
  const std::string row = "row " + std::to_string(command.number);
  // Rows count from 1: with 5 rows, row 5 becomes index 4 below and row 6 is refused here. This
  // test must come before the indexing, and the number has to be at least 1 by the time it gets
  // here.
  if (static_cast<std::size_t>(command.number) > rows.size()) {
    return "the tree has no " + row + " (its rows are 1 to " + std::to_string(rows.size()) + ")";
  }
  const std::size_t index = static_cast<std::size_t>(command.number) - 1;
  const runtime::RowSnapshot& shown = rows[index];
  // `drawn` is indexed like `rows`. A row under a folded branch keeps its number, so it exists and
  // still cannot be reached.
  if (!runtime::InSight(*list).drawn[index]) return row + " is not shown: a branch above it is folded";
  if ((command.kind == CommandKind::Fold || command.kind == CommandKind::Unfold) && !shown.has_children) {
    return row + " has no branch to " + std::string(Word(command.kind));
  }
  return {};
}

}  // namespace

// The target is looked up anew for each command, and the checks below use the snapshot taken then.
std::string ActOnTree(runtime::Driver& driver, const Trees& trees, const Command& command) {
  const auto thread = trees.Target();
  const auto tree = thread ? trees.TreeOf(*thread) : nullptr;
  if (!tree) return trees.NoTree();
  const std::uint64_t window = tree->id;
  // A window that the tree's own thread opened in front of it (the security
  // definition) is where the person's buttons are.
  const auto front = driver.WindowOf(tree->thread);
  // This has to come before Unreachable, which would refuse the press because the tree is behind
  // the other window. The branch returns in every case, so a button missing from the front window
  // is not looked for in the tree behind it.
  if (command.kind == CommandKind::Press && front && front->id != window) {
    const runtime::ControlSnapshot* control = front->Find(std::string_view(command.text));
    std::string error;
    if (control == nullptr) {
      error = "window " + std::to_string(front->id) + " (" + runtime::Latin1ToUtf8(front->name) +
              ") in front of the tree window has no control named " + runtime::Latin1ToUtf8(command.text);
    } else if (control->kind != runtime::ControlKind::Button) {
      error = control->name + " is not a button";
    } else {
      error = Refused(driver.Press(front->id, control->number));
    }
    return error.empty() ? error : "press: " + error;
  }
  // `answer` and `close` skip this check: a message box is just what `answer` needs, and `close`
  // makes its own decision below.
  std::string error = ActsInside(command.kind) ? Unreachable(driver, trees, *tree) : std::string();
  if (error.empty() && TakesRow(command.kind)) error = RowRefusal(*tree, command);
  if (error.empty()) {
    switch (command.kind) {
      // The row's number goes to the driver as it stands, since it is also the record.
      case CommandKind::Highlight: error = Refused(driver.Highlight(window, tavrix::LIST1, command.number)); break;
      case CommandKind::Choose: error = Refused(driver.Confirm(window, tavrix::LIST1, command.number)); break;
      case CommandKind::Pick: error = Refused(driver.Confirm(window, tavrix::LIST2, command.number)); break;
      case CommandKind::Fold:
      case CommandKind::Unfold:
        // Both commands share one driver call, and its last argument is true for fold and false
        // for unfold.
        error = Refused(driver.Fold(window, tavrix::LIST1, command.number, command.kind == CommandKind::Fold));
        break;
      case CommandKind::Find: {
        const runtime::ControlSnapshot* entry = tree->Find(tavrix::LOC_FIND);
        // The text is Latin-1 by now, one byte for each character, so size() counts characters:
        // "é" is 1 here, though it was typed as 2 bytes. A max_length of 0 sets no limit, and a
        // text exactly as long as the limit passes.
        if (entry != nullptr && entry->max_length > 0 && command.text.size() > entry->max_length) {
          error = entry->name + " holds at most " + std::to_string(entry->max_length) + " characters; the text has " +
                  std::to_string(command.text.size());
          break;
        }
        error = Refused(driver.Type(window, tavrix::LOC_FIND, command.text));
        break;
      }
      case CommandKind::Exact: error = Refused(driver.Tick(window, tavrix::LOC_EXACT, command.tick == Tick::On)); break;
      case CommandKind::Press: {
        const runtime::ControlSnapshot* control = tree->Find(std::string_view(command.text));
        if (control == nullptr) {
          error = "the tree window has no control named " + runtime::Latin1ToUtf8(command.text);
        } else if (control->kind != runtime::ControlKind::Button) {
          error = control->name + " is not a button";
        } else {
          error = Refused(driver.Press(window, control->number));
        }
        break;
      }
      case CommandKind::Key: error = Refused(driver.PressKey(window, command.key)); break;
      case CommandKind::Answer: {
        // The button goes to the message box by the box's own id, not the tree window's.
        const auto message = trees.MessageOf(*tree);
        error = message ? Refused(driver.Answer(message->id, command.button))
                        : std::string("no message box is open over the tree window");
        break;
      }
      case CommandKind::Resize: error = Refused(driver.Resize(window, command.number, command.second)); break;
      case CommandKind::Close:
        // The window in front is what the person closes first; with none,
        // the tree, which they reach only while it is shown and free.
        if (!front || front->id == window) error = Unreachable(driver, trees, *tree);
        if (error.empty()) error = Refused(driver.Close(front ? front->id : window));
        break;
      default: error = "internal: not a command on the tree window"; break;
    }
  }
  return error.empty() ? error : std::string(Word(command.kind)) + ": " + error;
}

}  // namespace treeconsole
