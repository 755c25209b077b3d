#include "apps/suite/win/OwnConsole.h"

#include <windows.h>

#include <string_view>

namespace suitewin {

bool WantsConsole(int argc, const char* const* argv) {
  constexpr std::string_view kConsole[] = {"--console", "--json", "--screenshot", "--events",
                                           "--help",    "-h",     "--version"};
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    for (std::string_view option : kConsole) {
      if (argument == option || (argument.size() > option.size() && argument.substr(0, option.size()) == option &&
                                 argument[option.size()] == '=')) {
        return true;
      }
    }
  }
  return false;
}

void SettleConsole(int argc, const char* const* argv) {
  HWND console = GetConsoleWindow();
  if (!console) return;  // none: started detached, or with its streams redirected
  DWORD processes[2] = {};
  // Only this process on the console: Windows made it for this program.
  if (GetConsoleProcessList(processes, 2) != 1) return;
  if (WantsConsole(argc, argv)) return;
  ShowWindow(console, SW_HIDE);
  FreeConsole();
}

}  // namespace suitewin
