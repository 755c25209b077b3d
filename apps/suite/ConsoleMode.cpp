#include "apps/suite/ConsoleMode.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "apps/suite/Host.h"
#include "display/console/Console.h"
#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"

namespace suite {

int RunConsole(const Settings& settings, std::istream& in, std::ostream& out, std::ostream& err) {
  runtime::HeadlessDisplay display;
  runtime::SetDisplay(&display);
  Ended ended = Ended::All;
  int code = 0;
  {
    Host host(settings);
    console::ConsoleOptions options;
    options.format = settings.format;
    options.prompt = settings.format == console::OutputFormat::Text && isatty(STDIN_FILENO) != 0;
    // Built before the module is loaded, so that every trace is seen.
    console::Console console(host, display, options, out);
    host.ApplySettings();
    std::string error;
    if (!host.LoadModule(error)) {
      err << "tavrix-suite: " << error << '\n';
      code = kExitModuleMissing;
    } else {
      host.Init();
      console.Start(settings.open);
      console.Run(in);
      ended = host.Shutdown(display, kShutdownDeadline);
    }
  }
  if (ended == Ended::NotAll) {
    LeaveWithThreadsRunning(err, out);
  }
  runtime::SetDisplay(nullptr);
  return code;
}

}  // namespace suite
