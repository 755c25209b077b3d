// The system's threads under the runtime's. The stack Windows reserves for a
// started thread: the request, never below
// the runtime's floor, rounded up to whole 64 KiB units of the system's, and
// not the program's default of 2 MiB, which every thread would get if the
// size were passed as a first commit instead of as the reservation.
#if defined(_WIN32)

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ThreadTestSupport.h"
#include "runtime/thread/Thread.h"

namespace runtime::test {
namespace {

constexpr std::size_t kKiB = 1024;
// MinGW's linker writes this reservation into the program's header.
constexpr std::size_t kProgramDefault = 2048 * kKiB;
// Wine reserves at least a megabyte for any thread; Windows reserves what is
// asked.
constexpr std::size_t kWineSmallest = 1024 * kKiB;

using SystemStack = ThreadsTest;

TEST_F(SystemStack, AStartedThreadReservesItsRequestRoundedUpNotTheProgramsDefault) {
  struct Case {
    std::size_t requested;
  };
  const Case cases[] = {{2500}, {25000}, {StackFloor() + 1}, {4096 * kKiB}};
  for (const Case& c : cases) {
    Handoff<std::size_t> reserved;
    const ThreadNumber number = Start(
        "stack size",
        [&] {
          ULONG_PTR low = 0, high = 0;
          GetCurrentThreadStackLimits(&low, &high);
          reserved.Put(static_cast<std::size_t>(high - low));
        },
        c.requested);
    ASSERT_NE(number, kNoThread) << c.requested;
    const std::optional<std::size_t> got = reserved.Wait();
    ASSERT_TRUE(got.has_value()) << c.requested;
    std::printf("[ stack    ] a start of %zu bytes reserved %zu KiB\n", c.requested, *got / kKiB);
    const std::size_t wanted = std::max(c.requested, StackFloor());
    EXPECT_GE(*got, wanted) << c.requested;
    EXPECT_EQ(*got % (64 * kKiB), 0u) << c.requested;
    // At most a unit above what the request and the guard pages need, or
    // Wine's smallest, whichever is larger.
    EXPECT_LE(*got, std::max(wanted + 128 * kKiB, kWineSmallest)) << c.requested;
    if (wanted < kProgramDefault / 2) {
      EXPECT_LT(*got, kProgramDefault) << c.requested;
    }
    EXPECT_TRUE(WaitEnded(number, kDeadline));
  }
}

// The threads of this process as the system counts them.
int SystemThreadCount() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

// Every thread ended is gone from the system too once WaitAllEnded says so,
// since the caller may end the process next (which Wine does not survive
// while a thread is still on its way out).
TEST_F(SystemStack, AllEndedMeansGoneFromTheSystem) {
  const int before = SystemThreadCount();
  ASSERT_GT(before, 0);
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 40; ++i)
      ASSERT_NE(Start(
                    "short", [] {}, 0),
                kNoThread);
    ASSERT_TRUE(WaitAllEnded(kDeadline));
    EXPECT_EQ(SystemThreadCount(), before) << "round " << round;
  }
}

}  // namespace
}  // namespace runtime::test

#endif
