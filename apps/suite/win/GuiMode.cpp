#include <windows.h>

#include <iostream>
#include <string>

#include "apps/host/Host.h"
#include "apps/suite/Exit.h"
#include "apps/suite/Signals.h"
#include "apps/suite/win/Desktop.h"
#include "apps/suite/win/Win32Modes.h"

namespace suite {

int RunWin32Gui(const Settings& settings) {
  hostkit::Host host(settings);
  host.ApplySettings();
  std::string error;
  if (!host.LoadModule(error)) {
    // On the console of a prompt that started the desktop, and where no
    // console is, in a box of the system's.
    std::cerr << "tavrix-suite: " << error << '\n';
    const int size = MultiByteToWideChar(CP_UTF8, 0, error.c_str(), -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, error.c_str(), -1, text.data(), size);
    MessageBoxW(nullptr, text.c_str(), L"TAVRIX", MB_OK | MB_ICONERROR);
    return kExitModuleMissing;
  }
  ModuleStarting();
  // Ctrl+C, Ctrl+Break and closing the console of a prompt that started the
  // desktop close the frame, as the signals close the desktop on Linux.
  suitewin::RunDesktop(
      host, [] { LeaveWithThreadsRunning(std::cerr, std::cout); }, {}, EndSignalEvent());
  return EndSignal() != 0 ? ExitForSignal(EndSignal()) : kExitNormal;
}

}  // namespace suite
