#pragma once
// A folder of a test's own under the temporary folder (TMPDIR, which the
// build's tests set to a folder of the build), removed with all it holds when
// the object goes: at the end of the test, also when an assertion fails it.
// The name holds the process, so that test programs running side by side
// never share one.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace testsupport {

class TempFolder {
 public:
  explicit TempFolder(std::string_view name) {
#if defined(_WIN32)
    const int process = _getpid();
#else
    const int process = static_cast<int>(::getpid());
#endif
    path_ = std::filesystem::temp_directory_path() / ("tavrix-" + std::string(name) + "-" + std::to_string(process));
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` inside, as text.
  std::string File(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
