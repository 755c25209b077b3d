#pragma once
// Where the security store is, as --security-db, the profile's security-db
// and `security --db` name it: a file by its path (UTF-8), or, after "odbc:",
// a database server by an ODBC connection string ("odbc:DSN=TAVRIX",
// "odbc:Driver={PostgreSQL Unicode};Server=db1;Port=5432;Database=rights;
// UID=ana"). A file whose name starts with "odbc:" is named "./odbc:...".
//
// The text is parsed once, where it comes in; everything after that asks the
// locator. Name() is what every message shows: the path, or "odbc:" and the
// connection string without its password (the PWD and Password attributes),
// so that no error, listing or notice shows one. A connection string that
// names no password takes the one of the environment variable
// TAVRIX_SECURITY_DB_PASSWORD, if set, when it connects. A password on a
// command line can be read by every user of the machine: HoldsPassword()
// tells the program to warn of it. Plain value; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "siblings/kvb40/Export.h"

namespace kvb40 {

inline constexpr const char* kServerPrefix = "odbc:";
inline constexpr const char* kPasswordVariable = "TAVRIX_SECURITY_DB_PASSWORD";

class KVB40_API StoreLocator {
 public:
  enum class Kind { File, Server };

  // nullopt, with what is wrong, when `text` names no store: empty, "odbc:"
  // and nothing, or a connection string that is not one (an attribute
  // without "=", a brace not closed).
  static std::optional<StoreLocator> Parse(std::string_view text, std::string& error);

  Kind kind() const { return kind_; }
  bool IsServer() const { return kind_ == Kind::Server; }
  // The name to show, which holds no password.
  const std::string& Name() const { return name_; }
  // A file: its path, as given (UTF-8).
  const std::string& Path() const { return text_; }
  // A server: the connection string to connect with, with the environment's
  // password where it names none.
  std::string ConnectionString() const;
  // Whether the text itself holds a password.
  bool HoldsPassword() const { return !password_.empty(); }
  // Every password that a connection may carry (the text's, the
  // environment's), so that a driver's words are shown without them.
  std::vector<std::string> Secrets() const;

  bool operator==(const StoreLocator& other) const { return text_ == other.text_; }

 private:
  Kind kind_ = Kind::File;
  std::string text_;  // as given; may hold a password: never shown
  std::string name_;
  std::string connection_;  // a server's connection string, as given
  std::string password_;    // the connection string's own
};

// `text` with every one of `secrets` (none empty) written as "****".
KVB40_API std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets);

}  // namespace kvb40
