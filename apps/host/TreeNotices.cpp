/*
 * Turns one message for thread 1 into a line of text and, for the two tree notifications, the
 * number of the thread that sent it.
 */
#include "apps/host/TreeNotices.h"

#include <variant>

#include "tavrix/module/Interface.h"

namespace hostkit {
namespace {

std::string Number(std::int64_t value) { return std::to_string(value); }

}  // namespace

TreeNotice NoticeOf(const runtime::Message& message) {
  TreeNotice notice;
  if (const auto* notify = std::get_if<runtime::NotifyMessage>(&message)) {
    switch (notify->code) {
      case tavrix::kTreeOpenedNotification:
        notice.tree = notify->from;
        // A hex escape takes in every hex digit after it, so the character that follows must not
        // be 0-9 or a-f; here it is a space.
        notice.line = "1: se abri\xF3 un \xE1rbol en el hilo " + Number(notify->from);
        break;
      case tavrix::kTreeHiddenNotification:
        notice.tree = notify->from;
        // The parameter is the thread started before hiding, 0 for none: from 3 with parameter 7
        // ends in "hilo 7".
        notice.line = "2: el \xE1rbol del hilo " + Number(notify->from) + " se ocult\xF3; " +
                      (notify->parameter == 0 ? std::string("no inici\xF3 ning\xFAn hilo")
                                              : "inici\xF3 el hilo " + Number(notify->parameter));
        break;
      default:
        // `tree` stays empty, so the sender is not reported as a tree.
        notice.line = Number(notify->code) + ": aviso del hilo " + Number(notify->from) + " con el par\xE1metro " +
                      Number(notify->parameter);
        break;
    }
  } else if (const auto* posted = std::get_if<runtime::EventMessage>(&message)) {
    notice.line = "evento " + Number(posted->event) + " del hilo " + Number(posted->from);
  }
  // Input for a window of thread 1: the frame is no runtime window; none comes.
  return notice;
}

}  // namespace hostkit
