#include "StoreBackends.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestFolder.h"

namespace storetest {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

class File final : public Backend {
 public:
  File() : folder_("store-file"), locator_(storetest::Locator(Utf8(folder_.Path() / "security.db"))) {}

  const char* Kind() const override { return "file"; }
  const kvb40::StoreLocator& Locator() const override { return locator_; }

  void Raw(const std::string& sql) override {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(locator_.Path().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  bool CanBreak() const override { return true; }
  // Another program empties the file in place.
  void Break() override {
    const fs::path path = fs::path(std::u8string(locator_.Path().begin(), locator_.Path().end()));
    kept_ = (std::ostringstream() << std::ifstream(path, std::ios::binary).rdbuf()).str();
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  }
  void Mend() override {
    const fs::path path = fs::path(std::u8string(locator_.Path().begin(), locator_.Path().end()));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << kept_;
  }

 private:
  tavrix::test::TestFolder folder_;
  kvb40::StoreLocator locator_;
  std::string kept_;
};

}  // namespace

kvb40::StoreLocator Locator(const std::string& text) {
  std::string error;
  std::optional<kvb40::StoreLocator> locator = kvb40::StoreLocator::Parse(text, error);
  if (!locator) {
    ADD_FAILURE() << text << ": " << error;
    return {};
  }
  return *locator;
}

std::unique_ptr<Backend> FileBackend() { return std::make_unique<File>(); }

std::vector<BackendKind> BackendKinds() { return {{"File", FileBackend}}; }

}  // namespace storetest
