/*
 * Checks where ErrorClass records an error, what it shows and that threads can share one object.
 * Errors go to the status bound by Init, or to the calling thread's own once Kill has unbound it.
 * For the message box, a second thread opens a window and throws while the test's thread plays the
 * person through a driver on the test display. Threads without a window throw too, and those calls
 * must return with no one answering.
 */
#include "classlib/ErrorClass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "classlib/ErrorStatusClass.h"
#include "classlib/TestDisplay.h"
#include "runtime/description/WindowDescription.h"
#include "runtime/display/Driver.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Window.h"

namespace classlib {
namespace {

TEST(ErrorClass, RecordsErrorsWithTheProcedureNameInTheBoundStatus) {
  ErrorStatusClass bound;
  ErrorStatusClass& own = ErrorStatusClass::ThisThread();
  // The thread's own status outlives a single test, so what an earlier test left is cleared;
  // otherwise the check for 0 below could fail on an old code.
  own.Clear();
  ErrorClass errors;
  errors.Init(bound);
  EXPECT_EQ(errors.Status(), &bound);

  errors.SetProcedureName("TavRIX:TreeApp");
  EXPECT_EQ(errors.ProcedureName(), "TavRIX:TreeApp");
  EXPECT_EQ(errors.Throw(33, "No hay registros"), Level::Notify);
  const ErrorRecord record = bound.Last();
  EXPECT_EQ(record.code, 33);
  EXPECT_EQ(record.text, "No hay registros");
  EXPECT_EQ(record.procedure, "TavRIX:TreeApp");
  EXPECT_EQ(own.Code(), 0);

  errors.SetProcedureName();
  EXPECT_EQ(errors.ProcedureName(), "");

  // Unbound, errors go to the calling thread's own status.
  errors.Kill();
  EXPECT_EQ(errors.Status(), nullptr);
  errors.Throw(34, "otro");
  EXPECT_EQ(own.Code(), 34);
  // Still 33: the second error, 34, did not reach this status after Kill.
  EXPECT_EQ(bound.Code(), 33);
  own.Clear();
}

TEST(ErrorClass, ShowsTheErrorOverTheThreadsWindow) {
  runtime::WindowDescription description;
  description.name = "ERRORES$WINDOW";
  description.title = "Errores";
  description.width = 100;
  description.height = 40;
  ErrorStatusClass status;
  ErrorClass errors;
  errors.Init(status);
  errors.SetProcedureName("Test:Errores");

  // Carries the level out of the window's thread, and stays unset for as long as Throw has not
  // returned.
  std::promise<Level> thrown;
  std::future<Level> done = thrown.get_future();
  const runtime::ThreadNumber thread = runtime::Start(
      "classlib:ErrorWindow",
      [&] {
        runtime::Window window(description);
        window.Show();
        thrown.set_value(errors.Throw(7, "Fallo de prueba"));
      },
      256 * 1024);
  ASSERT_NE(thread, runtime::kNoThread);

  runtime::Driver driver(test::Display());
  ASSERT_TRUE(driver.WaitIdle());
  const std::vector<std::shared_ptr<const runtime::MessageRequest>> messages = driver.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->thread, thread);
  EXPECT_EQ(messages[0]->text, "Fallo de prueba");
  EXPECT_EQ(messages[0]->title, "Test:Errores");
  EXPECT_EQ(status.Code(), 7) << "recorded before the box is shown";
  // A wait of zero seconds only polls: timeout means that the promise is still unset.
  EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "Throw waits for the answer";

  EXPECT_FALSE(driver.Answer(messages[0]->id, runtime::Button::Ok).has_value());
  ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(done.get(), Level::Notify);
  // The thread works on this test's locals by reference, so it must be over before they are
  // destroyed.
  EXPECT_TRUE(runtime::WaitEnded(thread, std::chrono::seconds(10)));
}

TEST(ErrorClass, ServesSeveralThreadsAtOnce) {
  constexpr int kThreads = 4;
  ErrorStatusClass status;
  ErrorClass errors;
  errors.Init(status);
  std::vector<runtime::ThreadNumber> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(runtime::Start(
        "classlib:SharedErrors",
        [&errors, i] {
          for (int round = 0; round < 100; ++round) {
            errors.SetProcedureName("Test:" + std::to_string(i));
            errors.Throw(i + 1, "error");
            (void)errors.ProcedureName();
          }
        },
        64 * 1024));
  }
  for (runtime::ThreadNumber thread : threads) EXPECT_TRUE(runtime::WaitEnded(thread, std::chrono::seconds(10)));
  // Which thread throws last is open, so only the range is checked: i runs from 0 to 3, the codes
  // from 1 to 4.
  const ErrorRecord last = status.Last();
  EXPECT_GE(last.code, 1);
  EXPECT_LE(last.code, kThreads);
}

}  // namespace
}  // namespace classlib
