#pragma once
// The `security` subcommand: the administrator sets up the security database
// that the system services answer from (--security-db):
//
//   tavrix-suite security --db FILE user add NAME --group GROUP
//   tavrix-suite security --db FILE user remove NAME
//   tavrix-suite security --db FILE grant|revoke --application APP (--user NAME | --group NAME) --procedure KEY
//   tavrix-suite security --db FILE read-rights --application APP --procedure KEY --value C
//   tavrix-suite security --db FILE control --application APP --procedure KEY --control NAME --group GROUP
//                                           --right RR
//   tavrix-suite security --db FILE list
//   tavrix-suite security --db SOURCE copy-to --db TARGET [--replace]
//
// FILE, SOURCE and TARGET are each a file or odbc: and a server's connection
// string (StoreLocator.h). Every command but `list` makes the store it
// writes, with its schema, when it has none; copy-to reads SOURCE as `list`
// does and makes only TARGET. Texts are ISO 8859-1 here (the options' UTF-8 was converted when
// they were read, SecurityOptions.h). On the main thread, once.

#include <ostream>
#include <string>

#include "siblings/kvb40/SecurityStore.h"
#include "siblings/kvb40/StoreCopy.h"

namespace suite {

enum class SecurityAction { AddUser, RemoveUser, Grant, Revoke, ReadRights, Control, List, CopyTo };

struct SecurityCommand {
  kvb40::StoreLocator db;                             // the store: a file or a server; copy-to's source
  kvb40::StoreLocator target;                         // copy-to: the store written
  kvb40::Replacing replacing = kvb40::Replacing::No;  // copy-to: whether what the target holds may go
  SecurityAction action = SecurityAction::List;
  std::string user, group, application, procedure, control, value;
  kvb40::Grantee grantee = kvb40::Grantee::User;  // grant, revoke: whom `user` or `group` names
  // Lines for standard error before the command runs (each password given
  // on the command line, one line each); empty for none.
  std::string warning;
};

// Carries the command out; what it did on `out`, what went wrong on `err`.
// 0 when done, 7 when the database could not be used or written.
int RunSecurityCommand(const SecurityCommand& command, std::ostream& out, std::ostream& err);

// Everything the database holds, for a person: one line each, every text
// between double quotes with its quotes, backslashes and control characters
// escaped as JSON writes them, so that each line reads as its fields alone.
std::string SecurityListing(const kvb40::SecurityContents& contents);

}  // namespace suite
