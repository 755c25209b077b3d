/*
 * Finds the build from the running program's own path, whatever the working directory, and makes
 * randomly named folders in its tmp/ that last as long as their objects.
 */
#include "tests/support/TestFolder.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tavrix::test {

namespace fs = std::filesystem;

namespace {

fs::path ProgramPath() {
#ifdef _WIN32
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw std::runtime_error("the program's own path is unknown");
    // A path that was cut short returns the whole buffer size, so only a smaller length is
    // complete; otherwise 260 characters become 520, and so on.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
#else
  return fs::read_symlink("/proc/self/exe");
#endif
}

}  // namespace

fs::path BuildTempRoot() {
  fs::path root = ProgramPath().parent_path().parent_path() / "tmp";
  fs::create_directories(root);
  return root;
}

TestFolder::TestFolder(std::string_view prefix) {
  fs::path root = BuildTempRoot();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = root / (std::string(prefix) + "-" + std::to_string(random()));
    // False means the folder already exists, so another number is tried; other errors throw at
    // once.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no new folder could be made in " + root.string());
}

TestFolder::~TestFolder() {
  // A destructor must not throw, so a failed removal passes silently.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace tavrix::test
