#include "apps/treeconsole/TreeConsole.h"

#include <algorithm>

#include "apps/treeconsole/StateText.h"
#include "apps/treeconsole/TreeJson.h"
#include "display/console/CommandReader.h"
#include "display/console/LineReader.h"
#include "display/console/Utf8.h"
#include "runtime/text/Latin1.h"
#include "runtime/thread/Message.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/treewindow/Controls.h"

namespace treeconsole {

using console::Command;
using console::CommandKind;

namespace {

std::string Join(std::string a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "; " + b;
}

std::string Refused(const runtime::ActionResult& result) { return result ? result->reason : std::string(); }

}  // namespace

TreeConsole::TreeConsole(hostkit::TreeHost& host, runtime::HeadlessDisplay& display, ConsoleOptions options,
                         std::ostream& out)
    : host_(host), driver_(display), options_(options), out_(out), events_(AddReturnedResponse) {}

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

void TreeConsole::Run(std::istream& in) {
  console::LineReader reader(in);
  for (;;) {
    if (options_.prompt) out_ << "> " << std::flush;
    const std::optional<console::InputLine> input = reader.Next();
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
                      std::to_string(console::LineReader::kDefaultMaxBytes) + " and was not carried out";
      Settle(outcome);
      Print(shown, outcome);
      continue;
    }
    const console::CommandLine line = console::ReadCommand(text);
    if (line.kind == console::LineKind::Nothing) continue;
    outcome.warning = Join(outcome.warning, line.warning);
    if (line.kind == console::LineKind::Malformed) {
      outcome.error = line.error;
      Settle(outcome);
      Print(shown, outcome);
      continue;
    }
    if (line.command.kind == CommandKind::Quit) {
      host_.Kill();
      Settle(outcome);
      Print(shown, outcome);
      return;
    }
    const Outcome done = Execute(line.command);
    outcome.error = done.error;
    outcome.warning = Join(outcome.warning, done.warning);
    Settle(outcome);
    Print(shown, outcome);
  }
  // The end of the input ends the suite as `quit` does.
  Outcome outcome;
  host_.Kill();
  Settle(outcome);
  Print(nullptr, outcome);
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
      target_.reset();
      return outcome;
    }
    case CommandKind::Use: target_ = command.number; return outcome;
    case CommandKind::Post: {
      runtime::ThreadNumber thread = command.second;
      if (thread == runtime::kNoThread) {
        const auto target = TargetThread();
        if (!target) {
          outcome.error = "no tree window is open; name the thread: post EVENT THREAD";
          return outcome;
        }
        thread = *target;
      }
      runtime::Post(command.number, 0, thread);
      return outcome;
    }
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
    outcome.error = thread && target_ ? "no tree window is open on thread " + std::to_string(*thread)
                                      : std::string("no tree window is open");
    return outcome;
  }
  const std::uint64_t window = tree->id;
  switch (command.kind) {
    case CommandKind::Highlight:
      outcome.error = Refused(driver_.Highlight(window, tavrix::LIST1, command.number));
      break;
    case CommandKind::Choose: outcome.error = Refused(driver_.Confirm(window, tavrix::LIST1, command.number)); break;
    case CommandKind::Pick: outcome.error = Refused(driver_.Confirm(window, tavrix::LIST2, command.number)); break;
    case CommandKind::Fold:
    case CommandKind::Unfold:
      outcome.error = Refused(driver_.Fold(window, tavrix::LIST1, command.number, command.kind == CommandKind::Fold));
      break;
    case CommandKind::Find: {
      const runtime::ControlSnapshot* entry = tree->Find(tavrix::LOC_FIND);
      if (entry != nullptr && entry->max_length > 0 && command.text.size() > entry->max_length) {
        outcome.error = entry->name + " holds at most " + std::to_string(entry->max_length) +
                        " characters; the text has " + std::to_string(command.text.size());
        break;
      }
      outcome.error = Refused(driver_.Type(window, tavrix::LOC_FIND, command.text));
      break;
    }
    case CommandKind::Exact:
      outcome.error = Refused(driver_.Tick(window, tavrix::LOC_EXACT, command.tick == console::Tick::On));
      break;
    case CommandKind::Press: {
      const runtime::ControlSnapshot* control = tree->Find(std::string_view(command.text));
      if (control == nullptr) {
        outcome.error = "the tree window has no control named " + runtime::Latin1ToUtf8(command.text);
      } else if (control->kind != runtime::ControlKind::Button) {
        outcome.error = control->name + " is not a button";
      } else {
        outcome.error = Refused(driver_.Press(window, control->number));
      }
      break;
    }
    case CommandKind::Key: outcome.error = Refused(driver_.PressKey(window, command.key)); break;
    case CommandKind::Answer: {
      const auto message = MessageOf(*tree);
      if (!message) {
        outcome.error = "no message box is open over the tree window";
      } else {
        outcome.error = Refused(driver_.Answer(message->id, command.button));
      }
      break;
    }
    case CommandKind::Resize: outcome.error = Refused(driver_.Resize(window, command.number, command.second)); break;
    case CommandKind::Close: {
      // A window of the tree's own thread over it (the security definition)
      // is what the person closes first.
      const auto top = driver_.WindowOf(tree->thread);
      outcome.error = Refused(driver_.Close(top ? top->id : window));
      break;
    }
    default: outcome.error = "internal: not a command on the tree window"; break;
  }
  return outcome;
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
}

void TreeConsole::Print(const Json& command, const Outcome& outcome) {
  Json state = Json::object();
  state["command"] = command;
  if (!outcome.error.empty()) state["error"] = console::ValidUtf8(outcome.error);
  if (!outcome.warning.empty()) state["warning"] = console::ValidUtf8(outcome.warning);
  const auto thread = TargetThread();
  const auto tree = thread ? TreeOf(*thread) : nullptr;
  if (tree) {
    const auto message = MessageOf(*tree);
    state["tree"] = TreeToJson(*tree, message.get(), rq40::ValuesOf(tree->thread));
  } else {
    state["tree"] = nullptr;
  }
  state["trees"] = OpenTrees();
  state["shared"] = SharedToJson();
  state["registry"] = RegistryToJson();
  state["events"] = events_.Take();

  if (options_.format == OutputFormat::Json) {
    out_ << console::OneLine(state) << '\n';
  } else {
    out_ << RenderText(state);
  }
  out_.flush();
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

}  // namespace treeconsole
