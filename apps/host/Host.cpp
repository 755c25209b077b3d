#include "apps/host/Host.h"
#include "apps/host/LibraryLoadError.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "runtime/base/LibraryFolder.h"
#include "runtime/display/Display.h"
#include "runtime/text/Latin1.h"
#include "runtime/thread/Message.h"
#include "runtime/window/Events.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityStore.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/treewindow/Controls.h"

namespace hostkit {
namespace {

#if defined(_WIN32)
constexpr const char* kModuleFile = "tavrix.dll";
#else
constexpr const char* kModuleFile = "libtavrix.so";
#endif

}  // namespace

#if defined(_WIN32)
// The module beside the program, by its full path: a DLL named so in the
// current folder or on PATH is never the one loaded.
std::string ModulePath() {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return kModuleFile;
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  const std::u8string path = (std::filesystem::path(program).parent_path() / kModuleFile).u8string();
  return std::string(path.begin(), path.end());  // UTF-8
}
#else
// The module beside the runtime's library, which the program's run path
// found: wherever the build or a package put the libraries, they stand
// together.
std::string ModulePath() {
  std::string why;
  const std::optional<std::filesystem::path> folder = runtime::LibraryFolder(why);
  if (!folder) return kModuleFile;
  return (*folder / kModuleFile).string();
}
#endif

std::optional<std::string> ApplySettings(const Settings& settings) {
  std::string group = settings.group;
  if (settings.security_db) {
    if (auto error = kvb40::UseSecurityStore(*settings.security_db)) return error;
    std::string error;
    const std::shared_ptr<kvb40::SecurityStore> store = kvb40::CurrentSecurityStore();
    const std::optional<std::string> found = store->GroupOf(settings.user, error);
    group = found.value_or("");
    // One line, in one write, so that another thread's line never cuts it.
    std::string line;
    if (!error.empty()) {
      line = "tavrix-suite: " + error + "; the user's group is unknown and every procedure is refused\n";
    } else if (!found) {
      line = "tavrix-suite: user \"" + runtime::Latin1ToUtf8(settings.user) + "\" is not in the security database " +
             store->Name() + ": every procedure is refused\n";
    }
    if (!line.empty()) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fflush(stderr);
    }
  }
  rq40::KVB.USUARIO = settings.user;
  rq40::KVB.APLICACION = settings.application;
  rq40::KVB.GRUPO = group;
  rq40::KVB.PROCESO = settings.process;
  rq40::KVB.A_ADI = settings.flags[0];
  rq40::KVB.A_MOD = settings.flags[1];
  rq40::KVB.A_BOR = settings.flags[2];
  rq40::KVB.A_VERONLY = settings.flags[3];
  rq40::KVB.OCULTAARBOL = settings.hide_after_launch;
  rq40::KVB.CNFOPCION = settings.suite_version;
  rq40::GLO.BOTON = settings.boton;
  rq40::GLO.ACENTOS = settings.search_accents;
  if (!settings.security_db) kvb40::Configure(settings.answers);
  return std::nullopt;
}

runtime::ThreadNumber StartTree(std::function<void()> tree_app, std::uint8_t request, std::function<void()> after) {
  return runtime::Start(
      tavrix::kTreeProcedure,
      [tree_app = std::move(tree_app), request, after = std::move(after)] {
        // The request with which the suite opens the tree, on the tree's own thread.
        rq40::GLOBALREQUEST = request;
        tree_app();
        if (after) after();
      },
      kTreeStack);
}

Ended Shutdown(std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  constexpr std::chrono::milliseconds kRound(200);
  while (!runtime::LiveThreads().empty()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return Ended::NotAll;
    for (const auto& message : runtime::OpenMessageBoxes()) {
      runtime::AnswerMessage(message->id, runtime::ClosedAnswer(*message));
    }
    // The suite's close request, posted to each window's thread, reaches
    // hidden windows too, which the person could not close.
    for (const runtime::OpenWindow& window : runtime::OpenWindows()) {
      runtime::Post(runtime::event::kCloseWindow, 0, window.thread);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    runtime::WaitAllEnded(std::min(left, kRound));
  }
  // Gone from the system too, since the process may end next.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  runtime::WaitAllEnded(std::max(left, std::chrono::milliseconds(0)));
  return Ended::All;
}

Host::Host(Settings settings) : settings_(std::move(settings)) {
  // Thread 1 hears from the trees (a tree opened, a tree hid itself) from
  // the first tree on.
  runtime::Listen();
  errors_.Init(status_);
  runtime::SetProcedureFailureReporter([this](const runtime::ProcedureFailure& failure) { ReportFailure(failure); });
  // A security database that fails during the run is what a person at the
  // suite's terminal is told of; the services answer as refused meanwhile.
  kvb40::SetStoreErrorReporter([](const std::string& error) {
    const std::string line = "tavrix-suite: " + error + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  });
}

Host::~Host() {
  // Returns once no report is running, so none reaches a host that is gone.
  runtime::SetProcedureFailureReporter({});
  kvb40::SetStoreErrorReporter({});
  errors_.Kill();
  // The module stays loaded when a thread of it may still run.
#if defined(_WIN32)
  if (loaded_ != nullptr && runtime::LiveThreads().empty()) FreeLibrary(static_cast<HMODULE>(loaded_));
#else
  if (loaded_ != nullptr && runtime::LiveThreads().empty()) dlclose(loaded_);
#endif
}

std::optional<std::string> Host::ApplySettings() { return hostkit::ApplySettings(settings_); }

#if defined(_WIN32)
bool Host::LoadModule(std::string& error) {
  const std::string path = ModulePath();
  // The module's own folder is searched for the DLLs it links (the runtime,
  // the siblings), and no other folder but the system's.
  const std::u8string utf8(path.begin(), path.end());
  HMODULE module = LoadLibraryExW(std::filesystem::path(utf8).c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (module == nullptr) {
    const DWORD failed = GetLastError();
    error = "cannot load the module " + path + ": " + LibraryLoadError(std::filesystem::path(utf8).wstring(), failed);
    return false;
  }
  // Pinned, as the library is on Linux (-z nodelete): once loaded it stays,
  // whatever FreeLibrary says, since the runtime keeps the names of its
  // procedures and a procedure of it may still run.
  HMODULE pinned = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                     reinterpret_cast<LPCWSTR>(GetProcAddress(module, "TreeApp")), &pinned);
  loaded_ = module;
  module_.init = reinterpret_cast<InitEntry>(reinterpret_cast<void*>(GetProcAddress(module, "INIT")));
  module_.kill = reinterpret_cast<KillEntry>(reinterpret_cast<void*>(GetProcAddress(module, "KILL")));
  module_.tree_app = reinterpret_cast<TreeAppEntry>(reinterpret_cast<void*>(GetProcAddress(module, "TreeApp")));
  if (module_.init == nullptr || module_.kill == nullptr || module_.tree_app == nullptr) {
    error = "the module " + path + " does not export INIT, KILL and TreeApp";
    return false;
  }
  return true;
}
#else
bool Host::LoadModule(std::string& error) {
  const std::string path = ModulePath();
  loaded_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (loaded_ == nullptr) {
    const char* reason = dlerror();
    error = "cannot load the module " + path + ": " + (reason ? reason : "unknown reason");
    return false;
  }
  module_.init = reinterpret_cast<InitEntry>(dlsym(loaded_, "INIT"));
  module_.kill = reinterpret_cast<KillEntry>(dlsym(loaded_, "KILL"));
  module_.tree_app = reinterpret_cast<TreeAppEntry>(dlsym(loaded_, "TreeApp"));
  if (module_.init == nullptr || module_.kill == nullptr || module_.tree_app == nullptr) {
    error = "the module " + path + " does not export INIT, KILL and TreeApp";
    return false;
  }
  return true;
}

#endif

void Host::UseModule(const ModuleEntries& entries) { module_ = entries; }

void Host::ReportFailure(const runtime::ProcedureFailure& failure) {
  std::string text = "procedure ";
  text.append(failure.procedure);
  text += " on thread " + std::to_string(failure.thread) + " ended by an exception: ";
  text.append(failure.exception);
  // The ending thread's windows are closed, so the error manager records the
  // error without a box to show it in; the line on standard error is what a
  // person sees. One write, so that two threads' lines never mix.
  errors_.Throw(kProcedureFailedError, text);
  const std::string line = "tavrix-suite: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void Host::Init() { module_.init(&errors_, &ini_); }

runtime::ThreadNumber Host::OpenTree() { return OpenTree({}); }

runtime::ThreadNumber Host::OpenTree(std::function<void()> after) {
  return StartTree(module_.tree_app, settings_.request, std::move(after));
}

void Host::Kill() {
  if (killed_ || module_.kill == nullptr) return;
  killed_ = true;
  module_.kill();
}

}  // namespace hostkit
