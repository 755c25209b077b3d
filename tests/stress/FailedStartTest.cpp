// A launch whose thread the system refuses to start: the tree records
// nothing, does not hide and tells the main thread nothing, and the next
// launch of the same entry works. (The policies tree under the same fault,
// among many callers, is in PolicyOnceStressTest.cpp.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/thread/Thread.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/treewindow/Controls.h"
#include "tests/support/RefusedStarts.h"
#include "tests/tavrix/LaunchFixture.h"

namespace stress {
namespace {

using tavrix::test::kDeadline;
using tavrix::test::TreeRun;

struct RefusedCase {
  const char* entry;  // caption of the entry chosen; nullptr: ?Button1
  const char* start;  // the start as traced, without " failed"
  bool hides;         // a start that works hides the tree
};

const RefusedCase kCases[] = {
    {"Formatos Generales", "start wupa:BrwFMT 2500", true},
    {"Companias de Acceso", "start Adm070 25000", true},
    {"Registro", "start Nux:BrwTHY 25000 Tvrix:TreeApp,Tvrix", true},
    {"Politicas", "start Gostu:TreeApp 25000", true},
    {nullptr, "start Berko:BrwBAT 25000", false},
};

class FaultFailedStart : public tavrix::test::LaunchFixture {
 protected:
  void TearDown() override {
    runtime::testing::RefuseNextStarts(0);
    LaunchFixture::TearDown();
  }
  void Launch(const TreeRun& run, const RefusedCase& refused) {
    if (refused.entry == nullptr) {
      Press(run, tavrix::BUTTON1);
    } else {
      Choose(run, refused.entry);
    }
  }
};

TEST_F(FaultFailedStart, ARefusedStartRecordsNothingHidesNothingAndTheNextLaunchWorks) {
  tavrix::test::TreeSettings settings;
  settings.hide_after_launch = "1";
  for (const RefusedCase& refused : kCases) {
    SCOPED_TRACE(refused.start);
    const TreeRun run = OpenTree(settings);
    ExpandTree(run);

    runtime::testing::RefuseNextStarts(1);
    Launch(run, refused);
    EXPECT_EQ(events_.Texts(), std::vector<std::string>{std::string(refused.start) + " failed"});
    EXPECT_TRUE(rq40::GLO.QVARIA.Records().empty());
    EXPECT_FALSE(Hidden(run)) << "nothing started, so nothing hides the tree";

    Forget();
    Launch(run, refused);
    ASSERT_EQ(events_.Started().size(), 1u);
    const runtime::ThreadNumber started = events_.Started()[0];
    std::vector<std::string> expected{refused.start};
    if (refused.hides) expected.push_back(NotifyText(2, started, 1));
    EXPECT_EQ(events_.Texts(), expected);
    EXPECT_EQ(Hidden(run), refused.hides);

    if (refused.hides) ShowAgain(run);
    if (auto window = driver_.WindowOf(started)) {
      ASSERT_FALSE(driver_.Close(window->id).has_value());
    }
    ASSERT_TRUE(runtime::WaitEnded(started, kDeadline));
    Close(run);
    runs_.clear();
  }
}

}  // namespace
}  // namespace stress
