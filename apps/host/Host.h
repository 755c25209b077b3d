#pragma once
// The host kit: what a program does around the module as the suite's main
// program does, written once for the suite, the tests and the benchmarks.
//
//   ApplySettings  the shared values of the data library and the services'
//                  answers, from the settings (or their security database)
//   StartTree      TreeApp on a new runtime thread named "TavRIX:TreeApp",
//                  with the suite's stack and the thread's GLOBALREQUEST
//   Shutdown       what ends the suite after KILL: open message boxes
//                  answered as closed, every open window asked to close,
//                  every thread waited for until a deadline
//   Host           all of that with the module's INIT and KILL, the suite's
//                  own error and INI managers, and the module loaded with
//                  dlopen or handed over by a program that links it
//
// Every call on the host's main thread (thread 1 in the suite); the trees
// run on their own threads.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "apps/host/Module.h"
#include "apps/host/Settings.h"
#include "apps/host/TreeHost.h"
#include "classlib/ErrorClass.h"
#include "classlib/ErrorStatusClass.h"
#include "classlib/INIClass.h"
#include "runtime/thread/Thread.h"

namespace hostkit {

// The stack the suite starts its procedures with.
inline constexpr std::size_t kTreeStack = 25000;
// How long the end of the suite waits for every thread after KILL.
inline constexpr std::chrono::seconds kShutdownDeadline(10);

enum class Ended { All, NotAll };

// Sets the shared values and what the system services answer. With a
// security database it is opened (or kept, when it is the one in use) and
// KVB:GRUPO is the signed-in user's group there; a user who is not in it is
// granted nothing, which one line on standard error says. Returns the error
// when the database cannot be used (the suite then ends, exit 7), after
// which the services' answers are as they were.
std::optional<std::string> ApplySettings(const Settings& settings);

// Starts `tree_app` (the module's TreeApp, or a test's own tree window) on a
// new runtime thread and returns its number at once (kNoThread when the
// thread could not start). `after`, when given, runs on that thread once
// TreeApp has returned, while the thread's own values (GLOBALRESPONSE) still
// exist.
runtime::ThreadNumber StartTree(std::function<void()> tree_app, std::uint8_t request, std::function<void()> after = {});

// Answers every open message box as closed and asks every open window to
// close (hidden ones too, which a person could not close), until every
// started thread has ended or `deadline` has passed. The runtime says what
// is open, whatever display shows it.
Ended Shutdown(std::chrono::milliseconds deadline);

// The code under which a procedure that ended by an exception is recorded
// with the host's error manager.
inline constexpr int kProcedureFailedError = 1;

// While a Host exists, a started procedure that ends by an exception is
// reported through the host's error manager (recorded with its status, code
// kProcedureFailedError) and as one line on standard error, which a person at
// the suite's terminal reads; the thread ends and the suite goes on.
class Host final : public TreeHost {
 public:
  explicit Host(Settings settings);
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  std::optional<std::string> ApplySettings();
  // Loads the module from ModulePath() and finds its exports; false with
  // `error` when it cannot.
  bool LoadModule(std::string& error);
  // The entry points of a program that links the module (LinkedModule.h).
  void UseModule(const ModuleEntries& entries);
  // INIT with the host's own error and INI managers.
  void Init();

  runtime::ThreadNumber OpenTree() override;
  // As OpenTree, with `after` for StartTree.
  runtime::ThreadNumber OpenTree(std::function<void()> after);
  // KILL, once; later calls do nothing.
  void Kill() override;

  // What the host's error manager recorded last.
  classlib::ErrorRecord LastError() const { return status_.Last(); }

 private:
  void ReportFailure(const runtime::ProcedureFailure& failure);

  Settings settings_;
  classlib::ErrorStatusClass status_;
  classlib::ErrorClass errors_;
  classlib::INIClass ini_;
  void* loaded_ = nullptr;  // the dlopen handle, when the host loaded the module
  ModuleEntries module_;
  bool killed_ = false;
};

}  // namespace hostkit
