/*
 * Checks the state that rq40 shares between threads and the state it gives each thread separately.
 * The QVARIA registry is changed through the object Acquire() returns, which holds the lock as
 * long as it lives, while Records() reads the records without going through the shared buffer. The
 * thread values and the file managers belong to the thread that touches them, and ValuesOf() lets
 * another thread read the values while their owner runs. Promises and atomics keep a started
 * thread alive until the test has looked at it, since its values are gone once it ends.
 */
#include "siblings/rq40/Rq40.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SiblingTest.h"
#include "classlib/ErrorClass.h"
#include "runtime/thread/Thread.h"

namespace {

using rq40::QVARIARecord;
using siblingtest::kDeadline;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    // The registry is global to the process, so records or buffer contents left by one test would
    // be found by the next one. Clearing before as well as after covers what code outside this
    // fixture left behind.
    auto registry = rq40::GLO.QVARIA.Acquire();
    registry->Free();
    registry->ClearBuffer();
  }
};

// Every thread looks each name up and inserts it when it is missing, as a
// launcher does for the procedures that run once: with the lock around the
// look-up and the insertion, every name is inserted exactly once.
TEST_F(RegistryTest, LockSerialisesLookUpAndInsert) {
  constexpr int kThreads = 32;
  constexpr int kNames = 20;
  std::atomic<int> inserts{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int n = 0; n < kNames; ++n) {
        // Each thread starts at another name but still visits all 20: thread 3 begins with name 3
        // and reaches name 0 at n = 17, and thread 25 begins with name 5.
        const std::string name = "Procedimiento " + std::to_string((n + t) % kNames);
        // Held to the end of the loop body, also when continue leaves it, so no other thread can
        // insert the name between the failed look-up and Add().
        auto registry = rq40::GLO.QVARIA.Acquire();
        registry->Sort(&QVARIARecord::NOMBRE);
        registry->Buffer().NOMBRE = name;
        if (registry->GetByKey(&QVARIARecord::NOMBRE) == runtime::ErrorCode::None) continue;
        // Set again so that the added record does not depend on what the failed look-up left in
        // the buffer.
        registry->Buffer().NOMBRE = name;
        registry->Buffer().PROCEDIMIENTO = "GOSTU:TREEAPP";
        registry->Buffer().HILO = 1000 + t;
        registry->Buffer().VALOR = 1.0;
        registry->Add();
        // Leaves the registry in another order than the look-up needs, so the next holder of the
        // lock has to sort by NOMBRE for itself.
        registry->Sort(&QVARIARecord::HILO);
        inserts.fetch_add(1);
      }
    });
  }
  // The threads spin until this point, so early ones cannot finish the work before the last one
  // exists.
  go.store(true);
  for (std::thread& thread : threads) thread.join();

  // A multiset keeps duplicates: a name inserted twice would make the size 21 and its count 2,
  // where a set would hide it.
  std::multiset<std::string> names;
  for (const QVARIARecord& record : rq40::GLO.QVARIA.Records()) names.insert(record.NOMBRE.Str());
  EXPECT_EQ(inserts.load(), kNames);
  ASSERT_EQ(names.size(), std::size_t{kNames});
  for (int n = 0; n < kNames; ++n) EXPECT_EQ(names.count("Procedimiento " + std::to_string(n)), 1u) << n;
}

// Fields are numbered in the record's order, as the suite's modules name them
// for sorting, and Records() reads without touching the shared buffer.
TEST_F(RegistryTest, FieldNumbersFollowTheRecordAndRecordsLeaveTheBuffer) {
  {
    auto registry = rq40::GLO.QVARIA.Acquire();
    for (auto [name, thread] : {std::pair{"Zeta", 3}, std::pair{"Alfa", 9}, std::pair{"Beta", 5}}) {
      registry->Buffer().NOMBRE = name;
      registry->Buffer().HILO = thread;
      registry->Add();
    }
    // SortByField counts from 1, so 3 is HILO and the order becomes 3, 5, 9: Zeta, Beta, Alfa.
    ASSERT_EQ(registry->SortByField(3), runtime::ErrorCode::None);
    // These values are never added. They stand in the buffer so that a Records() that read through
    // it would overwrite them.
    registry->Buffer().NOMBRE = "en el buffer";
    registry->Buffer().HILO = 77;
  }
  std::vector<std::string> order;
  for (const QVARIARecord& record : rq40::GLO.QVARIA.Records()) order.push_back(record.NOMBRE.Str());
  EXPECT_EQ(order, (std::vector<std::string>{"Zeta", "Beta", "Alfa"}));

  auto registry = rq40::GLO.QVARIA.Acquire();
  EXPECT_EQ(registry->Buffer().NOMBRE, "en el buffer");
  EXPECT_EQ(registry->Buffer().HILO, 77);
  ASSERT_EQ(registry->SortByField(1), runtime::ErrorCode::None);
  ASSERT_EQ(registry->Get(1), runtime::ErrorCode::None);
  EXPECT_EQ(registry->Buffer().NOMBRE, "Alfa");
  // The layout counts its fields from 0, unlike SortByField: HILO is Field(2) here and field 3
  // there.
  const std::vector<std::string> names = {"NOMBRE", "PROCEDIMIENTO", "HILO", "VALOR"};
  ASSERT_EQ(rq40::QVARIALayout().FieldCount(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(rq40::QVARIALayout().Field(i)->name, names[i]);
}

TEST(ThreadValues, EachThreadHasItsOwnAndOthersReadThem) {
  // Set before the thread starts, so the 0 it finds shows that a new thread does not inherit its
  // starter's value.
  rq40::GLOBALREQUEST = 1;
  // The first promise tells the test that the values are written, the second tells the thread that
  // they have been read and it may end.
  std::promise<void> set;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const runtime::ThreadNumber thread = runtime::Start(
      "values",
      [&set, released] {
        EXPECT_EQ(static_cast<std::uint8_t>(rq40::GLOBALREQUEST), 0) << "a new thread starts with its own";
        rq40::GLOBALREQUEST = 7;
        rq40::GLOBALRESPONSE = 9;
        rq40::VCRREQUEST.ThisThreadsAtomic().store(-3);  // as a window manager would
        set.set_value();
        released.wait_for(kDeadline);
      },
      64 * 1024);
  ASSERT_NE(thread, runtime::kNoThread);
  ASSERT_EQ(set.get_future().wait_for(kDeadline), std::future_status::ready);

  const std::optional<rq40::ThreadValues> values = rq40::ValuesOf(thread);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(values->GLOBALREQUEST, 7);
  EXPECT_EQ(values->GLOBALRESPONSE, 9);
  EXPECT_EQ(values->VCRREQUEST, -3);
  EXPECT_EQ(static_cast<std::uint8_t>(rq40::GLOBALREQUEST), 1);
  EXPECT_EQ(static_cast<std::uint8_t>(rq40::GLOBALRESPONSE), 0);
  EXPECT_EQ(rq40::ValuesOf(runtime::ThisThread())->GLOBALREQUEST, 1);

  release.set_value();
  ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline));
  EXPECT_FALSE(rq40::ValuesOf(thread).has_value());
  EXPECT_FALSE(rq40::ValuesOf(987654).has_value());
}

// The owner writes through the copy it handed on while another thread reads
// the values: under the thread sanitizer a plain access on either side shows.
TEST(ThreadValues, TheHandedOnCopyMayBeWrittenWhileAnotherThreadReadsIt) {
  constexpr std::int32_t kWrites = 20000;
  std::promise<void> started;
  std::atomic<bool> done{false};
  const runtime::ThreadNumber thread = runtime::Start(
      "writer",
      [&started, &done] {
        std::atomic<std::int32_t>& handed_on = rq40::VCRREQUEST.ThisThreadsAtomic();
        started.set_value();
        for (std::int32_t i = 1; i <= kWrites; ++i) {
          handed_on.store(i);
          // The cast keeps the low eight bits: 256 stores 0 and 20000 stores 32. This value falls
          // back again and again, so the reader checks the order of VCRREQUEST alone.
          rq40::GLOBALRESPONSE = static_cast<std::uint8_t>(i);
        }
        done.store(true);
        while (done.load()) std::this_thread::yield();  // keeps its values until read
      },
      64 * 1024);
  ASSERT_NE(thread, runtime::kNoThread);
  ASSERT_EQ(started.get_future().wait_for(kDeadline), std::future_status::ready);
  std::int32_t last = 0;
  bool finished = false;
  while (!finished) {
    // The flag is read before the values. When it is true the last store has already happened, so
    // this final pass must see 20000; read afterwards, the flag could end the loop on an older
    // value.
    finished = done.load();
    const std::optional<rq40::ThreadValues> values = rq40::ValuesOf(thread);
    ASSERT_TRUE(values.has_value());
    EXPECT_GE(values->VCRREQUEST, last) << "values never go back";
    last = values->VCRREQUEST;
  }
  EXPECT_EQ(last, kWrites);
  // The same flag, turned back, lets the writer leave its loop and end.
  done.store(false);
  ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline));
}

TEST(FileManagers, EveryThreadHasThe345FilesWithUniqueLabels) {
  std::set<std::string> labels;
  for (std::size_t i = 0; i < rq40::kFileManagers; ++i) {
    const std::string label = rq40::FileLabel(i);
    EXPECT_TRUE(label.size() == 3 || label.size() == 4) << label;
    for (const char c : label) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c))) << label;
    labels.insert(label);
    EXPECT_EQ(rq40::FileManagers()[i].Label(), label);
  }
  EXPECT_EQ(labels.size(), rq40::kFileManagers);
  // One past the last index gives a null pointer, not a label.
  EXPECT_EQ(rq40::FileLabel(rq40::kFileManagers), nullptr);

  // Binding this thread's managers leaves another thread's alone.
  classlib::ErrorClass errors;
  for (classlib::FileManager& manager : rq40::FileManagers()) manager.SetErrors(&errors);
  std::promise<std::pair<const void*, classlib::ErrorClass*>> other;
  const runtime::ThreadNumber thread = runtime::Start(
      "files",
      [&other] {
        // The address is handed over as a plain value to compare and is not followed, since the
        // thread may have ended by then.
        other.set_value({&rq40::FileManagers(), rq40::FileManagers()[0].Errors()});
      },
      64 * 1024);
  auto future = other.get_future();
  ASSERT_EQ(future.wait_for(kDeadline), std::future_status::ready);
  const auto [address, bound] = future.get();
  EXPECT_NE(address, &rq40::FileManagers());
  EXPECT_EQ(bound, nullptr);
  ASSERT_TRUE(runtime::WaitEnded(thread, kDeadline));
}

// Between INIT and KILL the file managers of every thread that starts report
// through the suite's error manager.
TEST(FileManagers, ThreadsStartedAfterInitUseTheSuitesErrors) {
  const auto errors_of_new_thread = [] {
    std::promise<std::set<classlib::ErrorClass*>> bound;
    const runtime::ThreadNumber thread = runtime::Start(
        "files",
        [&bound] {
          std::set<classlib::ErrorClass*> all;
          // Collecting into a set makes one comparison enough: a single element means that all the
          // managers of the thread are bound alike.
          for (const classlib::FileManager& manager : rq40::FileManagers()) all.insert(manager.Errors());
          bound.set_value(all);
        },
        64 * 1024);
    auto future = bound.get_future();
    EXPECT_EQ(future.wait_for(kDeadline), std::future_status::ready);
    EXPECT_TRUE(runtime::WaitEnded(thread, kDeadline));
    return future.get();
  };
  classlib::ErrorClass errors;
  rq40::INIT(&errors, nullptr);
  EXPECT_EQ(errors_of_new_thread(), (std::set<classlib::ErrorClass*>{&errors}));
  rq40::KILL();
  EXPECT_EQ(errors_of_new_thread(), (std::set<classlib::ErrorClass*>{nullptr}));
}

// Writers and readers on several threads: each read is one whole value.
TEST(SharedValues, ReadsSeeWholeWrites) {
  constexpr int kRounds = 2000;
  // The two values differ in all 25 places, so a read that mixed two writes would equal neither.
  const runtime::String<25> all_a(std::string(25, 'A'));
  const runtime::String<25> all_b(std::string(25, 'B'));
  // Written before the threads start, otherwise a reader could see the earlier contents and count
  // them as torn.
  rq40::KVB.PROCESO = all_a;
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int i = 0; i < kRounds; ++i) rq40::KVB.PROCESO = (i % 2 == 0) ? all_b : all_a;
  });
  for (int r = 0; r < 3; ++r) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        // One read into a local, compared twice. Reading the shared value for each comparison
        // could meet two different whole values and match neither.
        const runtime::String<25> seen = rq40::KVB.PROCESO;
        if (!(seen == all_a) && !(seen == all_b)) torn.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(torn.load(), 0);
  rq40::KVB.PROCESO = "";
}

}  // namespace
