// Windows: where the suite looks for its module, and what it makes of
// names that no code page holds.
#if defined(_WIN32)

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "StateQueries.h"
#include "SuiteProcess.h"

namespace console::testing {
namespace {

namespace fs = std::filesystem;

fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A folder of the test's own, gone with it.
struct Folder {
  explicit Folder(const std::string& name)
      : path(FromUtf8(::testing::TempDir()) / (name + "-" + std::to_string(GetCurrentProcessId()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// A copy of the suite with the DLLs it links, away from the build, and
// without its module unless asked, nor the DLL named `without`.
void CopySuite(const fs::path& to, bool with_module, const std::string& without = "") {
  const fs::path bin = FromUtf8(SuitePath()).parent_path();
  fs::copy_file(bin / "tavrix-suite.exe", to / "tavrix-suite.exe");
  for (const fs::directory_entry& entry : fs::directory_iterator(bin)) {
    if (entry.path().extension() != ".dll") continue;
    if (entry.path().filename() == "tavrix.dll" && !with_module) continue;
    if (entry.path().filename() == without) continue;
    fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

// The system's own text for `error`, as the suite is to quote it.
std::string SystemText(DWORD error) {
  wchar_t text[512] = {};
  DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, 512, nullptr);
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' ')) --length;
  return Utf8(fs::path(std::wstring(text, length)));
}

// A DLL that the module needs, missing beside it: the suite names that DLL,
// not the module, with the system's text for the error, and exits 1.
TEST(SuiteWindows, AMissingDllIsNamedWithTheSystemsText) {
  Folder suite("suite-without-nux");
  CopySuite(suite.path, true, "nux.dll");
  const SuiteRun run =
      RunSuite({"--json"}, "quit\n", SuiteStart{}, SuiteCopy{Utf8(suite.path / "tavrix-suite.exe"), ""});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.err.find("cannot load the module " + Utf8(suite.path / "tavrix.dll") + ": nux.dll is missing, which "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(SystemText(ERROR_MOD_NOT_FOUND)), std::string::npos) << run.err;
}

// A DLL named as the module in the current folder and in a folder on PATH is
// never the one loaded: the suite loads only the one beside itself, by its
// full path, and without one says which file it looked for.
TEST(SuiteWindows, APlantedModuleInTheCurrentFolderOrOnPathNeverLoads) {
  Folder suite("suite-copy"), planted("planted");
  const fs::path planted_dll = FromUtf8(SuitePath()).parent_path() / "planted" / "tavrix.dll";
  ASSERT_TRUE(fs::exists(planted_dll)) << Utf8(planted_dll);
  fs::copy_file(planted_dll, planted.path / "tavrix.dll");
  CopySuite(suite.path, false);
  const char* path = std::getenv("PATH");
  const SuiteStart start{{"PATH=" + Utf8(planted.path) + ";" + (path ? path : "")}, ""};
  const SuiteCopy copy{Utf8(suite.path / "tavrix-suite.exe"), Utf8(planted.path)};

  const SuiteRun missing = RunSuite({"--json"}, "open\n", start, copy);
  EXPECT_EQ(missing.exit_code, 1) << missing.err;
  EXPECT_NE(missing.err.find("cannot load the module " + Utf8(suite.path / "tavrix.dll")), std::string::npos)
      << missing.err;
  EXPECT_EQ(missing.err.find("planted"), std::string::npos) << missing.err;

  fs::copy_file(FromUtf8(SuitePath()).parent_path() / "tavrix.dll", suite.path / "tavrix.dll");
  const SuiteRun run = RunSuite({"--json"}, "quit\n", start, copy);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err.find("planted"), std::string::npos) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 2u) << run.out;
  EXPECT_EQ(states[0]["trees"].size(), 1u) << "the suite's own module opened no tree";
}

// What the command line and standard input hold arrives as typed, in UTF-8,
// and is written back so; lines end with "\n" alone, also on a pipe. A
// profile in a folder whose name no code page of the moment holds ("ā",
// Cyrillic) is found: the path crosses as UTF-16, never through a code page.
TEST(SuiteWindows, NamesOutsideTheCodePageCrossTheCommandLineAndThePipes) {
  Folder folder("perfil-\xC4\x81-\xD0\x96");
  {
    std::FILE* profile = _wfopen((folder.path / "suite.profile").c_str(), L"wb");
    ASSERT_NE(profile, nullptr);
    std::fputs("group = G1\n", profile);
    std::fclose(profile);
  }
  const SuiteRun run = RunJson({"--user", "Mu\xC3\xB1oz", "--profile", Utf8(folder.path / "suite.profile")},
                               "find \xC3\xB1"
                               "and\xC3\xBA\nquit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 3u) << run.out;
  EXPECT_EQ(states[0]["shared"]["KVB:USUARIO"], "Mu\xC3\xB1oz");
  EXPECT_EQ(states[0]["shared"]["KVB:GRUPO"], "G1  ");
  EXPECT_EQ(states[1]["command"],
            "find \xC3\xB1"
            "and\xC3\xBA");

  // A name that Latin-1 cannot hold is refused as on Linux, not mangled.
  const SuiteRun euro = RunJson({"--user", "Mu\xC3\xB1oz \xE2\x82\xAC"}, "quit\n");
  EXPECT_EQ(euro.exit_code, 2);
  EXPECT_NE(euro.err.find("--user: holds characters that ISO 8859-1 cannot hold"), std::string::npos) << euro.err;
}

// What the console window of the process `suite` shows now; empty while it
// has none to attach to.
std::wstring ConsoleText(DWORD suite) {
  FreeConsole();
  if (!AttachConsole(suite)) return {};
  std::wstring text(80 * 100, L'\0');
  DWORD got = 0;
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (screen != INVALID_HANDLE_VALUE) {
    ReadConsoleOutputCharacterW(screen, text.data(), static_cast<DWORD>(text.size()), COORD{0, 0}, &got);
    CloseHandle(screen);
  }
  FreeConsole();
  text.resize(got);
  return text;
}

// The console that holds the suite's window, a process the suite started.
DWORD ConsoleHost(DWORD suite) {
  HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32FirstW(all, &entry); more && !found; more = Process32NextW(all, &entry)) {
    if (entry.th32ParentProcessID == suite && _wcsicmp(entry.szExeFile, L"conhost.exe") == 0) {
      found = entry.th32ProcessID;
    }
  }
  CloseHandle(all);
  return found;
}

// Closing the suite's console window: Windows sends the close event
// (CTRL_CLOSE_EVENT), which ends the suite as SIGHUP does on Linux, exit
// 129. Wine sends none: its console's host goes, and Wine's server ends
// every process of that console at once, with exit code 0, before anything
// of the program runs again (no handler, no atexit). A test cannot close a
// console window; it ends the host, as closing the window does under Wine,
// and sees that the suite does not outlive its console.
TEST(SuiteWindows, ASuiteWhoseConsoleGoesAwayEnds) {
  const std::wstring program = FromUtf8(SuitePath()).wstring();
  std::wstring command = L"\"" + program + L"\" --console";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION suite{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                             &start, &suite))
      << GetLastError();
  // Reading its console: the first state is drawn, to its list of trees.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ConsoleText(suite.dwProcessId).find(L"trees: [2]") == std::wstring::npos &&
         std::chrono::steady_clock::now() < until) {
    Sleep(50);
  }
  const DWORD host = ConsoleHost(suite.dwProcessId);
  EXPECT_NE(host, 0u) << "no console host";
  if (HANDLE console = host ? OpenProcess(PROCESS_TERMINATE, FALSE, host) : nullptr) {
    TerminateProcess(console, 0);
    CloseHandle(console);
  }
  const bool ended = WaitForSingleObject(suite.hProcess, 30000) == WAIT_OBJECT_0;
  DWORD code = 0;
  GetExitCodeProcess(suite.hProcess, &code);
  if (!ended) TerminateProcess(suite.hProcess, 99);
  CloseHandle(suite.hThread);
  CloseHandle(suite.hProcess);
  EXPECT_TRUE(ended) << "the suite outlived its console";
  EXPECT_TRUE(code == 129u || code == 0u) << "129 after the close event; 0 where the system ended it, " << code;
}

// The console's Ctrl+C and Ctrl+Break end the suite as SIGINT and SIGTERM do
// on Linux: KILL, the last state, exit 130 and 143.
void ExpectEndedBy(int event, int code) {
  SuiteCopy copy;
  copy.console_event = event;
  const SuiteRun run = RunSuite({"--json"}, "", SuiteStart{}, copy);
  EXPECT_EQ(run.exit_code, code) << run.err;
  const std::vector<Json> states = run.States();
  ASSERT_EQ(states.size(), 2u) << run.out;
  EXPECT_EQ(CallsEndingWith(states[1], ":KILL"),
            (std::vector<std::string>{"RQ40:KILL", "KVB40:KILL", "BERKO:KILL", "WUPA:KILL", "ZEPT9:KILL",
                                      "PADRENO:KILL", "NUX:KILL"}));
  EXPECT_TRUE(states[1]["command"].is_null());
  EXPECT_EQ(run.err, "");
}

// A console of the test's own, which the suite shares: a program under Wine
// starts with none that events can be sent through.
class SuiteConsoleEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << GetLastError();
  }
  static BOOL WINAPI Swallow(DWORD) { return TRUE; }
};

TEST_F(SuiteConsoleEvents, CtrlCEndsTheSuiteAsSigintDoes) { ExpectEndedBy(CTRL_C_EVENT, 130); }

TEST_F(SuiteConsoleEvents, CtrlBreakEndsTheSuiteAsSigtermDoes) {
  // Wine 8 sends Ctrl+C through a console but not Ctrl+Break.
  SetConsoleCtrlHandler(Swallow, TRUE);
  const bool sent = GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0) != 0;
  const DWORD error = GetLastError();
  Sleep(100);
  SetConsoleCtrlHandler(Swallow, FALSE);
  if (!sent) GTEST_SKIP() << "this system sends no Ctrl+Break through a console (error " << error << ")";
  ExpectEndedBy(CTRL_BREAK_EVENT, 143);
}

}  // namespace
}  // namespace console::testing

#endif
