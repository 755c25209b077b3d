#pragma once
// The suite's main program around the module: it sets the shared values and
// the system services' answers from the settings, loads libtavrix.so with
// dlopen from beside the program (as the suite loads its libraries), hands
// INIT its own error and INI managers, starts TreeApp on new threads, calls
// KILL, and at the end closes what is still open and waits for every thread.
//
// Every call on the main thread (thread 1).

#include <chrono>
#include <ostream>
#include <string>

#include "apps/suite/Settings.h"
#include "classlib/ErrorClass.h"
#include "classlib/ErrorStatusClass.h"
#include "classlib/INIClass.h"
#include "display/console/ConsoleHost.h"
#include "runtime/display/HeadlessDisplay.h"

namespace suite {

// How long the end of the suite waits for every thread, and the exit codes
// of the suite's modes besides 0 and 2 (bad options or profile).
inline constexpr std::chrono::seconds kShutdownDeadline(10);
inline constexpr int kExitModuleMissing = 1;
inline constexpr int kExitThreadsLeft = 3;

enum class Ended { All, NotAll };

// A thread that would not end still uses the display and the module, so
// neither may go: says so on `err` and leaves the process at once.
[[noreturn]] void LeaveWithThreadsRunning(std::ostream& err, std::ostream& out);

class Host final : public console::ConsoleHost {
 public:
  explicit Host(Settings settings);
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The shared values of the data library and the services' answers.
  void ApplySettings();
  // Loads the module and finds its exports; false with `error` when it cannot.
  bool LoadModule(std::string& error);
  void Init();

  runtime::ThreadNumber OpenTree() override;
  void Kill() override;

  // Answers every open message box as closed and asks every open window to
  // close, until every started thread has ended or `deadline` has passed.
  Ended Shutdown(runtime::HeadlessDisplay& display, std::chrono::milliseconds deadline);

 private:
  using InitEntry = void (*)(classlib::ErrorClass*, classlib::INIClass*);
  using KillEntry = void (*)();
  using TreeAppEntry = void (*)();

  Settings settings_;
  classlib::ErrorStatusClass status_;
  classlib::ErrorClass errors_;
  classlib::INIClass ini_;
  void* module_ = nullptr;
  InitEntry init_ = nullptr;
  KillEntry kill_ = nullptr;
  TreeAppEntry tree_app_ = nullptr;
  bool killed_ = false;
};

// Where the program looks for the module: beside the libraries of the build
// (../lib from the program's folder), then in its own folder.
std::string ModulePath();

}  // namespace suite
