#include "apps/treeconsole/TreeConsole.h"

#include <algorithm>
#include <cerrno>

#include "apps/treeconsole/CommandReader.h"
#include "apps/treeconsole/TreeJson.h"
#include "display/console/Utf8.h"
#include "display/console/WindowJson.h"
#include "runtime/display/RowsInSight.h"
#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"
#include "runtime/thread/Message.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/SecurityDatabase.h"
#include "siblings/kvb40/SecurityDefinition.h"
#include "siblings/kvb40/SecurityFields.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Interface.h"
#include "tavrix/treewindow/Controls.h"

namespace treeconsole {

namespace {

std::string Join(std::string a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "; " + b;
}

std::string Refused(const runtime::ActionResult& result) { return result ? result->reason : std::string(); }

// The rows of ?LIST1 are the commands' R; a row's number is its record.
bool TakesRow(CommandKind kind) {
  return kind == CommandKind::Highlight || kind == CommandKind::Choose || kind == CommandKind::Fold ||
         kind == CommandKind::Unfold;
}

// Commands on what lies inside the tree window, which the person reaches
// only while the window is in front and nothing stands over it.
bool ActsInside(CommandKind kind) { return kind != CommandKind::Answer && kind != CommandKind::Close; }

std::string RefusalText(const std::string& user) {
  if (user.empty()) return "the tree window was refused: no user is signed in (KVB:USUARIO is empty)";
  return "the tree window was refused to user " + user;
}

// What the security definition shows: the group, the status line, whether
// the rights can be changed there, and each row's right.
Json SecurityToJson(const kvb40::SecurityDefinitionView& view) {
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

TreeConsole::TreeConsole(hostkit::TreeHost& host, runtime::HeadlessDisplay& display, ConsoleOptions options,
                         std::ostream& out)
    : host_(host),
      driver_(display),
      options_(options),
      out_(out),
      events_([this](const runtime::TraceEvent& event, Json& json) {
        AddReturnedResponse(event, json);
        NoteAccessCheck(event);
      }) {}

TreeConsole::~TreeConsole() = default;

void TreeConsole::Start(OpenAtStart open) {
  Outcome outcome;
  if (open == OpenAtStart::Yes) {
    Command open_tree;
    open_tree.kind = CommandKind::Open;
    outcome = Execute(open_tree);
  }
  Settle(outcome);
  Print(nullptr, outcome);
}

RunEnd TreeConsole::Run(console::LineSource& in) {
  while (!output_failed_) {
    const std::optional<console::InputLine> input = in.Next();
    if (!input) break;
    std::string_view text = input->text;
    if (!input->Cut() && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    const Json shown = console::ValidUtf8(input->Cut() ? console::Utf8Prefix(text, text.size()) : text);

    Outcome outcome;
    if (console::CountIllFormedUtf8(text) > 0) {
      outcome.warning = "the line is not well-formed UTF-8; the \"command\" shows U+FFFD for the ill-formed bytes";
    }
    if (input->Cut()) {
      outcome.error = "the line of " + std::to_string(input->length) + " bytes is longer than " +
                      std::to_string(console::LineSource::kDefaultMaxBytes) + " and was not carried out";
      Settle(outcome);
      Print(shown, outcome);
      continue;
    }
    const CommandLine line = ReadCommand(text);
    if (line.kind == LineKind::Nothing) continue;
    if (line.kind == LineKind::Malformed) {
      outcome.error = line.error;
      Settle(outcome);
      Print(shown, outcome);
      continue;
    }
    if (line.command.kind == CommandKind::Quit) return Finish(shown, outcome, RunEnd::Quit);
    Outcome done = Execute(line.command);
    // What the reader changed in the text matters only once it was typed.
    if (done.error.empty()) outcome.warning = Join(outcome.warning, line.warning);
    Settle(done);
    outcome.error = done.error;
    outcome.warning = Join(outcome.warning, done.warning);
    outcome.help = std::move(done.help);
    Print(shown, outcome);
  }
  if (output_failed_) return Finish(nullptr, Outcome{}, RunEnd::OutputFailed);
  return Finish(nullptr, Outcome{}, in.Interrupted() ? RunEnd::Interrupted : RunEnd::EndOfInput);
}

RunEnd TreeConsole::Finish(const Json& command, Outcome outcome, RunEnd end) {
  host_.Kill();
  Settle(outcome);
  // Stopped from outside, the console tells a script where things stand;
  // a person who pressed Ctrl-C asked for nothing more.
  if (end != RunEnd::OutputFailed && (end != RunEnd::Interrupted || options_.format == OutputFormat::Json)) {
    Print(command, outcome);
  }
  // A signal's end stays one even when its last state could not be written
  // (SIGHUP from a terminal that has gone).
  return output_failed_ && end != RunEnd::Interrupted ? RunEnd::OutputFailed : end;
}

TreeConsole::Outcome TreeConsole::Execute(const Command& command) {
  Outcome outcome;
  switch (command.kind) {
    case CommandKind::Open: {
      const runtime::ThreadNumber thread = host_.OpenTree();
      if (thread == runtime::kNoThread) {
        outcome.error = "the tree's thread could not be started";
        return outcome;
      }
      tree_threads_.push_back(thread);
      opened_ = thread;
      target_.reset();
      return outcome;
    }
    case CommandKind::Use: target_ = command.number; return outcome;
    case CommandKind::Post: {
      runtime::ThreadNumber thread = command.second;
      if (thread == runtime::kNoThread) {
        const auto target = TargetThread();
        if (!target) {
          outcome.error = "post: " + NoTree() + "; name the thread: post EVENT THREAD";
          return outcome;
        }
        thread = *target;
      }
      runtime::Post(command.number, 0, thread);
      return outcome;
    }
    case CommandKind::Show: {
      bool posted = false;
      for (const runtime::ThreadNumber thread : tree_threads_) {
        if (!runtime::IsAlive(thread)) continue;
        runtime::Post(tavrix::kShowTreeEvent, 0, thread);
        posted = true;
      }
      if (!posted) outcome.error = "show: no tree's thread is running";
      return outcome;
    }
    case CommandKind::Help: outcome.help = HelpLines(); return outcome;
    case CommandKind::Right:
    case CommandKind::Save:
    case CommandKind::Cancel: return ActOnSecurity(command);
    case CommandKind::Wait:
    case CommandKind::Quit: return outcome;
    default: return ActOnTree(command);
  }
}

TreeConsole::Outcome TreeConsole::ActOnTree(const Command& command) {
  Outcome outcome;
  const auto thread = TargetThread();
  const auto tree = thread ? TreeOf(*thread) : nullptr;
  if (!tree) {
    outcome.error = NoTree();
    return outcome;
  }
  const std::uint64_t window = tree->id;
  // A window that the tree's own thread opened in front of it (the security
  // definition) is where the person's buttons are.
  const auto front = driver_.WindowOf(tree->thread);
  if (command.kind == CommandKind::Press && front && front->id != window) {
    const runtime::ControlSnapshot* control = front->Find(std::string_view(command.text));
    std::string error;
    if (control == nullptr) {
      error = "window " + std::to_string(front->id) + " (" + runtime::Latin1ToUtf8(front->name) +
              ") in front of the tree window has no control named " + runtime::Latin1ToUtf8(command.text);
    } else if (control->kind != runtime::ControlKind::Button) {
      error = control->name + " is not a button";
    } else {
      error = Refused(driver_.Press(front->id, control->number));
    }
    if (!error.empty()) outcome.error = "press: " + error;
    return outcome;
  }
  std::string error = ActsInside(command.kind) ? Unreachable(*tree) : std::string();
  if (error.empty() && TakesRow(command.kind)) error = RowRefusal(*tree, command);
  if (error.empty()) {
    switch (command.kind) {
      case CommandKind::Highlight: error = Refused(driver_.Highlight(window, tavrix::LIST1, command.number)); break;
      case CommandKind::Choose: error = Refused(driver_.Confirm(window, tavrix::LIST1, command.number)); break;
      case CommandKind::Pick: error = Refused(driver_.Confirm(window, tavrix::LIST2, command.number)); break;
      case CommandKind::Fold:
      case CommandKind::Unfold:
        error = Refused(driver_.Fold(window, tavrix::LIST1, command.number, command.kind == CommandKind::Fold));
        break;
      case CommandKind::Find: {
        const runtime::ControlSnapshot* entry = tree->Find(tavrix::LOC_FIND);
        if (entry != nullptr && entry->max_length > 0 && command.text.size() > entry->max_length) {
          error = entry->name + " holds at most " + std::to_string(entry->max_length) + " characters; the text has " +
                  std::to_string(command.text.size());
          break;
        }
        error = Refused(driver_.Type(window, tavrix::LOC_FIND, command.text));
        break;
      }
      case CommandKind::Exact:
        error = Refused(driver_.Tick(window, tavrix::LOC_EXACT, command.tick == Tick::On));
        break;
      case CommandKind::Press: {
        const runtime::ControlSnapshot* control = tree->Find(std::string_view(command.text));
        if (control == nullptr) {
          error = "the tree window has no control named " + runtime::Latin1ToUtf8(command.text);
        } else if (control->kind != runtime::ControlKind::Button) {
          error = control->name + " is not a button";
        } else {
          error = Refused(driver_.Press(window, control->number));
        }
        break;
      }
      case CommandKind::Key: error = Refused(driver_.PressKey(window, command.key)); break;
      case CommandKind::Answer: {
        const auto message = MessageOf(*tree);
        error = message ? Refused(driver_.Answer(message->id, command.button))
                        : std::string("no message box is open over the tree window");
        break;
      }
      case CommandKind::Resize: error = Refused(driver_.Resize(window, command.number, command.second)); break;
      case CommandKind::Close:
        // The window in front is what the person closes first; with none,
        // the tree, which they reach only while it is shown and free.
        if (!front || front->id == window) error = Unreachable(*tree);
        if (error.empty()) error = Refused(driver_.Close(front ? front->id : window));
        break;
      default: error = "internal: not a command on the tree window"; break;
    }
  }
  if (!error.empty()) outcome.error = std::string(Word(command.kind)) + ": " + error;
  return outcome;
}

// The security definition in front of the tree: its buttons pressed, its
// group typed and its rows highlighted as a person would.
TreeConsole::Outcome TreeConsole::ActOnSecurity(const Command& command) {
  Outcome outcome;
  const std::string word(Word(command.kind));
  const auto thread = TargetThread();
  const auto tree = thread ? TreeOf(*thread) : nullptr;
  if (!tree) {
    outcome.error = word + ": " + NoTree();
    return outcome;
  }
  const auto front = driver_.WindowOf(tree->thread);
  const auto view = front ? kvb40::ReadSecurityDefinition(*front) : std::nullopt;
  if (!view) {
    outcome.error = word + ": the security definition is not open (key alt+f12 on the tree opens it)";
    return outcome;
  }
  const auto number = [&front](const char* name) {
    const runtime::ControlSnapshot* control = front->Find(std::string_view(name));
    return control == nullptr ? 0 : control->number;
  };
  const std::shared_ptr<kvb40::SecurityDatabase> database = kvb40::CurrentSecurityDatabase();
  const std::string no_database =
      "without a security database the rights are only shown (start the suite with --security-db FILE)";
  std::string error;
  switch (command.kind) {
    case CommandKind::Cancel: error = Refused(driver_.Press(front->id, number(kvb40::kCancelButton))); break;
    case CommandKind::Save:
      if (!database) {
        error = no_database;
      } else if (database->ReadOnly()) {
        error = database->ReadOnlyReason() + ": nothing was saved";
      } else {
        const std::uint64_t before = kvb40::LastSecuritySave(tree->thread).number;
        error = Refused(driver_.Press(front->id, number(kvb40::kSaveButton)));
        // What the save itself did, once the window's thread has done it: a
        // save that failed is a command that failed.
        if (error.empty() && driver_.WaitIdle(options_.idle_deadline)) {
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
      const auto row = std::find_if(view->rows.begin(), view->rows.end(), [&](const auto& shown) {
        return shown.file.empty() && kvb40::Key(shown.name) == kvb40::Key(command.text);
      });
      if (row == view->rows.end()) {
        std::string names;
        for (const auto& shown : view->rows) {
          if (shown.file.empty()) names += (names.empty() ? "" : ", ") + runtime::Latin1ToUtf8(shown.name);
        }
        error = "the security definition lists no control named " + runtime::Latin1ToUtf8(command.text) +
                " (it lists " + names + ")";
        break;
      }
      if (kvb40::Key(group) != kvb40::Key(view->group)) {
        error = Refused(driver_.Type(front->id, number(kvb40::kGroupEntry), group));
      }
      if (error.empty()) error = Refused(driver_.Highlight(front->id, number(kvb40::kRightsList), row->record));
      const char* button = command.right == ControlRight::Normal   ? kvb40::kNormalButton
                           : command.right == ControlRight::Hidden ? kvb40::kHiddenButton
                                                                   : kvb40::kDisabledButton;
      if (error.empty()) error = Refused(driver_.Press(front->id, number(button)));
      break;
    }
    default: error = "internal: not a command of the security definition"; break;
  }
  if (!error.empty()) outcome.error = word + ": " + error;
  return outcome;
}

// Why the person cannot reach what lies inside the tree window, in the words
// of what they see; empty when they can.
std::string TreeConsole::Unreachable(const runtime::WindowSnapshot& tree) const {
  if (tree.hidden) return "the tree window is hidden (show brings it back)";
  if (const auto top = driver_.WindowOf(tree.thread); top != nullptr && top->id != tree.id) {
    return "the tree window is behind window " + std::to_string(top->id) + " (" + runtime::Latin1ToUtf8(top->name) +
           ") of its thread (close closes it)";
  }
  if (MessageOf(tree)) return "a message box is open over the tree window (answer it)";
  return {};
}

std::string TreeConsole::RowRefusal(const runtime::WindowSnapshot& tree, const Command& command) const {
  const runtime::ControlSnapshot* list = tree.Find(tavrix::LIST1);
  if (list == nullptr || !list->rows) return {};
  const std::vector<runtime::RowSnapshot>& rows = *list->rows;
  const std::string row = "row " + std::to_string(command.number);
  if (static_cast<std::size_t>(command.number) > rows.size()) {
    return "the tree has no " + row + " (its rows are 1 to " + std::to_string(rows.size()) + ")";
  }
  const std::size_t index = static_cast<std::size_t>(command.number) - 1;
  const runtime::RowSnapshot& shown = rows[index];
  if (!runtime::InSight(*list).drawn[index]) return row + " is not shown: a branch above it is folded";
  if ((command.kind == CommandKind::Fold || command.kind == CommandKind::Unfold) && !shown.has_children) {
    return row + " has no branch to " + std::string(Word(command.kind));
  }
  return {};
}

// Why there is no tree window to act on.
std::string TreeConsole::NoTree() const {
  if (target_) {
    const runtime::ThreadNumber thread = *target_;
    const std::string named = "thread " + std::to_string(thread);
    if (const auto user = RefusedTo(thread)) return RefusalText(*user);
    if (std::find(tree_threads_.begin(), tree_threads_.end(), thread) != tree_threads_.end()) {
      return "the tree window of " + named + " was closed";
    }
    if (thread == runtime::kMainThread || runtime::IsAlive(thread)) return named + " has no tree window";
    return "no " + named;
  }
  if (!tree_threads_.empty()) {
    if (const auto user = RefusedTo(tree_threads_.back())) return RefusalText(*user);
  }
  return "no tree window is open";
}

std::optional<std::string> TreeConsole::RefusedTo(runtime::ThreadNumber thread) const {
  std::lock_guard lock(refused_mutex_);
  const auto it = refused_.find(thread);
  if (it == refused_.end()) return std::nullopt;
  return it->second;
}

// The tree window asks for itself on its own thread before it opens; the
// answer is what tells a refused tree from one that was closed.
void TreeConsole::NoteAccessCheck(const runtime::TraceEvent& event) {
  if (event.kind != "call") return;
  const auto* name = std::get_if<std::string>(&event["call"].Get());
  const auto* args = std::get_if<std::shared_ptr<const runtime::TraceList>>(&event["args"].Get());
  const auto* granted = std::get_if<std::int64_t>(&event["result"].Get());
  if (name == nullptr || *name != "O_VERIFI" || args == nullptr || !*args || (*args)->size() < 3 ||
      granted == nullptr || *granted != 0) {
    return;
  }
  const auto* user = std::get_if<std::string>(&(**args)[0].Get());
  const auto* key = std::get_if<std::string>(&(**args)[2].Get());
  if (key == nullptr || runtime::Clip(*key) != tavrix::kTreeProcedure) return;
  std::lock_guard lock(refused_mutex_);
  refused_[runtime::ThisThread()] = runtime::Latin1ToUtf8(user == nullptr ? std::string_view() : runtime::Clip(*user));
}

void TreeConsole::Settle(Outcome& outcome) {
  if (!driver_.WaitIdle(options_.idle_deadline)) {
    outcome.error = Join(outcome.error,
                         "the threads were not idle within " + std::to_string(options_.idle_deadline.count()) + " ms");
  }
  // Thread 1 receives the tree's notifications; "events" shows them, so the
  // inbox is only emptied here.
  while (runtime::TryMessage()) {
  }
  // A tree that was refused never opens its window: the open says so.
  if (opened_) {
    if (!TreeOf(*opened_)) {
      if (const auto user = RefusedTo(*opened_)) outcome.error = Join(outcome.error, RefusalText(*user));
    }
    opened_.reset();
  }
}

void TreeConsole::Print(const Json& command, const Outcome& outcome) {
  if (output_failed_) return;
  Json state = Json::object();
  state["command"] = command;
  if (!outcome.error.empty()) state["error"] = console::ValidUtf8(outcome.error);
  if (!outcome.warning.empty()) state["warning"] = console::ValidUtf8(outcome.warning);
  if (outcome.help.is_array()) state["help"] = outcome.help;
  const auto thread = TargetThread();
  const auto tree = thread ? TreeOf(*thread) : nullptr;
  if (tree) {
    const auto message = MessageOf(*tree);
    state["tree"] = TreeToJson(*tree, message.get(), rq40::ValuesOf(tree->thread));
  } else {
    state["tree"] = nullptr;
  }
  state["windows"] = OtherWindows();
  state["trees"] = OpenTrees();
  state["shared"] = SharedToJson();
  state["registry"] = RegistryToJson();
  state["events"] = events_.Take();

  errno = 0;
  if (options_.format == OutputFormat::Json) {
    out_ << console::OneLine(state) << '\n';
  } else {
    out_ << RenderText(state, options_.events, tree ? std::string() : NoTree());
  }
  out_.flush();
  if (!out_) {
    output_failed_ = true;
    output_error_ = errno;
  }
}

std::optional<runtime::ThreadNumber> TreeConsole::TargetThread() const {
  if (target_) return target_;
  for (auto it = tree_threads_.rbegin(); it != tree_threads_.rend(); ++it) {
    if (TreeOf(*it)) return *it;
  }
  return std::nullopt;
}

std::shared_ptr<const runtime::WindowSnapshot> TreeConsole::TreeOf(runtime::ThreadNumber thread) const {
  if (std::find(tree_threads_.begin(), tree_threads_.end(), thread) == tree_threads_.end()) return nullptr;
  // The tree window is the first window of its thread; the windows it opens
  // itself (the security definition) come after it.
  for (const auto& window : driver_.Windows()) {
    if (window->thread == thread) return window;
  }
  return nullptr;
}

std::shared_ptr<const runtime::MessageRequest> TreeConsole::MessageOf(const runtime::WindowSnapshot& tree) const {
  if (auto over = driver_.MessageOver(tree.id)) return over;
  for (const auto& message : driver_.Messages()) {
    if (message->thread == tree.thread) return message;
  }
  return nullptr;
}

std::vector<runtime::ThreadNumber> TreeConsole::OpenTrees() const {
  std::vector<runtime::ThreadNumber> open;
  for (const runtime::ThreadNumber thread : tree_threads_) {
    if (TreeOf(thread)) open.push_back(thread);
  }
  return open;
}

// Every open window but the trees, then every open message box: what may
// stand in a script's way.
Json TreeConsole::OtherWindows() const {
  Json windows = Json::array();
  for (const auto& window : driver_.Windows()) {
    const auto tree = TreeOf(window->thread);
    if (tree && tree->id == window->id) continue;
    Json entry = console::WindowEntryToJson(*window);
    if (const auto security = kvb40::ReadSecurityDefinition(*window)) entry["security"] = SecurityToJson(*security);
    windows.push_back(std::move(entry));
  }
  for (const auto& message : driver_.Messages()) windows.push_back(console::MessageEntryToJson(*message));
  return windows;
}

}  // namespace treeconsole
