/*
 * Runs the console's cycle: read a line, carry it out, wait until the threads are idle, print the
 * resulting state. Execute sends a command where it belongs and returns an Outcome, which Settle
 * extends with what came to light during the wait and Print writes as JSON or text. Settle has to
 * come before Print, or the state would show the program in the middle of its work. Every way out
 * of Run passes through Finish, which kills the host and settles once more. The flags `finishing_`
 * and `output_failed_` change how waiting and printing behave from then on.
 */
#include "apps/treeconsole/TreeConsole.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "apps/treeconsole/CommandReader.h"
#include "apps/treeconsole/SecurityCommands.h"
#include "apps/treeconsole/TreeCommands.h"
#include "apps/treeconsole/TreeJson.h"
#include "display/console/Utf8.h"
#include "display/console/WindowJson.h"
#include "runtime/thread/Message.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Interface.h"

namespace treeconsole {

namespace {

// Puts two messages together without a stray separator: "a" and "b" give "a; b", while an empty
// one leaves the other unchanged.
std::string Join(std::string a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "; " + b;
}

}  // namespace

TreeConsole::TreeConsole(hostkit::TreeHost& host, runtime::HeadlessDisplay& display, ConsoleOptions options,
                         std::ostream& out)
    : host_(host),
      driver_(display),
      options_(options),
      out_(out),
      trees_(driver_),
      events_([](const runtime::TraceEvent& event, Json& json) { AddReturnedResponse(event, json); }) {
  // The listener holds `this`, so it must be taken away before the object is gone; the destructor
  // does that.
  kvb40::SetRefusalListener([this](const kvb40::AccessRefusal& refusal) { trees_.NoteRefusal(refusal); });
}

// Before the members go: no refusal is told to them after this returns.
TreeConsole::~TreeConsole() { kvb40::SetRefusalListener({}); }

void TreeConsole::Start(OpenAtStart open) {
  Outcome outcome;
  if (open == OpenAtStart::Yes) {
    Command open_tree;
    open_tree.kind = CommandKind::Open;
    outcome = Execute(open_tree);
  }
  Settle(outcome);
  // A null command marks a state that no input line asked for.
  Print(nullptr, outcome);
}

RunEnd TreeConsole::Run(console::LineSource& in) {
  while (!output_failed_) {
    const std::optional<console::InputLine> input = in.Next();
    if (!input) break;
    std::string_view text = input->text;
    // A carriage return is dropped only from a whole line; on a cut one the last byte held is not
    // the line's end.
    if (!input->Cut() && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    const Json shown = console::ValidUtf8(input->Cut() ? console::Utf8Prefix(text, text.size()) : text);

    Outcome outcome;
    if (console::CountIllFormedUtf8(text) > 0) {
      outcome.warning = "the line is not well-formed UTF-8; the \"command\" shows U+FFFD for the ill-formed bytes";
    }
    // A cut line is not even parsed, because its beginning alone could be a valid command with a
    // different meaning.
    if (input->Cut()) {
      outcome.error = "the line of " + std::to_string(input->length) + " bytes is longer than " +
                      std::to_string(console::LineSource::kDefaultMaxBytes) + " and was not carried out";
      Settle(outcome);
      Print(shown, outcome);
      continue;
    }
    const CommandLine line = ReadCommand(text);
    // Blank lines and comments get no state, so a script that counts the states must not count
    // these lines.
    if (line.kind == LineKind::Nothing) continue;
    if (line.kind == LineKind::Malformed) {
      outcome.error = line.error;
      Settle(outcome);
      Print(shown, outcome);
      continue;
    }
    // Quit does not reach Execute from here; its state is printed by Finish, after the kill, with
    // the line's own text as the command.
    if (line.command.kind == CommandKind::Quit) return Finish(shown, outcome, RunEnd::Quit);
    Outcome done = Execute(line.command);
    // What the reader changed in the text matters only once it was typed.
    if (done.error.empty()) outcome.warning = Join(outcome.warning, line.warning);
    Settle(done);
    outcome.error = done.error;
    outcome.warning = Join(outcome.warning, done.warning);
    outcome.help = std::move(done.help);
    Print(shown, outcome);
    // The command's own state is already printed at this point; Finish follows with a separate one
    // that has a null command.
    if (Ending()) return Finish(nullptr, Outcome{}, RunEnd::Interrupted);
  }
  if (output_failed_) return Finish(nullptr, Outcome{}, RunEnd::OutputFailed);
  return Finish(nullptr, Outcome{}, in.Interrupted() ? RunEnd::Interrupted : RunEnd::EndOfInput);
}

RunEnd TreeConsole::Finish(const Json& command, Outcome outcome, RunEnd end) {
  host_.Kill();
  // After KILL the console waits for what KILL did whatever ended the run:
  // the ending is what it waits for now.
  finishing_ = true;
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

// Carries out one command and returns without waiting for its effect, except for `save`, which
// waits inside ActOnSecurity. What goes wrong on another thread later is picked up by Settle.
TreeConsole::Outcome TreeConsole::Execute(const Command& command) {
  Outcome outcome;
  switch (command.kind) {
    case CommandKind::Open: {
      const runtime::ThreadNumber thread = host_.OpenTree();
      // Only a thread that could not be started is an error here. A refusal that comes once it
      // runs reaches the outcome through TakeOpenedRefusal.
      if (thread == runtime::kNoThread) {
        outcome.error = "the tree's thread could not be started";
        return outcome;
      }
      trees_.Opened(thread);
      return outcome;
    }
    case CommandKind::Use: trees_.Use(command.number); return outcome;
    case CommandKind::Post: {
      runtime::ThreadNumber thread = command.second;
      // kNoThread means that the command named no thread, so the target tree's thread receives the
      // event.
      if (thread == runtime::kNoThread) {
        const auto target = trees_.Target();
        if (!target) {
          outcome.error = "post: " + trees_.NoTree() + "; name the thread: post EVENT THREAD";
          return outcome;
        }
        thread = *target;
      }
      runtime::Post(command.number, 0, thread);
      return outcome;
    }
    case CommandKind::Show: {
      const std::vector<runtime::ThreadNumber> running = trees_.Running();
      // The event goes to every running tree's thread, not just to the target.
      for (const runtime::ThreadNumber thread : running) runtime::Post(tavrix::kShowTreeEvent, 0, thread);
      if (running.empty()) outcome.error = "show: no tree's thread is running";
      return outcome;
    }
    case CommandKind::Help: outcome.help = HelpLines(); return outcome;
    case CommandKind::Right:
    case CommandKind::Save:
    case CommandKind::Cancel:
      outcome.error = ActOnSecurity(driver_, trees_, command, [this] { return WaitIdle(); });
      return outcome;
    // `wait` has nothing to do here, because Run settles after it as after any other command.
    case CommandKind::Wait:
    case CommandKind::Quit: return outcome;
    default: outcome.error = ActOnTree(driver_, trees_, command); return outcome;
  }
}

// Returns true once the threads are idle, false when the deadline passes or an ending is seen.
// With no ending to listen for, or while finishing, one wait over the whole deadline is enough.
bool TreeConsole::WaitIdle() {
  if (!options_.ending || finishing_) return driver_.WaitIdle(options_.idle_deadline);
  // In slices, so that an ending signal is heard within one.
  constexpr std::chrono::milliseconds kSlice(20);
  const auto until = std::chrono::steady_clock::now() + options_.idle_deadline;
  for (;;) {
    if (Ending()) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // The slice never goes past the deadline: with 50 ms in all, the waits are at most 20, 20 and
    // about 10 ms. The ending is tested before each of them.
    if (driver_.WaitIdle(std::min(left, kSlice))) return true;
  }
}

void TreeConsole::Settle(Outcome& outcome) {
  // A wait broken off by an ending is not a timeout and adds no error, unless the console is
  // already finishing.
  if (!WaitIdle() && (finishing_ || !Ending())) {
    outcome.error = Join(outcome.error,
                         "the threads were not idle within " + std::to_string(options_.idle_deadline.count()) + " ms");
  }
  // Thread 1 receives the tree's notifications; "events" shows them, so the
  // inbox is only emptied here.
  while (runtime::TryMessage()) {
  }
  // Taken after the wait, so that a refusal noted while the threads were running is reported with
  // this outcome.
  outcome.error = Join(outcome.error, trees_.TakeOpenedRefusal());
}

// Writes one state. After the first failed write it does nothing, so later calls are harmless and
// the first error number is kept.
void TreeConsole::Print(const Json& command, const Outcome& outcome) {
  if (output_failed_) return;
  Json state = Json::object();
  state["command"] = command;
  // Errors and warnings can hold text from outside this class, and the JSON must be valid UTF-8.
  // Their keys are left out when there is nothing to say.
  if (!outcome.error.empty()) state["error"] = console::ValidUtf8(outcome.error);
  if (!outcome.warning.empty()) state["warning"] = console::ValidUtf8(outcome.warning);
  if (outcome.help.is_array()) state["help"] = outcome.help;
  const Trees::Look trees = trees_.Survey();
  const auto& tree = trees.target;
  if (tree) {
    const auto message = trees_.MessageOf(*tree);
    state["tree"] = TreeToJson(*tree, message.get(), rq40::ValuesOf(tree->thread));
  } else {
    state["tree"] = nullptr;
  }
  state["windows"] = OtherWindows(trees.others);
  state["trees"] = trees.open;
  state["shared"] = SharedToJson();
  state["registry"] = RegistryToJson();
  state["events"] = events_.Take();

  // Cleared so that a failure below does not pick up the number of some earlier, unrelated error;
  // it may stay 0 if the stream fails without setting one.
  errno = 0;
  if (options_.format == OutputFormat::Json) {
    out_ << console::OneLine(state) << '\n';
  } else {
    out_ << RenderText(state, options_.events, tree ? std::string() : trees_.NoTree());
  }
  // Flushed for each state, so that a reader at the other end of a pipe gets it at once and a
  // failed write shows in the test that follows.
  out_.flush();
  if (!out_) {
    output_failed_ = true;
    output_error_ = errno;
  }
}

// Every open window but the trees, then every open message box: what may
// stand in a script's way.
Json TreeConsole::OtherWindows(const std::vector<std::shared_ptr<const runtime::WindowSnapshot>>& others) const {
  Json windows = Json::array();
  for (const auto& window : others) {
    Json entry = console::WindowEntryToJson(*window);
    // SecurityOf gives null for other windows, and those entries then have no "security" key.
    if (Json security = SecurityOf(*window); !security.is_null()) entry["security"] = std::move(security);
    windows.push_back(std::move(entry));
  }
  for (const auto& message : driver_.Messages()) windows.push_back(console::MessageEntryToJson(*message));
  return windows;
}

}  // namespace treeconsole
