// Windows: the suite started with pipes for its standard streams, which
// threads of the test's own read and write, since Windows cannot wait on a
// pipe.
#if defined(_WIN32)

#include <windows.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "SuiteProcess.h"

namespace console::testing {
namespace {

std::wstring Wide(const std::string& text) {
  const std::u8string utf8(text.begin(), text.end());
  return std::filesystem::path(utf8).wstring();
}

// A command line that hands each argument over unchanged, as the C
// runtime's parsing of it (and CommandLineToArgvW) takes it apart.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// The test's environment without DISPLAY and WAYLAND_DISPLAY, then the
// test's changes, as a block for CreateProcessW.
std::wstring Environment(const std::vector<std::string>& changes) {
  const auto name_of = [](std::wstring_view variable) {
    return variable.substr(0, variable.find(L'=', variable.empty() || variable[0] != L'=' ? 0 : 1));
  };
  std::vector<std::wstring> wide_changes;
  for (const std::string& change : changes) wide_changes.push_back(Wide(change));
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* variable = strings; *variable != L'\0'; variable += wcslen(variable) + 1) {
    const std::wstring_view name = name_of(variable);
    if (name == L"DISPLAY" || name == L"WAYLAND_DISPLAY") continue;
    bool changed = false;
    for (const std::wstring& change : wide_changes) changed = changed || name_of(change) == name;
    if (!changed) block.append(variable).push_back(L'\0');
  }
  FreeEnvironmentStringsW(strings);
  for (const std::wstring& change : wide_changes) {
    if (change.find(L'=') != std::wstring::npos) block.append(change).push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

// What the program's two outputs bring, each read by a thread of its own
// until it ends.
struct Outputs {
  std::mutex lock;
  std::condition_variable grew;
  std::string out, err;  // guarded by lock

  void Collect(HANDLE from, std::string Outputs::*into) {
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      std::lock_guard<std::mutex> guard(lock);
      (this->*into).append(buffer, got);
      grew.notify_all();
    }
    CloseHandle(from);
  }
};

// The desktop is the suite's default on Windows, where on Linux a test's
// environment without a display makes it the console; a run whose arguments
// choose no mode (nor a profile that may, nor a subcommand) is given
// --console, so that both systems run the same tests the same way.
bool NamesNoMode(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && !arguments.front().starts_with("-")) return false;
  for (const std::string& argument : arguments) {
    const std::string name = argument.substr(0, argument.find('='));
    for (const char* chooser :
         {"--console", "--json", "--gui", "--screenshot", "--profile", "--help", "-h", "--version"}) {
      if (name == chooser) return false;
    }
  }
  return true;
}

}  // namespace

// Beside the test program, or one folder up from the test programs that run
// on the test build of the platform library (bin/testing/).
std::string SuitePath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::filesystem::path folder = std::filesystem::path(std::wstring(path, length)).parent_path();
  std::filesystem::path suite = folder / "tavrix-suite.exe";
  if (!std::filesystem::exists(suite)) suite = folder.parent_path() / "tavrix-suite.exe";
  const std::u8string utf8 = suite.u8string();
  return std::string(utf8.begin(), utf8.end());
}

SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input, const SuiteStart& start,
                  std::chrono::milliseconds deadline) {
  return RunSuite(arguments, input, start, SuiteCopy{}, deadline);
}

SuiteRun RunSuite(const std::vector<std::string>& arguments, const std::string& input, const SuiteStart& start,
                  const SuiteCopy& copy, std::chrono::milliseconds deadline) {
  SuiteRun run;
  if (!start.shell.empty()) {
    ADD_FAILURE() << "no shell starts the suite on Windows";
    return run;
  }
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
  if (!CreatePipe(&in_read, &in_write, &inherited, 0) || !CreatePipe(&out_read, &out_write, &inherited, 0) ||
      !CreatePipe(&err_read, &err_write, &inherited, 0)) {
    ADD_FAILURE() << "CreatePipe failed: " << GetLastError();
    return run;
  }
  // Only the program's ends are inherited.
  for (HANDLE own : {in_write, out_read, err_read}) SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
  const std::string program = copy.program.empty() ? SuitePath() : copy.program;
  std::wstring command = Quoted(Wide(program));
  for (const std::string& argument : arguments) command += L" " + Quoted(Wide(argument));
  if (NamesNoMode(arguments)) command += L" --console";
  std::wstring environment = Environment(start.environment);
  const std::wstring folder = Wide(copy.folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process{};
  // A group of its own, for Ctrl+Break to be sent to it alone; but not for
  // Ctrl+C, which reaches every process of the console, and under Wine none
  // in another group.
  const DWORD group = copy.console_event == CTRL_C_EVENT ? 0 : CREATE_NEW_PROCESS_GROUP;
  const BOOL started =
      CreateProcessW(Wide(program).c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT | group,
                     environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  const DWORD start_error = GetLastError();
  CloseHandle(in_read);
  CloseHandle(out_write);
  CloseHandle(err_write);
  Outputs outputs;
  std::thread out_reader([&] { outputs.Collect(out_read, &Outputs::out); });
  std::thread err_reader([&] { outputs.Collect(err_read, &Outputs::err); });
  // The input is written on a thread of its own, so that a program that
  // stops reading cannot stop the test. It stays open while a console event
  // is to end the program.
  const bool keep_open = copy.console_event >= 0;
  std::thread writer([in_write, &input, keep_open] {
    std::size_t written = 0;
    DWORD n = 0;
    while (written < input.size() &&
           WriteFile(in_write, input.data() + written, static_cast<DWORD>(input.size() - written), &n, nullptr)) {
      written += n;
    }
    if (!keep_open) CloseHandle(in_write);
  });
  if (!started) {
    ADD_FAILURE() << "cannot start " << program << ": error " << start_error;
    writer.join();
    if (keep_open) CloseHandle(in_write);
    out_reader.join();
    err_reader.join();
    return run;
  }
  CloseHandle(process.hThread);
  const auto until = std::chrono::steady_clock::now() + deadline;
  const auto left = [&] {
    return std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
  };
  if (keep_open) {
    // Once the program has printed its first line, it is reading its input.
    {
      std::unique_lock<std::mutex> guard(outputs.lock);
      outputs.grew.wait_until(guard, until, [&] { return outputs.out.find('\n') != std::string::npos; });
    }
    const DWORD event = static_cast<DWORD>(copy.console_event);
    // Ctrl+C cannot be sent to one group alone: it goes to every process of
    // the console, and the test itself ignores it meanwhile.
    if (event == CTRL_C_EVENT) SetConsoleCtrlHandler(nullptr, TRUE);
    if (!GenerateConsoleCtrlEvent(event, event == CTRL_C_EVENT ? 0 : process.dwProcessId)) {
      ADD_FAILURE() << "GenerateConsoleCtrlEvent failed: " << GetLastError();
    }
  }
  run.timed_out = WaitForSingleObject(process.hProcess, static_cast<DWORD>(left())) != WAIT_OBJECT_0;
  if (run.timed_out) TerminateProcess(process.hProcess, 1);
  DWORD code = 0;
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  writer.join();
  if (keep_open) CloseHandle(in_write);
  out_reader.join();
  err_reader.join();
  if (keep_open && copy.console_event == CTRL_C_EVENT) SetConsoleCtrlHandler(nullptr, FALSE);
  run.out = std::move(outputs.out);
  run.err = std::move(outputs.err);
  if (run.timed_out) {
    ADD_FAILURE() << "tavrix-suite did not end within " << deadline.count() << " ms; it printed:\n"
                  << run.out.substr(0, 2000) << "\n"
                  << run.err.substr(0, 2000);
    return run;
  }
  run.exit_code = static_cast<int>(code);
  return run;
}

}  // namespace console::testing

#endif
