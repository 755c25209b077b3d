/*
 * Checks INIClass against real files: what Fetch finds, what Update changes and what stays as it
 * was, byte for byte. The fixture gives each test an empty folder and removes it afterwards. Init
 * names the file and Kill lets go of it, after which Fetch finds nothing and Update returns false.
 */
#include "classlib/INIClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace classlib {
namespace {

namespace fs = std::filesystem;

class INIClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process number and test name together keep tests that run at the same time out of each
    // other's folder; remove_all clears what an aborted run may have left under the same name.
    folder_ = fs::temp_directory_path() / ("classlib_ini_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path File(const char* name) const { return folder_ / name; }
  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // The temporary stream closes at the end of the statement, so the text is written out when Write
  // returns.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  fs::path folder_;
};

TEST_F(INIClassTest, TouchesNoFileUnlessAsked) {
  const fs::path missing = File("TAVRIX.INI");
  const fs::path existing = File("OTHER.INI");
  const std::string text = "[Main]\nUser=ANA\n";
  Write(existing, text);
  // Equal contents alone would miss a file rewritten with the same text; the time of the last
  // write can show that too.
  const auto written = fs::last_write_time(existing);

  INIClass ini;
  ini.Init(missing.string(), 0, 0);
  EXPECT_EQ(ini.FileName(), missing.string());
  EXPECT_EQ(ini.Fetch("Main", "User"), std::nullopt);
  ini.Kill();
  EXPECT_FALSE(fs::exists(missing));

  ini.Init(existing.string(), 0, 0);
  EXPECT_EQ(ini.Fetch("Main", "User"), "ANA");
  ini.Kill();
  EXPECT_EQ(Contents(existing), text);
  EXPECT_EQ(fs::last_write_time(existing), written);
  EXPECT_EQ(ini.Fetch("Main", "User"), std::nullopt);  // no file named any more
  EXPECT_FALSE(ini.Update("Main", "User", "LUIS"));
  EXPECT_EQ(Contents(existing), text);
}

TEST_F(INIClassTest, UpdateWritesOnlyTheEntryAskedFor) {
  const fs::path file = File("TAVRIX.INI");
  Write(file, "; settings\n[Main]\nUser = ANA\nTheme=dark\n\n[Other]\nUser=LUIS\n");
  INIClass ini;
  ini.Init(file.string(), 0, 0);

  EXPECT_TRUE(ini.Update("main", "USER", "PEDRO"));  // names in any letter case
  EXPECT_TRUE(ini.Update("Main", "Size", "10"));     // added at the end of its section
  EXPECT_TRUE(ini.Update("New", "Key", "a=b"));      // a new section at the end

  // User's line comes back without the blanks around its equals sign, and Size goes after Theme,
  // before the blank line that ends the section. The comment line and the User of [Other] stay as
  // they were.
  EXPECT_EQ(Contents(file),
            "; settings\n[Main]\nUser=PEDRO\nTheme=dark\nSize=10\n\n[Other]\nUser=LUIS\n"
            "[New]\nKey=a=b\n");
  EXPECT_EQ(ini.Fetch("MAIN", "user"), "PEDRO");
  EXPECT_EQ(ini.Fetch("Other", "User"), "LUIS");
  EXPECT_EQ(ini.Fetch("New", "Key"), "a=b");
  EXPECT_EQ(ini.Fetch("Main", "Missing"), std::nullopt);
  EXPECT_EQ(ini.Fetch("Missing", "User"), std::nullopt);
}

TEST_F(INIClassTest, UpdateCreatesAMissingFileAndFetchReadsItAfresh) {
  const fs::path file = File("TAVRIX.INI");
  INIClass ini;
  ini.Init(file.string(), 0, 0);
  EXPECT_TRUE(ini.Update("Main", "User", "ANA"));
  EXPECT_EQ(Contents(file), "[Main]\nUser=ANA\n");
  // LUIS can only come from the file, so a value remembered from Update would fail the check
  // below.
  Write(file, "[Main]\nUser=LUIS\n");  // changed behind the manager's back
  EXPECT_EQ(ini.Fetch("Main", "User"), "LUIS");
}

}  // namespace
}  // namespace classlib
