// One security store copied into another, for every pair of kinds this
// build reaches (a file into a file, a file into the server, the server into
// a file): every row lands as the source holds it, a target that holds any
// row is refused and kept unless the copy replaces it, and a copy that fails
// half way leaves the target as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreBackends.h"
#include "siblings/kvb40/SecurityStore.h"
#include "siblings/kvb40/StoreCopy.h"

namespace storetest {
namespace {

using kvb40::Grantee;
using kvb40::Replacing;
using kvb40::SecurityWriter;
using kvb40::StoreCopy;

struct CopyPair {
  std::string name;
  std::function<std::unique_ptr<Backend>()> source, target;
};

void PrintTo(const CopyPair& pair, std::ostream* out) { *out << pair.name; }

std::vector<CopyPair> Pairs() {
  std::vector<CopyPair> pairs = {{"FileToFile", FileBackend, FileBackend}};
#if TAVRIX_STORE_SERVER
  pairs.push_back({"FileToServer", FileBackend, ServerBackend});
  pairs.push_back({"ServerToFile", ServerBackend, FileBackend});
#endif
  return pairs;
}

class StoreCopyTest : public ::testing::TestWithParam<CopyPair> {
 protected:
  void SetUp() override {
    source_backend_ = GetParam().source();
    target_backend_ = GetParam().target();
    source_ = Made(*source_backend_);
    target_ = Made(*target_backend_);
    ASSERT_TRUE(source_ && target_);
    // Every kind of row, a Latin-1 name ("ñandú") among them.
    Write(*source_, [](SecurityWriter& w) {
      w.AddUser("ana", "ADM");
      w.AddUser("beto", "cont");
      w.AddUser(
          "\xF1"
          "and\xFA",
          "CONT");
      w.Grant("CONTA", Grantee::Group, "ADM", "*");
      w.Grant("CONTA", Grantee::Group, "CONT", "TavRIX:TreeApp");
      w.Grant("CONTA", Grantee::User, "beto", "NUX:BRWTHY");
      w.SetReadRights("CONTA", "TavRIX:TreeApp", "s");
      w.SetControlRights("CONTA", "TavRIX:TreeApp", "?Button4", "CONT", "1");
      w.SetControlRights("CONTA", "TavRIX:TreeApp", "?Button7", "CONT", "1D");
    });
  }

  static std::shared_ptr<kvb40::SecurityStore> Made(Backend& backend) {
    std::string error;
    auto store = kvb40::OpenSecurityStore(backend.Locator(), kvb40::Making::Yes, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  static void Write(kvb40::SecurityStore& store, const std::function<void(SecurityWriter&)>& edits) {
    ASSERT_EQ(store.Write(edits), "");
  }
  static kvb40::SecurityContents Contents(kvb40::SecurityStore& store) {
    std::string error;
    const auto contents = store.Contents(error);
    EXPECT_TRUE(contents.has_value()) << error;
    return contents.value_or(kvb40::SecurityContents{});
  }

  std::unique_ptr<Backend> source_backend_, target_backend_;
  std::shared_ptr<kvb40::SecurityStore> source_, target_;
};

TEST_P(StoreCopyTest, EveryRowLandsAndATargetHoldingAnyIsKeptUnlessReplaced) {
  const StoreCopy copied = kvb40::CopySecurityStore(*source_, *target_, Replacing::No);
  ASSERT_EQ(copied.end, StoreCopy::End::Copied) << copied.error;
  EXPECT_EQ(copied.copied, (kvb40::SecurityCounts{3, 3, 1, 2}));
  const kvb40::SecurityContents source = Contents(*source_);
  EXPECT_EQ(Contents(*target_), source);

  // One row of any of the four kinds is a target that holds rights.
  const std::function<void(SecurityWriter&)> one_row_of[] = {
      [](SecurityWriter& w) { w.AddUser("INTRUSO", "X"); },
      [](SecurityWriter& w) { w.Grant("OTRA", Grantee::User, "INTRUSO", "*"); },
      [](SecurityWriter& w) { w.SetReadRights("OTRA", "PROC", "1"); },
      [](SecurityWriter& w) { w.SetControlRights("OTRA", "PROC", "?B", "X", "1 "); },
  };
  const char* holds[] = {
      "1 user, 0 grants, 0 read rights and 0 control rights", "0 users, 1 grant, 0 read rights and 0 control rights",
      "0 users, 0 grants, 1 read right and 0 control rights", "0 users, 0 grants, 0 read rights and 1 control right"};
  for (std::size_t i = 0; i < std::size(one_row_of); ++i) {
    SCOPED_TRACE(holds[i]);
    Write(*target_, [&](SecurityWriter& w) {
      w.Clear();
      one_row_of[i](w);
    });
    const kvb40::SecurityContents before = Contents(*target_);
    const StoreCopy refused = kvb40::CopySecurityStore(*source_, *target_, Replacing::No);
    EXPECT_EQ(refused.end, StoreCopy::End::TargetHolds);
    EXPECT_EQ(refused.error, target_->Name() + ": already holds " + holds[i]);
    EXPECT_EQ(Contents(*target_), before);
  }

  // Replacing: what the target held goes, and it holds the source's rows alone.
  Write(*target_, [](SecurityWriter& w) {
    w.AddUser("ana", "OTRO");
    w.SetControlRights("CONTA", "TavRIX:TreeApp", "?Button4", "CONT", "1D");
  });
  const StoreCopy replaced = kvb40::CopySecurityStore(*source_, *target_, Replacing::Yes);
  ASSERT_EQ(replaced.end, StoreCopy::End::Copied) << replaced.error;
  EXPECT_EQ(Contents(*target_), source);
}

// Another program left a row in the source that no store takes (a user's
// name of more than 30 characters), sorted after rows that the copy has
// already written by then, and after what the target held was removed:
// all of it is rolled back.
TEST_P(StoreCopyTest, ACopyThatFailsHalfWayLeavesTheTargetAsItWas) {
  source_backend_->Raw("INSERT INTO users VALUES ('ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ', 'ADM')");
  Write(*target_, [](SecurityWriter& w) {
    w.AddUser("CARLA", "VIS");
    w.Grant("OTRA", Grantee::Group, "VIS", "*");
  });
  const kvb40::SecurityContents before = Contents(*target_);
  for (const Replacing replacing : {Replacing::Yes, Replacing::No}) {
    const StoreCopy copy = kvb40::CopySecurityStore(*source_, *target_, replacing);
    EXPECT_EQ(copy.end, replacing == Replacing::Yes ? StoreCopy::End::Failed : StoreCopy::End::TargetHolds);
    EXPECT_EQ(copy.error.rfind(target_->Name() + ": ", 0), 0u) << copy.error;
    EXPECT_EQ(Contents(*target_), before);
  }
  Write(*target_, [](SecurityWriter& w) { w.Clear(); });
  const StoreCopy into_empty = kvb40::CopySecurityStore(*source_, *target_, Replacing::No);
  EXPECT_EQ(into_empty.end, StoreCopy::End::Failed);
  EXPECT_EQ(into_empty.error, target_->Name() + ": a user's name has at most 30 characters (this one has 32)");
  EXPECT_TRUE(Contents(*target_).Empty()) << "the users before it were written";
}

INSTANTIATE_TEST_SUITE_P(Every, StoreCopyTest, ::testing::ValuesIn(Pairs()),
                         [](const ::testing::TestParamInfo<CopyPair>& pair) { return pair.param.name; });

}  // namespace
}  // namespace storetest
