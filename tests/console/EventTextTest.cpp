// The events in words: one documented form for each kind.

#include "display/console/EventText.h"

#include <gtest/gtest.h>

#include "StateQueries.h"

namespace console {
namespace {

// The rows show what is left out as well as what is written. An event from thread 1 does not name
// its sender, a null parameter or result adds nothing, and control 0 is not mentioned. Posted
// numbers appear as hexadecimal for 0x400 and 0x101 but as decimal for 99999. In a message text
// each CR-LF turns into " / ", so two in a row give " /  / ".
TEST(EventText, EachKindHasItsOwnShortLine) {
  // Arrays of records are written as a count, so the contents of this one must not appear in the
  // line.
  const Json record{{"NOMBRECONTROL", "?Button1 "}};
  const struct {
    Json event;
    std::string line;
  } cases[] = {
      {{{"start", "wupa:BrwFMT"}, {"thread", 3}, {"stack", 2500}, {"parameter", nullptr}, {"from", 1}},
       "started wupa:BrwFMT on thread 3"},
      {{{"start", "Nux:BrwTHY"}, {"thread", 4}, {"stack", 25000}, {"parameter", "Tvrix:TreeApp,Tvrix"}, {"from", 2}},
       "thread 2 started Nux:BrwTHY on thread 4 with \"Tvrix:TreeApp,Tvrix\""},
      {{{"start", "Berko:BrwARH"},
        {"thread", 0},
        {"stack", 25000},
        {"parameter", nullptr},
        {"from", 2},
        {"failed", true}},
       "thread 2 could not start Berko:BrwARH"},
      {{{"post", 0x400}, {"control", 0}, {"to", 3}, {"from", 1}}, "posted 0x400 to thread 3"},
      {{{"post", 99999}, {"control", 0}, {"to", 2}, {"from", 1}}, "posted 99999 to thread 2"},
      {{{"post", 0x101}, {"control", 6}, {"to", 3}, {"from", 2}, {"dropped", true}},
       "thread 2 posted 0x101 to thread 3, control 6 (dropped: thread 3 had ended)"},
      {{{"notify", 1}, {"parameter", 0}, {"to", 1}, {"from", 2}}, "thread 2 notified thread 1: 1, parameter 0"},
      {{{"call", "O_VERIFI"}, {"args", Json::array({"ANA", "CONTA  ", "TavRIX:TreeApp"})}, {"result", 1}},
       "called O_VERIFI(\"ANA\", \"CONTA  \", \"TavRIX:TreeApp\") = 1"},
      {{{"call", "KVB045"}, {"args", Json::array({Json::array({record, record}), Json::array()})}, {"result", nullptr}},
       "called KVB045(2 records, 0 records)"},
      {{{"call", "RQ40:KILL"}, {"args", Json::array()}, {"result", nullptr}}, "called RQ40:KILL()"},
      {{{"call", "LEERSPR"}, {"args", Json::array({"CONTA"})}, {"result", "0"}}, "called LEERSPR(\"CONTA\") = \"0\""},
      {{{"message",
         {{"title", "Search results"},
          {"text", "'zzz' not found.\r\n\r\nContinue?"},
          {"icon", "exclamation"},
          {"buttons", Json::array({"yes", "no"})},
          {"default", nullptr}}}},
       "message box \"Search results\": 'zzz' not found. /  / Continue? (yes/no)"},
      {{{"returned", "TavRIX:TreeApp"}, {"thread", 2}, {"GLOBALRESPONSE", 0}},
       "TavRIX:TreeApp on thread 2 returned (GLOBALRESPONSE 0)"},
      // A kind without words of its own is its JSON line.
      {{{"resized", 2}, {"width", 10}}, "{\"resized\":2,\"width\":10}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event.dump());
    EXPECT_EQ(EventLine(c.event), c.line);
  }
}

TEST(EventText, TextsThatCameFromOutsideAreWrittenEscaped) {
  const Json start{
      {"start", "Nux:BrwTHY"}, {"thread", 4}, {"stack", 25000}, {"parameter", "a\x1b[2Jb\xC2\x9B"}, {"from", 2}};
  const std::string line = EventLine(start);
  EXPECT_EQ(testing::TerminalControl(line), std::string::npos) << line;
  EXPECT_NE(line.find("a\\u001b[2Jb\\u009b"), std::string::npos) << line;
  // Arguments of a call take another path into the line than a start's parameter, so they are
  // checked separately, here with a bell character.
  const Json call{{"call", "O_VERIFI"}, {"args", Json::array({"U\x07"})}, {"result", 0}};
  EXPECT_EQ(EventLine(call), "called O_VERIFI(\"U\\u0007\") = 0");
}

}  // namespace
}  // namespace console
