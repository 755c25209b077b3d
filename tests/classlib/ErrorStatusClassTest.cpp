/*
 * Checks that ErrorStatusClass::ThisThread gives each thread an object of its own that starts
 * empty and keeps its code. Three threads record different codes and report back through promises,
 * while the test's thread holds code 99 to show that nothing spills over.
 */
#include "classlib/ErrorStatusClass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "runtime/thread/Thread.h"
#include "tests/support/Latch.h"

namespace classlib {
namespace {

// -1 marks a code not yet read, distinct from the 0 and the 1 to 3 that the test expects.
struct Seen {
  const ErrorStatusClass* status = nullptr;
  int code_at_start = -1;
  int code_at_end = -1;
};

TEST(ErrorStatusClass, EachThreadHasItsOwn) {
  constexpr int kThreads = 3;
  ErrorStatusClass& mine = ErrorStatusClass::ThisThread();
  mine.Record(99, "main", "");
  EXPECT_EQ(&ErrorStatusClass::ThisThread(), &mine);

  // All threads are alive at once, so no one's object can be another's reused.
  testsupport::Latch recorded(kThreads);
  std::vector<std::promise<Seen>> promises(kThreads);
  std::vector<std::future<Seen>> futures;
  for (auto& promise : promises) futures.push_back(promise.get_future());
  for (int i = 0; i < kThreads; ++i) {
    const runtime::ThreadNumber thread = runtime::Start(
        "classlib:StatusTest",
        [i, &recorded, &promises] {
          ErrorStatusClass& status = ErrorStatusClass::ThisThread();
          Seen seen{&status, status.Code(), -1};
          status.Record(i + 1, "error", "Test:Procedure");
          // No thread passes until all three have recorded, so with a shared status at least two
          // would read back a code that is not theirs.
          recorded.arrive_and_wait();
          seen.code_at_end = ErrorStatusClass::ThisThread().Code();
          promises[i].set_value(seen);
        },
        64 * 1024);
    ASSERT_NE(thread, runtime::kNoThread);
  }
  std::vector<const ErrorStatusClass*> objects{&mine};
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_EQ(futures[i].wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const Seen seen = futures[i].get();
    EXPECT_EQ(seen.code_at_start, 0) << "a new thread starts without an error";
    EXPECT_EQ(seen.code_at_end, i + 1);
    // The list starts with the main thread's object and grows by one per thread, so every pair is
    // compared, by address only.
    for (const ErrorStatusClass* other : objects) EXPECT_NE(seen.status, other);
    objects.push_back(seen.status);
  }
  EXPECT_EQ(mine.Code(), 99);
  EXPECT_TRUE(runtime::WaitAllEnded(std::chrono::seconds(10)));
  mine.Clear();
  EXPECT_EQ(mine.Last().text, "");
}

}  // namespace
}  // namespace classlib
