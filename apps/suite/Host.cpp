/*
 * Drives the module from outside: finds the shared library, binds its three entries, runs the tree
 * on threads of its own and waits for them at the end. LoadModule must have returned true before
 * Init or OpenTree, which use the entries without a check, while Kill does nothing without its
 * entry. Shutdown asks and waits but ends no thread by force, and the destructor unloads the
 * library only when no thread lives.
 */
#include "apps/suite/Host.h"

#include <cstdlib>

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "runtime/display/Display.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/treewindow/Controls.h"

namespace suite {
namespace {

constexpr const char* kModuleFile = "libtavrix.so";
// The suite starts its procedures with this stack.
constexpr std::size_t kTreeStack = 25000;
constexpr const char* kHideAfterLaunch = "1";

}  // namespace

std::string ModulePath() {
  // On Linux this link names the running program, whatever the working directory or the way it was
  // called.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return kModuleFile;
  const std::filesystem::path folder = program.parent_path();
  for (const std::filesystem::path& candidate : {folder.parent_path() / "lib" / kModuleFile, folder / kModuleFile}) {
    if (std::filesystem::exists(candidate, error)) return candidate.string();
  }
  // Found in neither place: the first one is still returned, so that dlopen fails on it and the
  // error names a path.
  return (folder.parent_path() / "lib" / kModuleFile).string();
}

Host::Host(Settings settings) : settings_(std::move(settings)) { errors_.Init(status_); }

Host::~Host() {
  errors_.Kill();
  // The module stays loaded when a thread of it may still run.
  if (module_ != nullptr && runtime::LiveThreads().empty()) dlclose(module_);
}

void Host::ApplySettings() {
  rq40::KVB.USUARIO = settings_.user;
  rq40::KVB.APLICACION = settings_.application;
  rq40::KVB.GRUPO = settings_.group;
  rq40::KVB.PROCESO = settings_.process;
  rq40::KVB.A_ADI = settings_.flags[0];
  rq40::KVB.A_MOD = settings_.flags[1];
  rq40::KVB.A_BOR = settings_.flags[2];
  rq40::KVB.A_VERONLY = settings_.flags[3];
  rq40::KVB.OCULTAARBOL = settings_.hide_after_launch ? kHideAfterLaunch : "";
  rq40::KVB.CNFOPCION = settings_.version;
  rq40::GLO.BOTON = settings_.boton;
  kvb40::Configure(settings_.answers);
}

bool Host::LoadModule(std::string& error) {
  const std::string path = ModulePath();
  // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not at a later
  // call.
  module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module_ == nullptr) {
    // Read once into a variable, since dlerror clears the message as it returns it.
    const char* reason = dlerror();
    error = "cannot load the module " + path + ": " + (reason ? reason : "unknown reason");
    return false;
  }
  init_ = reinterpret_cast<InitEntry>(dlsym(module_, "INIT"));
  kill_ = reinterpret_cast<KillEntry>(dlsym(module_, "KILL"));
  tree_app_ = reinterpret_cast<TreeAppEntry>(dlsym(module_, "TreeApp"));
  if (init_ == nullptr || kill_ == nullptr || tree_app_ == nullptr) {
    error = "the module " + path + " does not export INIT, KILL and TreeApp";
    return false;
  }
  return true;
}

void Host::Init() { init_(&errors_, &ini_); }

runtime::ThreadNumber Host::OpenTree() {
  // Copied, so that the new thread does not reach into this Host.
  const TreeAppEntry tree_app = tree_app_;
  const std::uint8_t request = settings_.request;
  return runtime::Start(
      tavrix::kTreeProcedure,
      [tree_app, request] {
        // The request with which the suite opens the tree, on the tree's own thread.
        rq40::GLOBALREQUEST = request;
        tree_app();
      },
      kTreeStack);
}

void Host::Kill() {
  // A repeated call does nothing, so the module's KILL runs at most once.
  if (killed_ || kill_ == nullptr) return;
  killed_ = true;
  kill_();
}

Ended Host::Shutdown(runtime::HeadlessDisplay& display, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  constexpr std::chrono::milliseconds kRound(200);
  while (!runtime::LiveThreads().empty()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return Ended::NotAll;
    for (const auto& message : display.Messages()) {
      runtime::AnswerMessage(message->id, runtime::ClosedAnswer(*message));
    }
    // The suite's close request, posted to each window's thread, reaches
    // hidden windows too, which the person could not close.
    for (const auto& window : display.Windows()) {
      runtime::Post(runtime::event::kCloseWindow, 0, window->thread);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    // Short rounds, because a window or message may open after this pass; with 50 ms left the wait
    // is 50, not 200.
    runtime::WaitAllEnded(std::min(left, kRound));
  }
  return Ended::All;
}

void LeaveWithThreadsRunning(std::ostream& err, std::ostream& out) {
  err << "tavrix-suite: threads still running " << kShutdownDeadline.count() << " s after KILL\n";
  err.flush();
  out.flush();
  std::_Exit(kExitThreadsLeft);
}

}  // namespace suite
