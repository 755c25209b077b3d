#pragma once
// SQL run on a database server through ODBC as another program would, in the
// wide API (Wine's odbc32 has only the wide entry points of some calls), so
// that a test does behind the suite's back what a server's administrator
// does: make a table, a trigger, a row the suite would not write. On Linux
// and on Windows alike. One connection per call; any thread.

#include <string>

namespace tavrix::test {

// Runs `sql` with `connection_string`; what the driver said of a failure
// ("failed: ..."), or "" when it ran.
std::string OdbcSql(const std::string& connection_string, const std::string& sql);

}  // namespace tavrix::test
