#pragma once
// An event of the console's "events" (EventCollector.h) as one short line in
// words, for a person:
//
//   start     [thread F ]started NAME on thread T[ with "PARAMETER"]
//             [thread F ]could not start NAME          (the thread failed)
//   post      [thread F ]posted EVENT to thread T[, control C][ (dropped: ...)]
//   notify    [thread F ]notified thread T: CODE, parameter P[ (dropped: ...)]
//   call      called NAME(ARGUMENT, ...)[ = RESULT]
//   message   message box "TITLE": TEXT (BUTTON/BUTTON)
//   returned  NAME on thread T returned
//
// "thread F " names the thread that did it when that is not thread 1, the
// host's own. An event number from 0x100 to 0xFFFF (the runtime's and the
// suite's window events) is written in hexadecimal, any other in decimal.
// Texts are quoted, a queue is "N records", the lines of a message's text are
// joined by " / ", and fields besides these follow in parentheses ("(GLOBALRESPONSE
// 0)"). An event of another kind is its JSON line. Control characters are
// written escaped (Utf8.h Escaped). Pure; any thread.

#include <string>

#include "display/console/Json.h"

namespace console {

std::string EventLine(const Json& event);

}  // namespace console
