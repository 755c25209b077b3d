// Modal waits: BeginModal(), WaitModal(), AnswerModal().

#include <gtest/gtest.h>

#include "ThreadTestSupport.h"

namespace runtime::test {
namespace {

using Modal = ThreadsTest;

// A loop that, on event 1, opens a modal wait and publishes its ticket.
ThreadNumber StartAsker(Handoff<ModalTicket>& ticket, Log& log) {
  // Every message is logged before it is acted on, so the log shows the order of messages and
  // answers as the asker met them. The loop ends at the stop event, which each test using it has
  // to post.
  return Start(
      "asker",
      [&] {
        for (Message message = WaitMessage(); !IsStop(message); message = WaitMessage()) {
          log.Add(Describe(message));
          if (std::get_if<EventMessage>(&message) && std::get<EventMessage>(message).event == 1) {
            ModalTicket mine = BeginModal();
            // The ticket must go out before the wait, since WaitModal holds this thread until
            // somebody answers that ticket.
            ticket.Put(mine);
            log.Add("answer " + std::to_string(WaitModal(mine)));
          }
        }
      },
      0);
}

TEST_F(Modal, PostsDuringAModalWaitAreHandledAfterTheAnswerInOrder) {
  Handoff<ModalTicket> ticket;
  Log log;
  ThreadNumber asker = StartAsker(ticket, log);
  Post(1, 0, asker);
  std::optional<ModalTicket> open = ticket.Wait();
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ(open->thread, asker);

  // Once the asker is idle the wait is on, so the next three messages are sure to arrive during
  // it.
  EXPECT_TRUE(WaitIdle(kDeadline)) << "a thread in a modal wait is idle";
  Post(2, 0, asker);
  Notify(7, asker, 8);
  Post(3, 0, asker);
  EXPECT_TRUE(WaitIdle(kDeadline)) << "posts do not end a modal wait";
  // Still only the first event: the later messages are queued, not handled, until the answer
  // comes.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"event 1 control 0 from 1"}));

  EXPECT_TRUE(AnswerModal(*open, 42));
  // A ticket takes one answer. The second is refused and must not replace the 42 that the log
  // shows below.
  EXPECT_FALSE(AnswerModal(*open, 43)) << "answered already";
  // The answer made the asker busy: this waits for it to handle the rest.
  ASSERT_TRUE(WaitIdle(kDeadline));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "event 1 control 0 from 1",
                             "answer 42",
                             "event 2 control 0 from 1",
                             "notify 7 parameter 8 from 1",
                             "event 3 control 0 from 1",
                         }));
  Post(kStopEvent, 0, asker);
  EXPECT_TRUE(WaitEnded(asker, kDeadline));
}

TEST_F(Modal, AnAnswerBeforeTheWaitIsKept) {
  Handoff<ModalTicket> ticket;
  Gate answered;
  Handoff<int> answer;
  ThreadNumber asker = Start(
      "asker",
      [&] {
        ModalTicket mine = BeginModal();
        ticket.Put(mine);
        // Holds the asker between opening the wait and entering it, so the answer is sure to come
        // first. WaitModal must then return the 5 that was kept instead of blocking for another.
        answered.Wait();
        answer.Put(WaitModal(mine));
      },
      0);
  ASSERT_TRUE(ticket.Wait().has_value());
  // The handoff keeps its value, so a second Wait gives the same ticket.
  EXPECT_TRUE(AnswerModal(*ticket.Wait(), 5));
  answered.Open();
  EXPECT_EQ(answer.Wait(), std::optional<int>(5));
  EXPECT_TRUE(WaitEnded(asker, kDeadline));
}

TEST_F(Modal, UnknownTicketsAreNotAnswered) {
  Handoff<ModalTicket> ticket;
  Log log;
  ThreadNumber asker = StartAsker(ticket, log);
  Post(1, 0, asker);
  ASSERT_TRUE(ticket.Wait().has_value());
  const ModalTicket open = *ticket.Wait();

  struct Case {
    const char* what;
    ModalTicket ticket;
  };
  // Thread and id must both belong to the open wait. One right half is not enough, and a refused
  // answer must leave the asker waiting.
  const Case cases[] = {
      {"no thread", ModalTicket{}},
      {"another id", ModalTicket{asker, open.id + 1000}},
      {"another thread", ModalTicket{kMainThread, open.id}},
  };
  for (const Case& c : cases) EXPECT_FALSE(AnswerModal(c.ticket, 1)) << c.what;
  EXPECT_TRUE(WaitIdle(kDeadline)) << "still waiting for its own answer";

  EXPECT_TRUE(AnswerModal(open, 2));
  Post(kStopEvent, 0, asker);
  ASSERT_TRUE(WaitEnded(asker, kDeadline));
  EXPECT_FALSE(AnswerModal(open, 3)) << "the thread has ended";
  // None of the refused values 1 and 3 reached the asker.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"event 1 control 0 from 1", "answer 2"}));
}

}  // namespace
}  // namespace runtime::test
