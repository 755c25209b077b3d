/*
 * Checks what thread and message calls write to the trace, in which order, and how sinks may be
 * added, removed and re-entered. The first tests compare a TraceSpy's rendered lines with expected
 * text. The later ones use small sinks of their own, which run inside the traced call on the
 * thread that made it, so they can block it, trace again or remove themselves. The sinks are
 * locals registered by address, so they have to be removed before their scope ends.
 */
#include "runtime/trace/Trace.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <variant>
#include <vector>

#include "runtime/thread/Message.h"

#include "ThreadTestSupport.h"
#include "TraceSpy.h"

namespace runtime::test {
namespace {

using Traces = ThreadsTest;

// Runs on the started thread. It ignores its text, so "ADMIN" shows up in the start line alone;
// 0x400 appears as 1024 in the trace and in the message.
void TellsTheMainThread(const char* text) {
  Post(0x400, 3, kMainThread);
  Notify(2, kMainThread, 77);
}

TEST_F(Traces, StartPostNotifyAndReturnCarryTheirFields) {
  TraceSpy spy;
  ThreadNumber thread = Start(NamedTextProcedure{"Wupa:BrwFMT", &TellsTheMainThread}, 25000, "ADMIN");
  // After the thread's end its returned line is in the spy and both messages are in this thread's
  // inbox, so nothing below has to wait.
  ASSERT_TRUE(WaitEnded(thread, kDeadline));

  const std::string n = std::to_string(thread);
  EXPECT_EQ(spy.Lines(),
            (std::vector<std::string>{
                R"(start {start: "Wupa:BrwFMT", thread: )" + n + R"(, stack: 25000, parameter: "ADMIN", from: 1})",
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
  // One thread sent both messages, so they are taken out in the order sent: the event, then the
  // notification.
  EXPECT_EQ(Describe(*TryMessage()), "notify 2 parameter 77 from " + n);
}

// A receiver that answers every event with one of its own: in the trace, each
// post must come before the answer it caused, however the two threads run.
TEST_F(Traces, APostIsTracedBeforeItsReceiverCanAnswerIt) {
  constexpr int kRounds = 200;
  ThreadNumber echo = Start(
      "echo",
      [] {
        // Takes one message at a time and answers with the same event number. The stop event
        // leaves the loop unanswered.
        for (Message message = WaitMessage(); !IsStop(message); message = WaitMessage()) {
          Post(std::get<EventMessage>(message).event, 0, kMainThread);
        }
      },
      0);
  ASSERT_NE(echo, kNoThread);
  TraceSpy spy;
  for (int round = 1; round <= kRounds; ++round) {
    Post(round, 0, echo);
    // The next round starts when the answer is here, so one message is under way at a time and
    // just one trace order is right: 1 out, 1 back, 2 out, 2 back.
    ASSERT_TRUE(WaitMessageFor(kDeadline).has_value()) << round;
  }
  Post(kStopEvent, 0, echo);
  ASSERT_TRUE(WaitEnded(echo, kDeadline));

  std::vector<std::string> expected;
  const std::string to_echo = ", control: 0, to: " + std::to_string(echo) + ", from: 1}";
  const std::string back = ", control: 0, to: 1, from: " + std::to_string(echo) + "}";
  for (int round = 1; round <= kRounds; ++round) {
    expected.push_back("post {post: " + std::to_string(round) + to_echo);
    expected.push_back("post {post: " + std::to_string(round) + back);
  }
  // The stop post has no answer, which makes 401 lines for 200 rounds.
  expected.push_back("post {post: -1" + to_echo);
  EXPECT_EQ(spy.Lines("post"), expected);
}

// A post keeps the record it found while a sink watches it. A sink that posts
// from there, to a thread whose number shares the poster's cached entry with
// that of an ended receiver, must neither let the ended receiver's record go
// under the outer post nor lose its own post.
TEST_F(Traces, ASinkMayPostFromInsideAPostToAnEndedThread) {
  // The closure keeps a reference to the Handoff, which therefore has to outlive the thread.
  auto waits_for_one = [](Handoff<std::string>& seen) { return [&seen] { seen.Put(Describe(WaitMessage())); }; };
  Handoff<std::string> ended_seen;
  ThreadNumber ended = Start("ends", waits_for_one(ended_seen), 0);
  ASSERT_NE(ended, kNoThread);
  Post(1, 0, ended);  // caches its record on this thread
  ASSERT_TRUE(WaitEnded(ended, kDeadline));

  // Threads until one's number falls on the ended thread's entry (8 of them).
  std::vector<std::unique_ptr<Handoff<std::string>>> seen;
  std::vector<ThreadNumber> others;
  ThreadNumber neighbour = kNoThread;
  while (neighbour == kNoThread) {
    // On the heap, so that growth of the vector moves the pointer and not the Handoff a waiting
    // thread refers to.
    seen.push_back(std::make_unique<Handoff<std::string>>());
    others.push_back(Start("neighbour", waits_for_one(*seen.back()), 0));
    ASSERT_NE(others.back(), kNoThread);
    // An ended thread 12 has entry 4, for example, and so has thread 20. The threads started on
    // the way stay alive, waiting for their message.
    if (others.back() % 8 == ended % 8) neighbour = others.back();
  }

  struct PostsOnward : TraceSink {
    void OnTrace(const TraceEvent& event) override {
      // Reacting to event 2 alone keeps the sink from answering its own post of event 3, which is
      // traced through it as well, and so on without end.
      if (event.kind == "post" && Render(event["post"]) == "2") Post(3, 0, to);
    }
    ThreadNumber to = kNoThread;
  } sink;
  sink.to = neighbour;
  // The spy is set up before the sink and so is called first: it records post 2 before the sink
  // makes post 3 from inside it. The other way round the two lines would change places.
  TraceSpy spy;
  AddTraceSink(&sink);
  Post(2, 0, ended);
  RemoveTraceSink(&sink);

  EXPECT_EQ(spy.Lines("post"),
            (std::vector<std::string>{
                "post {post: 2, control: 0, to: " + std::to_string(ended) + ", from: 1, dropped: true}",
                "post {post: 3, control: 0, to: " + std::to_string(neighbour) + ", from: 1}",
            }));
  EXPECT_EQ(seen.back()->Wait(), std::optional<std::string>("event 3 control 0 from 1"));
  // These threads still wait for their one message, and any event would end them. The neighbour
  // already had event 3.
  for (ThreadNumber other : others) {
    if (other != neighbour) Post(kStopEvent, 0, other);
  }
  // The threads write into `seen` up to their end.
  for (ThreadNumber other : others) EXPECT_TRUE(WaitEnded(other, kDeadline));
}

TEST_F(Traces, ValuesNestAndAreFoundByName) {
  TraceValue object(TraceObject{{"list", TraceValue(TraceList{1, "two", 3.5, true, TraceValue()})},
                                {"inner", TraceValue(TraceObject{{"code", std::uint32_t{7}}})}});
  EXPECT_EQ(Render(object), R"({list: [1, "two", 3.5, true, null], inner: {code: 7}})");
  EXPECT_EQ(Render(object["inner"]["code"]), "7");
  EXPECT_TRUE(object["missing"].IsNull());
  // A lookup by name in a list gives null, like a missing field, so chained lookups need no check
  // at each step.
  EXPECT_TRUE(object["list"]["not an object"].IsNull());
}

// Several recorders write to one shared Log, so its lines show the order in which the sinks were
// called. The Log has to outlive them.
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
  // With no sink listening the event is dropped, not kept for a sink added later: the log expected
  // below has no line for it.
  Trace(TraceEvent{"call", {{"call", "nobody listens"}}});
  AddTraceSink(&first);
  AddTraceSink(&second);
  EXPECT_TRUE(Tracing());
  Trace(TraceEvent{"call", {{"call", "x"}}});
  RemoveTraceSink(&first);
  // Reaches the second sink alone, which shows that removing one leaves the other in place.
  Trace(TraceEvent{"message", {{"message", "y"}}});
  RemoveTraceSink(&second);
  EXPECT_FALSE(Tracing());
  Trace(TraceEvent{"call", {{"call", "z"}}});
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first call", "second call", "second message"}));
}

TEST_F(Traces, RemovingASinkWaitsForCallsIntoIt) {
  struct Blocking : TraceSink {
    // Reports that the call is inside the sink, then holds it there until the gate opens or its
    // deadline runs out.
    void OnTrace(const TraceEvent&) override {
      inside.Put(true);
      leave.Wait();
    }
    Handoff<bool> inside;
    Gate leave;
  } sink;
  AddTraceSink(&sink);
  std::thread tracer([] { Trace(TraceEvent{"call", {{"call", "slow"}}}); });
  // The removal may start only once the tracer is inside the sink. Started earlier, it could
  // finish before the call and the test would show nothing.
  ASSERT_TRUE(sink.inside.Wait().has_value());

  Handoff<bool> removed;
  std::thread remover([&] {
    RemoveTraceSink(&sink);
    removed.Put(true);
  });
  // The value is put after RemoveTraceSink() returns, so its absence means that the removal is
  // still waiting.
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
      // Removal from inside the sink's own call must not wait for that call, or it would wait for
      // itself. The nested message removes the sink first, so the outer call then removes one that
      // is already gone, which must do no harm.
      RemoveTraceSink(this);
    }
    int calls = 0;
  } sink;
  AddTraceSink(&sink);
  Trace(TraceEvent{"call", {{"call", "once"}}});
  Trace(TraceEvent{"call", {{"call", "not seen"}}});
  // The first call counts 1 and its nested message 2; the second call finds no sink.
  EXPECT_EQ(sink.calls, 2) << "the call and the nested message";
  EXPECT_FALSE(Tracing());
}

}  // namespace
}  // namespace runtime::test
