#pragma once
// The tree console: a person in a terminal, or a script, drives the tree
// windows of the suite through a headless display, one command a line (read
// by the text display's command reader, display/console/CommandReader.h;
// their effects in docs/console.md). Here the commands meet the tree window:
// its rows, its search entry and its buttons by their control numbers, and
// what the sibling libraries hold for it. After each command, and once after
// start, it waits until every runtime thread is idle and prints the state:
// the tree window drawn as text, or with --json one line of JSON. A command
// that cannot be carried out prints the state with an "error" and changes
// nothing.
//
// Build it before the host loads the module, so that its event collector sees
// every trace from the first. All calls on one thread, the host's thread 1.

#include <chrono>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/host/TreeHost.h"
#include "display/console/Command.h"
#include "display/console/EventCollector.h"
#include "display/console/Json.h"
#include "runtime/display/Driver.h"
#include "runtime/display/HeadlessDisplay.h"

namespace treeconsole {

using console::Json;

enum class OutputFormat { Text, Json };
enum class OpenAtStart { Yes, No };

struct ConsoleOptions {
  OutputFormat format = OutputFormat::Text;
  // How long to wait for the threads to become idle after a command.
  std::chrono::milliseconds idle_deadline = std::chrono::seconds(10);
  // Show a prompt before each command (a person at a terminal).
  bool prompt = false;
};

class TreeConsole {
 public:
  TreeConsole(hostkit::TreeHost& host, runtime::HeadlessDisplay& display, ConsoleOptions options, std::ostream& out);
  ~TreeConsole();
  TreeConsole(const TreeConsole&) = delete;
  TreeConsole& operator=(const TreeConsole&) = delete;

  // Opens the first tree window unless told not to, and prints the first state.
  void Start(OpenAtStart open);
  // Carries out the commands of `in` until `quit` or the end of the input,
  // then calls KILL through the host and prints the last state.
  void Run(std::istream& in);

 private:
  struct Outcome {
    std::string error;
    std::string warning;
  };

  Outcome Execute(const console::Command& command);
  Outcome ActOnTree(const console::Command& command);
  void Settle(Outcome& outcome);
  void Print(const Json& command, const Outcome& outcome);

  std::optional<runtime::ThreadNumber> TargetThread() const;
  std::shared_ptr<const runtime::WindowSnapshot> TreeOf(runtime::ThreadNumber thread) const;
  std::shared_ptr<const runtime::MessageRequest> MessageOf(const runtime::WindowSnapshot& tree) const;
  std::vector<runtime::ThreadNumber> OpenTrees() const;

  hostkit::TreeHost& host_;
  runtime::Driver driver_;
  ConsoleOptions options_;
  std::ostream& out_;
  console::EventCollector events_;
  // Threads on which the host started TreeApp, in order.
  std::vector<runtime::ThreadNumber> tree_threads_;
  // Chosen by `use`; none: the tree window opened last.
  std::optional<runtime::ThreadNumber> target_;
};

}  // namespace treeconsole
