// The security database where SQLite is not built (the Windows build): none
// can be opened or made, and a program says so instead of answering from a
// file it cannot read.

#include "siblings/kvb40/SecurityDatabase.h"

namespace kvb40 {

// Defined here so that the destructor below can delete the connection: a unique_ptr needs the
// complete type at that point.
struct SecurityConnection {
  std::string path;
};

namespace {

constexpr const char* kMissing = "this build has no security database (SQLite is not built for it)";

}  // namespace

// Write below never runs its callback, so no code here hands a caller a SecurityWriter. These
// bodies change nothing and answer "not there": false or nullopt.
void SecurityWriter::AddUser(std::string_view, std::string_view) {}
bool SecurityWriter::RemoveUser(std::string_view) { return false; }
void SecurityWriter::Grant(std::string_view, Grantee, std::string_view, std::string_view) {}
bool SecurityWriter::Revoke(std::string_view, Grantee, std::string_view, std::string_view) { return false; }
void SecurityWriter::SetReadRights(std::string_view, std::string_view, std::string_view) {}
void SecurityWriter::SetControlRights(std::string_view, std::string_view, std::string_view, std::string_view,
                                      std::string_view) {}
std::optional<std::string> SecurityWriter::ReadRights(std::string_view, std::string_view) { return std::nullopt; }

SecurityDatabase::SecurityDatabase(std::unique_ptr<SecurityConnection> connection)
    : connection_(std::move(connection)) {}
SecurityDatabase::~SecurityDatabase() = default;

bool SecurityDatabase::Available() { return false; }
std::string SecurityDatabase::SchemaSql() { return {}; }

// The path is ignored. A caller learns of the failure from the null pointer and finds the words
// for it in `error`; Create answers the same way.
std::unique_ptr<SecurityDatabase> SecurityDatabase::Open(const std::string&, std::string& error) {
  error = kMissing;
  return nullptr;
}

std::unique_ptr<SecurityDatabase> SecurityDatabase::Create(const std::string&, std::string& error) {
  error = kMissing;
  return nullptr;
}

// Reads through connection_, so it needs an object built with a connection that is not null.
const std::string& SecurityDatabase::Path() const { return connection_->path; }
bool SecurityDatabase::ReadOnly() const { return true; }
const std::string& SecurityDatabase::ReadOnlyReason() const {
  // A static string, because the function returns a reference: a temporary made from kMissing
  // would be gone before the caller read it.
  static const std::string missing = kMissing;
  return missing;
}

// False alone would read as a plain refusal; the text in `error` tells that the question was not
// answered at all.
bool SecurityDatabase::Granted(std::string_view, std::string_view, std::string_view, std::string& error) {
  error = kMissing;
  return false;
}
std::optional<std::string> SecurityDatabase::GroupOf(std::string_view, std::string& error) {
  error = kMissing;
  return std::nullopt;
}
std::optional<std::string> SecurityDatabase::ReadRights(std::string_view, std::string_view, std::string& error) {
  error = kMissing;
  return std::nullopt;
}
std::optional<std::string> SecurityDatabase::ControlRights(std::string_view, std::string_view, std::string_view,
                                                           std::string_view, std::string& error) {
  error = kMissing;
  return std::nullopt;
}
std::optional<SecurityContents> SecurityDatabase::Contents(std::string& error) {
  error = kMissing;
  return std::nullopt;
}
// A text that is not empty means that nothing was written. The callback is not run, and the
// caller's waiting time is left as it was.
std::string SecurityDatabase::Write(const std::function<void(SecurityWriter&)>&, std::chrono::milliseconds*) {
  return kMissing;
}

}  // namespace kvb40
