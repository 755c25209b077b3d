#pragma once
// One connection to a database server through the system's ODBC (odbc32 on
// Windows, unixODBC on Linux), in the wide API throughout (Wine's odbc32 has
// only the wide entry points of some calls): texts go in and come out as
// UTF-8 here and UTF-16 to the driver.
//
// Every call has a time limit. Its ODBC calls run on a thread of the
// connection's own, and a caller waits for one no longer than the limit
// given: a server that does not answer (stopped, unreachable, behind a lock
// that another program keeps) never holds a window for good. A call that
// did not return in time loses the connection: it is closed once the call
// returns, if ever, and the link answers nothing more. Otherwise the link
// closes its connection before it goes.
//
// Statements are prepared once each, under the number of what they do (the
// store's own list), and run with their values bound. One caller at a time
// (LinkPool.h); the connection's thread is its own.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kvb40 {

// What a call did: its rows, or why it failed.
struct OdbcResult {
  bool ok = false;
  std::string state;    // SQLSTATE of a failure ("08001", "28P01", "40001" ...); "HYT00" for a call out of time
  std::string message;  // the driver's words, on one line
  std::vector<std::vector<std::string>> rows;  // each column as UTF-8 text; "" for NULL
  long changed = 0;                            // rows a change changed
  // Whether the connection itself failed (lost, never made, out of time).
  bool LinkFailed() const { return state.rfind("08", 0) == 0 || state == "HYT00" || state == "HYT01"; }
};

class OdbcLink {
 public:
  // A connection made with `connection_string` within `limit`; nullptr
  // with the failure otherwise.
  static std::unique_ptr<OdbcLink> Connect(const std::string& connection_string, std::chrono::milliseconds limit,
                                           OdbcResult& failure);
  ~OdbcLink();
  OdbcLink(const OdbcLink&) = delete;
  OdbcLink& operator=(const OdbcLink&) = delete;

  // Runs the statement `sql`, known as `query`, with `values` bound to its
  // markers in order; within `limit`.
  OdbcResult Run(std::size_t query, const char* sql, std::vector<std::string> values, std::chrono::milliseconds limit);
  // Runs `sql` once, unprepared (a schema's making).
  OdbcResult Execute(std::string sql, std::chrono::milliseconds limit);
  // Starts a transaction (autocommit off), or ends it, committed or rolled
  // back (autocommit on again).
  OdbcResult Begin(std::chrono::milliseconds limit);
  OdbcResult End(bool commit, std::chrono::milliseconds limit);
  // Whether a call did not return in time, or the connection failed: the
  // link is to be dropped.
  bool Lost() const;

 private:
  struct State;
  explicit OdbcLink(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
  // Joined when the link goes, once it has closed the connection; let go
  // instead while a call of it has not returned.
  std::thread thread_;
};

// UTF-8 to UTF-16 and back, as the wide API takes texts.
std::u16string Utf16(const std::string& utf8);
std::string Utf8(const std::u16string& utf16);

}  // namespace kvb40
