// What the suite's frame shows of what its thread 1 hears from the trees, on
// every desktop.

#include "apps/host/TreeNotices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Returns the filled NotifyMessage as the general Message that NoticeOf takes, so a row of the
// table can build one in place.
runtime::Message Notify(std::uint32_t code, std::int32_t parameter, runtime::ThreadNumber from) {
  runtime::NotifyMessage notify;
  notify.code = code;
  notify.parameter = parameter;
  notify.from = from;
  return notify;
}

TEST(TreeNotices, EachMessageInWordsAndTheTreesItMakesKnown) {
  runtime::EventMessage event;
  event.event = 0x400;
  event.from = 5;
  // Only codes 1 and 2 make a tree known, and it is the sender: with code 2 the parameter is the
  // thread it started, 0 for none. Another code or an event still gets a line, with 0x400 shown as
  // 1024, but no tree. An input message gives neither.
  const struct {
    runtime::Message message;
    std::optional<runtime::ThreadNumber> tree;
    std::string line;  // ISO 8859-1
  } cases[] = {
      {Notify(1, 0, 2), 2, "1: se abri\xF3 un \xE1rbol en el hilo 2"},
      {Notify(2, 0, 2), 2, "2: el \xE1rbol del hilo 2 se ocult\xF3; no inici\xF3 ning\xFAn hilo"},
      {Notify(2, 7, 3), 3, "2: el \xE1rbol del hilo 3 se ocult\xF3; inici\xF3 el hilo 7"},
      {Notify(9, -4, 6), std::nullopt, "9: aviso del hilo 6 con el par\xE1metro -4"},
      {event, std::nullopt, "evento 1024 del hilo 5"},
      {runtime::InputMessage{}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const hostkit::TreeNotice notice = hostkit::NoticeOf(c.message);
    EXPECT_EQ(notice.tree, c.tree);
    EXPECT_EQ(notice.line, c.line);
  }
}

}  // namespace
