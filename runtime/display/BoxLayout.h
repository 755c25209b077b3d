#pragma once
// What a desktop's message box shows of a request, the same on every
// desktop: its buttons in the order the box lays them out, each with the
// caption the suite's users read (ISO 8859-1, "&" before the mnemonic
// letter), and its text in lines. Pure; any thread.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/Export.h"
#include "runtime/display/MessageBox.h"

namespace runtime {

// The buttons the request offers, in the box's order (Ok, Yes, No, Abort,
// Retry, Ignore, Cancel, then Help). A box always has a way out: Ok stands
// in when the request offers none but Help, which answers nothing by itself.
TAVRT_API std::vector<Button> BoxButtons(const MessageRequest& request);

// "Aceptar", "&Sí", ... ; empty for None or a combination.
TAVRT_API const char* Caption(Button button);

// The box's text as lines: "|", CR LF and a lone LF each start a new one.
TAVRT_API std::vector<std::string> BoxLines(std::string_view text);

}  // namespace runtime
