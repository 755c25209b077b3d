/*
 * Runs the suite on standard input and output: it picks a line source, applies the settings, loads
 * and starts the module, reads commands until an end, and turns that end into an exit code.
 * RunConsole owns the display, the host and the input, and the session only borrows them. The
 * session also reports through `ended` whether threads outlived the shutdown, which RunConsole
 * checks before it withdraws the display.
 */
#include "apps/suite/ConsoleMode.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "apps/host/Host.h"
#include "apps/suite/Exit.h"
#include "apps/suite/Signals.h"
#include "apps/suite/StandardStreams.h"
#include "apps/treeconsole/TreeConsole.h"
#if defined(_WIN32)
#include "display/console/HandleLineReader.h"
#else
#include "display/console/EditLineReader.h"
#include "display/console/FdLineReader.h"
#endif
#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"

namespace suite {

#if defined(_WIN32)
namespace {

// A person at a console sees where to type, as the line editor shows it on
// Linux.
class Prompted final : public console::LineSource {
 public:
  Prompted(std::unique_ptr<console::LineSource> source, std::ostream& out) : source_(std::move(source)), out_(out) {}
  std::optional<console::InputLine> Next() override {
    // Flushed because the prompt has no line end and could otherwise stay in the buffer while the
    // read waits.
    out_ << "> " << std::flush;
    return source_->Next();
  }
  bool Interrupted() const override { return source_->Interrupted(); }

 private:
  std::unique_ptr<console::LineSource> source_;
  std::ostream& out_;
};

}  // namespace

// No line editing of ours: a console edits its line itself (and keeps its
// history) before the line reaches the program.
std::unique_ptr<console::LineSource> StandardInput(const Settings& settings) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  auto reader = std::make_unique<console::HandleLineReader>(input, EndSignalEvent());
  // The prompt goes to standard output, so with output redirected or in another format it would
  // mix with the data.
  if (settings.format == treeconsole::OutputFormat::Text && IsConsole(STD_INPUT_HANDLE) &&
      IsConsole(STD_OUTPUT_HANDLE)) {
    return std::make_unique<Prompted>(std::move(reader), std::cout);
  }
  return reader;
}
#else
std::unique_ptr<console::LineSource> StandardInput(const Settings& settings) {
  constexpr char kPrompt[] = "> ";
  if (settings.format == treeconsole::OutputFormat::Text && isatty(STDIN_FILENO) != 0) {
    // With output sent to a file the editor shows its prompt on standard error; with neither a
    // terminal, the plain reader below serves.
    std::FILE* shown = isatty(STDOUT_FILENO) != 0 ? stdout : isatty(STDERR_FILENO) != 0 ? stderr : nullptr;
    if (shown != nullptr) return std::make_unique<console::EditLineReader>(stdin, shown, EndSignalFd(), kPrompt);
  }
  return std::make_unique<console::FdLineReader>(STDIN_FILENO, EndSignalFd());
}
#endif

// `host` sets up the module while `commands` opens and ends trees; RunConsole passes one object as
// both, but a wrapper can stand in for the second.
int RunConsoleSession(hostkit::Host& host, hostkit::TreeHost& commands, runtime::HeadlessDisplay& display,
                      const Settings& settings, console::LineSource& input, std::ostream& out, std::ostream& err,
                      hostkit::Ended& ended) {
  treeconsole::ConsoleOptions options;
  options.format = settings.format;
  options.events = settings.events;
  options.ending = [] { return EndSignal() != 0; };
  treeconsole::TreeConsole console(commands, display, options, out);
  // The early returns here and below leave `ended` as the caller set it.
  if (const auto refused = host.ApplySettings()) {
    err << "tavrix-suite: " << *refused << '\n';
    return kExitSecurityDatabase;
  }
  std::string error;
  if (!host.LoadModule(error)) {
    err << "tavrix-suite: " << error << '\n';
    return kExitModuleMissing;
  }
  ModuleStarting();
  // Calls through the pointer that LoadModule filled, so it must follow a successful load.
  host.Init();
  console.Start(settings.open);
  const treeconsole::RunEnd end = console.Run(input);
  // Runs before the exit code is chosen, so every way out of Run waits for the threads, up to the
  // deadline.
  ended = hostkit::Shutdown(hostkit::kShutdownDeadline);
  // A signal that came is how the suite ended, whatever the reading saw
  // first: the end of the input (a terminal that closed), `quit`, a failed
  // output (a terminal that has gone).
  if (EndSignal() != 0) return ExitForSignal(EndSignal());
  switch (end) {
    case treeconsole::RunEnd::OutputFailed: {
      // A cause of 0 means no known reason, and the message then leaves it out.
      const int cause = console.OutputError();
      err << "tavrix-suite: cannot write to standard output" << (cause != 0 ? ": " : "")
          << (cause != 0 ? std::strerror(cause) : "") << "; the suite ended after KILL\n";
      err.flush();
      return kExitOutputFailed;
    }
    case treeconsole::RunEnd::Interrupted:
    case treeconsole::RunEnd::Quit:
    case treeconsole::RunEnd::EndOfInput: return 0;
  }
  return 0;
}

int RunConsole(const Settings& settings, std::ostream& out, std::ostream& err) {
  runtime::HeadlessDisplay display;
  runtime::SetDisplay(&display);
  hostkit::Ended ended = hostkit::Ended::All;
  int code = 0;
  {
    // The inner block destroys the input and then the host while the display is still set.
    hostkit::Host host(settings);
    const std::unique_ptr<console::LineSource> input = StandardInput(settings);
    code = RunConsoleSession(host, host, display, settings, *input, out, err, ended);
  }
  if (ended == hostkit::Ended::NotAll) {
    // Threads still running may use the display, a local of this function, so this comes before it
    // is withdrawn and destroyed.
    LeaveWithThreadsRunning(err, out);
  }
  runtime::SetDisplay(nullptr);
  return code;
}

}  // namespace suite
