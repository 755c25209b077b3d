#pragma once
// Folders of the tests' own inside the build, on Linux and on Windows alike:
// a test writes nothing outside the build folder, and what it made there is
// removed when it ends.

#include <filesystem>
#include <string_view>

namespace tavrix::test {

// The build's folder for what tests make ("<build>/tmp"), made if it is
// missing. Found from the program's own place: every test program and
// helper of the build runs from <build>/bin.
std::filesystem::path BuildTempRoot();

// A new folder "<build>/tmp/<prefix>-<random>", removed with everything in it
// when the object goes. The prefix is ASCII; what a test makes inside may
// have any name.
class TestFolder {
 public:
  explicit TestFolder(std::string_view prefix);
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tavrix::test
