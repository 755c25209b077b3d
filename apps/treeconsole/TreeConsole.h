#pragma once
// The tree console: a person in a terminal, or a script, drives the tree
// windows of the suite through a headless display, one command a line (its
// command language in Command.h and CommandReader.h; their effects in
// docs/console.md). Here the commands meet the tree window:
// its rows, its search entry and its buttons by their control numbers, and
// what the sibling libraries hold for it. After each command, and once after
// start, it waits until every runtime thread is idle and prints the state:
// the tree window and every other open window drawn as text, or with --json
// one line of JSON. A command that cannot be carried out prints the state
// with an "error" that says why, in the words of what the person sees, and
// changes nothing.
//
// The console ends the module (KILL through the host) when it ends: at
// `quit`, at the end of the input, when its input source is told to stop
// (a signal), and when a state cannot be written (the output failed, e.g. a
// full disk or a closed pipe), after which it writes nothing more.
//
// Build it before the host loads the module, so that its event collector sees
// every trace from the first. All calls on one thread, the host's thread 1.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/host/TreeHost.h"
#include "apps/treeconsole/Command.h"
#include "apps/treeconsole/StateText.h"
#include "apps/treeconsole/Trees.h"
#include "display/console/EventCollector.h"
#include "display/console/Json.h"
#include "display/console/LineSource.h"
#include "runtime/display/Driver.h"
#include "runtime/display/HeadlessDisplay.h"

namespace treeconsole {

using console::Json;

enum class OutputFormat { Text, Json };
enum class OpenAtStart { Yes, No };

struct ConsoleOptions {
  OutputFormat format = OutputFormat::Text;
  // In text mode: the events in words, or as their JSON lines (--events).
  EventFormat events = EventFormat::Words;
  // How long to wait for the threads to become idle after a command.
  std::chrono::milliseconds idle_deadline = std::chrono::seconds(10);
  // True once the program is ending (an ending signal): the console stops
  // waiting for its threads and ends the run at once, as Interrupted, so
  // that a wait in a command (a save that waits for another program's lock)
  // never holds the end back. Empty: the program never ends so.
  std::function<bool()> ending;
};

// How Run() ended. Every way ends the module first.
enum class RunEnd {
  Quit,          // `quit`: its state printed
  EndOfInput,    // the last state printed
  Interrupted,   // the input source was told to stop: the last state printed in JSON mode only
  OutputFailed,  // a state could not be written; nothing more was
};

class TreeConsole {
 public:
  TreeConsole(hostkit::TreeHost& host, runtime::HeadlessDisplay& display, ConsoleOptions options, std::ostream& out);
  ~TreeConsole();
  TreeConsole(const TreeConsole&) = delete;
  TreeConsole& operator=(const TreeConsole&) = delete;

  // Opens the first tree window unless told not to, and prints the first state.
  void Start(OpenAtStart open);
  // Carries out the commands of `in` until `quit`, the end of the input, the
  // source's interruption or a failed output; then calls KILL through the
  // host and prints the last state as RunEnd says.
  RunEnd Run(console::LineSource& in);
  // The errno of the write that failed (0 when none did or it is unknown).
  int OutputError() const { return output_error_; }

 private:
  struct Outcome {
    std::string error;
    std::string warning;
    Json help;  // the list of commands, after `help`
  };

  Outcome Execute(const Command& command);
  void Settle(Outcome& outcome);
  // Waits for the threads to become idle, up to the idle deadline; false at
  // the deadline or once the program is ending.
  bool WaitIdle();
  bool Ending() const { return options_.ending && options_.ending(); }
  bool finishing_ = false;  // KILL was called: waits are no more cut short
  void Print(const Json& command, const Outcome& outcome);
  RunEnd Finish(const Json& command, Outcome outcome, RunEnd end);
  // "windows": `others` (Trees::Look), then every open message box.
  Json OtherWindows(const std::vector<std::shared_ptr<const runtime::WindowSnapshot>>& others) const;

  hostkit::TreeHost& host_;
  runtime::Driver driver_;
  ConsoleOptions options_;
  std::ostream& out_;
  bool output_failed_ = false;
  int output_error_ = 0;
  Trees trees_;
  console::EventCollector events_;
};

}  // namespace treeconsole
