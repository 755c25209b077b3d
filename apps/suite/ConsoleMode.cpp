#include "apps/suite/ConsoleMode.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "apps/suite/Host.h"
#include "display/console/Console.h"
#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"

namespace suite {

int RunConsoleSession(Host& host, console::ConsoleHost& commands, runtime::HeadlessDisplay& display,
                      const Settings& settings, bool prompt, std::istream& in, std::ostream& out,
                      std::ostream& err, Ended& ended) {
  console::ConsoleOptions options;
  options.format = settings.format;
  options.prompt = prompt;
  console::Console console(commands, display, options, out);
  host.ApplySettings();
  std::string error;
  if (!host.LoadModule(error)) {
    err << "tavrix-suite: " << error << '\n';
    return kExitModuleMissing;
  }
  host.Init();
  console.Start(settings.open);
  console.Run(in);
  ended = host.Shutdown(display, kShutdownDeadline);
  return 0;
}

int RunConsole(const Settings& settings, std::istream& in, std::ostream& out, std::ostream& err) {
  runtime::HeadlessDisplay display;
  runtime::SetDisplay(&display);
  Ended ended = Ended::All;
  int code = 0;
  {
    Host host(settings);
    const bool prompt = settings.format == console::OutputFormat::Text && isatty(STDIN_FILENO) != 0;
    code = RunConsoleSession(host, host, display, settings, prompt, in, out, err, ended);
  }
  if (ended == Ended::NotAll) {
    LeaveWithThreadsRunning(err, out);
  }
  runtime::SetDisplay(nullptr);
  return code;
}

}  // namespace suite
