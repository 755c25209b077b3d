#pragma once
// The command line of the `security` subcommand (its forms in
// SecurityCommand.h): its options, added to the program's command line, and
// the command they make once it is parsed, its texts converted to ISO 8859-1
// and held to the room of their fields. On the main thread, once.

#include <memory>
#include <string>
#include <variant>

#include "apps/suite/SecurityCommand.h"

namespace CLI {
class App;
}

namespace suite {

class SecurityCommandLine {
 public:
  // Adds the subcommand and its options to `app`, which must outlive this.
  explicit SecurityCommandLine(CLI::App& app);
  ~SecurityCommandLine();
  SecurityCommandLine(const SecurityCommandLine&) = delete;
  SecurityCommandLine& operator=(const SecurityCommandLine&) = delete;

  // Whether the parsed command line named the subcommand.
  bool Named() const;
  // The parsed subcommand as a command; what is wrong when a text of it is
  // not acceptable.
  std::variant<SecurityCommand, std::string> Command() const;

 private:
  struct Private;
  std::unique_ptr<Private> private_;
};

// The one line that warns of a password given on the command line in the
// security store's connection string by `option` ("--security-db").
std::string PasswordOnCommandLine(const std::string& option);

}  // namespace suite
