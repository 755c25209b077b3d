#include "runtime/trace/Trace.h"

#include <gtest/gtest.h>

#include <thread>

#include "ThreadTestSupport.h"
#include "TraceSpy.h"

namespace runtime::test {
namespace {

using Traces = ThreadsTest;

void TellsTheMainThread(const char* text) {
  Post(0x400, 3, kMainThread);
  Notify(2, kMainThread, 77);
}

TEST_F(Traces, StartPostNotifyAndReturnCarryTheirFields) {
  NameProcedure(&TellsTheMainThread, "Wupa:BrwFMT");
  TraceSpy spy;
  ThreadNumber thread = Start(&TellsTheMainThread, 25000, "ADMIN");
  ASSERT_TRUE(WaitEnded(thread, kDeadline));

  const std::string n = std::to_string(thread);
  EXPECT_EQ(spy.Lines(), (std::vector<std::string>{
                             R"(start {start: "Wupa:BrwFMT", thread: )" + n +
                                 R"(, stack: 25000, parameter: "ADMIN", from: 1})",
                             "post {post: 1024, control: 3, to: 1, from: " + n + "}",
                             "notify {notify: 2, parameter: 77, to: 1, from: " + n + "}",
                             R"(returned {returned: "Wupa:BrwFMT", thread: )" + n + "}",
                         }));
  // The kind is the first field's name, and fields are found by name.
  const TraceEvent start = spy.Events().front();
  EXPECT_EQ(start.fields.front().first, start.kind);
  EXPECT_EQ(Render(start["thread"]), n);
  EXPECT_TRUE(start["no such field"].IsNull());

  // The traced messages arrived as well.
  EXPECT_EQ(Describe(*TryMessage()), "event 1024 control 3 from " + n);
  EXPECT_EQ(Describe(*TryMessage()), "notify 2 parameter 77 from " + n);
}

TEST_F(Traces, ValuesNestAndAreFoundByName) {
  TraceValue object(TraceObject{{"list", TraceValue(TraceList{1, "two", 3.5, true, TraceValue()})},
                                {"inner", TraceValue(TraceObject{{"code", std::uint32_t{7}}})}});
  EXPECT_EQ(Render(object), R"({list: [1, "two", 3.5, true, null], inner: {code: 7}})");
  EXPECT_EQ(Render(object["inner"]["code"]), "7");
  EXPECT_TRUE(object["missing"].IsNull());
  EXPECT_TRUE(object["list"]["not an object"].IsNull());
}

struct Recorder : TraceSink {
  Recorder(Log& log, std::string name) : log(log), name(std::move(name)) {}
  void OnTrace(const TraceEvent& event) override { log.Add(name + " " + event.kind); }
  Log& log;
  std::string name;
};

TEST_F(Traces, SinksAreCalledInTheOrderAddedUntilRemoved) {
  Log log;
  Recorder first(log, "first");
  Recorder second(log, "second");
  EXPECT_FALSE(Tracing());
  Trace(TraceEvent{"call", {{"call", "nobody listens"}}});
  AddTraceSink(&first);
  AddTraceSink(&second);
  EXPECT_TRUE(Tracing());
  Trace(TraceEvent{"call", {{"call", "x"}}});
  RemoveTraceSink(&first);
  Trace(TraceEvent{"message", {{"message", "y"}}});
  RemoveTraceSink(&second);
  EXPECT_FALSE(Tracing());
  Trace(TraceEvent{"call", {{"call", "z"}}});
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first call", "second call", "second message"}));
}

TEST_F(Traces, RemovingASinkWaitsForCallsIntoIt) {
  struct Blocking : TraceSink {
    void OnTrace(const TraceEvent&) override {
      inside.Put(true);
      leave.Wait();
    }
    Handoff<bool> inside;
    Gate leave;
  } sink;
  AddTraceSink(&sink);
  std::thread tracer([] { Trace(TraceEvent{"call", {{"call", "slow"}}}); });
  ASSERT_TRUE(sink.inside.Wait().has_value());

  Handoff<bool> removed;
  std::thread remover([&] {
    RemoveTraceSink(&sink);
    removed.Put(true);
  });
  EXPECT_FALSE(removed.Wait(kNotHappening).has_value()) << "returned while the sink was running";
  sink.leave.Open();
  EXPECT_TRUE(removed.Wait().has_value());
  tracer.join();
  remover.join();
}

TEST_F(Traces, ASinkMayRemoveItselfAndTraceFromInside) {
  struct SelfRemoving : TraceSink {
    void OnTrace(const TraceEvent& event) override {
      ++calls;
      if (event.kind == "call") Trace(TraceEvent{"message", {{"message", "nested"}}});
      RemoveTraceSink(this);
    }
    int calls = 0;
  } sink;
  AddTraceSink(&sink);
  Trace(TraceEvent{"call", {{"call", "once"}}});
  Trace(TraceEvent{"call", {{"call", "not seen"}}});
  EXPECT_EQ(sink.calls, 2) << "the call and the nested message";
  EXPECT_FALSE(Tracing());
}

}  // namespace
}  // namespace runtime::test
