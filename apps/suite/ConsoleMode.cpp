#include "apps/suite/ConsoleMode.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "apps/host/Host.h"
#include "apps/suite/Exit.h"
#include "apps/treeconsole/TreeConsole.h"
#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"

namespace suite {

int RunConsoleSession(hostkit::Host& host, hostkit::TreeHost& commands, runtime::HeadlessDisplay& display,
                      const Settings& settings, bool prompt, std::istream& in, std::ostream& out, std::ostream& err,
                      hostkit::Ended& ended) {
  treeconsole::ConsoleOptions options;
  options.format = settings.format;
  options.prompt = prompt;
  treeconsole::TreeConsole console(commands, display, options, out);
  host.ApplySettings();
  std::string error;
  if (!host.LoadModule(error)) {
    err << "tavrix-suite: " << error << '\n';
    return kExitModuleMissing;
  }
  host.Init();
  console.Start(settings.open);
  console.Run(in);
  ended = hostkit::Shutdown(display, hostkit::kShutdownDeadline);
  return 0;
}

int RunConsole(const Settings& settings, std::istream& in, std::ostream& out, std::ostream& err) {
  runtime::HeadlessDisplay display;
  runtime::SetDisplay(&display);
  hostkit::Ended ended = hostkit::Ended::All;
  int code = 0;
  {
    hostkit::Host host(settings);
    const bool prompt = settings.format == treeconsole::OutputFormat::Text && isatty(STDIN_FILENO) != 0;
    code = RunConsoleSession(host, host, display, settings, prompt, in, out, err, ended);
  }
  if (ended == hostkit::Ended::NotAll) {
    LeaveWithThreadsRunning(err, out);
  }
  runtime::SetDisplay(nullptr);
  return code;
}

}  // namespace suite
