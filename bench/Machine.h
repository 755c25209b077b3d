#pragma once
// What the table says about where it ran: the processor, the cores and the
// load, which on a shared machine explains much of the spread.

#include <string>

namespace bench {

std::string ProcessorName();
// The system's 1, 5 and 15 minute load averages, as the system gives them.
std::string LoadAverages();

}  // namespace bench
