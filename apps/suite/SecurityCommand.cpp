/*
 * Carries out one parsed security command against the store it names and says in one place how it
 * went. RunSecurityCommand opens the store, then takes one of three ways: copy-to hands the open
 * store to CopySecurityDatabase, list reads the contents and formats them with SecurityListing,
 * and the other actions make their change inside a single Write call and word the result
 * afterwards. Results go to `out` only once the store has done its part; a failure puts one line
 * on `err` and returns kExitSecurityDatabase. Store texts are ISO 8859-1 and become UTF-8, quoted,
 * only as they are printed.
 */
#include "apps/suite/SecurityCommand.h"

#include <memory>

#include "apps/suite/Exit.h"
#include "display/console/Utf8.h"
#include "runtime/text/Latin1.h"
#include "siblings/kvb40/AnswerStore.h"

namespace suite {
namespace {

// A text as a person reads it: between double quotes, its own quotes and
// backslashes escaped as JSON writes them, so that no name can close its
// quotes and read as the next field, and its control characters escaped.
std::string QuotedUtf8(std::string_view utf8) {
  // Going byte by byte is sound in UTF-8, since the bytes of a multibyte character are all 0x80 or
  // above and never equal a quote or backslash. A name A"B leaves the loop as A\"B and is returned
  // as "A\"B", outer quotes included.
  std::string text;
  for (const char c : utf8) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return "\"" + console::Escaped(text) + "\"";
}
// A text of the database, in ISO 8859-1.
std::string Quoted(std::string_view latin1) { return QuotedUtf8(runtime::Latin1ToUtf8(latin1)); }

std::string Whom(kvb40::Grantee kind, std::string_view name) {
  return std::string(kind == kvb40::Grantee::User ? "user " : "group ") + Quoted(name);
}

// copy-to: everything of `source` into the command's target, which is made
// as every write of the subcommand makes its store.
int CopySecurityDatabase(kvb40::SecurityStore& source, const SecurityCommand& command, std::ostream& out,
                         std::ostream& err) {
  std::string error;
  // The caller has the source open already, so a source that cannot be opened never causes a
  // target to be made.
  const std::shared_ptr<kvb40::SecurityStore> target =
      kvb40::OpenSecurityStore(command.target, kvb40::Making::Yes, error);
  if (!target) {
    err << "tavrix-suite: security: " << error << '\n';
    return kExitSecurityDatabase;
  }
  const kvb40::StoreCopy copy = kvb40::CopySecurityStore(source, *target, command.replacing);
  // Failed leaves the switch for the report at the end. TargetHolds has its own message because
  // the user can act on it by adding --replace.
  switch (copy.end) {
    case kvb40::StoreCopy::End::Copied:
      out << "copied " << kvb40::CountsText(copy.copied) << " from " << QuotedUtf8(source.Name()) << " into "
          << QuotedUtf8(target->Name())
          << (command.replacing == kvb40::Replacing::Yes ? ", in place of what it held" : "") << '\n';
      return kExitNormal;
    case kvb40::StoreCopy::End::TargetHolds:
      err << "tavrix-suite: security: " << copy.error
          << "; nothing was copied (copy-to --replace replaces what it holds)\n";
      return kExitSecurityDatabase;
    case kvb40::StoreCopy::End::Failed: break;
  }
  err << "tavrix-suite: security: " << copy.error << "; nothing was written\n";
  return kExitSecurityDatabase;
}

}  // namespace

// The four headings appear even when a section is empty, as in "users: none", so that an empty
// section can be told from one left out.
std::string SecurityListing(const kvb40::SecurityContents& contents) {
  std::string text;
  text += "users:" + std::string(contents.users.empty() ? " none" : "") + "\n";
  for (const kvb40::SecurityUser& user : contents.users) {
    text += "  user " + Quoted(user.name) + " group " + Quoted(user.group) + "\n";
  }
  text += "grants:" + std::string(contents.grants.empty() ? " none" : "") + "\n";
  for (const kvb40::SecurityGrant& grant : contents.grants) {
    text += "  application " + Quoted(grant.application) + " " + Whom(grant.kind, grant.grantee) + " procedure " +
            Quoted(grant.procedure) + "\n";
  }
  text += "read rights:" + std::string(contents.read_rights.empty() ? " none" : "") + "\n";
  for (const kvb40::SecurityReadRights& rights : contents.read_rights) {
    text += "  application " + Quoted(rights.application) + " procedure " + Quoted(rights.procedure) + " value " +
            Quoted(rights.value) + "\n";
  }
  text += "control rights:" + std::string(contents.controls.empty() ? " none" : "") + "\n";
  for (const kvb40::SecurityControlRights& rights : contents.controls) {
    // The quotes also make blanks visible: a right of "1 " can be told from "1D" and from two
    // blanks.
    text += "  application " + Quoted(rights.application) + " procedure " + Quoted(rights.procedure) + " control " +
            Quoted(rights.control) + " group " + Quoted(rights.group) + " right " + Quoted(rights.rights) + "\n";
  }
  return text;
}

int RunSecurityCommand(const SecurityCommand& command, std::ostream& out, std::ostream& err) {
  std::string error;
  // Listing never makes a store, nor does reading one to copy it: a mistyped
  // name is said, not taken for an empty store.
  const bool reads = command.action == SecurityAction::List || command.action == SecurityAction::CopyTo;
  const std::shared_ptr<kvb40::SecurityStore> database =
      kvb40::OpenSecurityStore(command.db, reads ? kvb40::Making::No : kvb40::Making::Yes, error);
  if (!database) {
    err << "tavrix-suite: security: " << error << '\n';
    return kExitSecurityDatabase;
  }
  // copy-to and list both return before the Write below, so the store opened with Making::No is
  // not written here.
  if (command.action == SecurityAction::CopyTo) return CopySecurityDatabase(*database, command, out, err);
  if (command.action == SecurityAction::List) {
    // The contents are read whole before the heading is printed, so a failed read leaves `out`
    // without half a listing.
    const std::optional<kvb40::SecurityContents> contents = database->Contents(error);
    if (!contents) {
      err << "tavrix-suite: security: " << error << '\n';
      return kExitSecurityDatabase;
    }
    out << "security database " << QuotedUtf8(database->Name()) << " (schema version " << kvb40::kSecuritySchemaVersion
        << (database->Storing() == kvb40::Storage::ReadOnly ? ", read-only" : "") << ")\n"
        << SecurityListing(*contents);
    return kExitNormal;
  }

  // Only RemoveUser and Revoke set this, to false when there was nothing to take away. The other
  // actions leave it true, and their messages do not look at it.
  bool changed = true;
  // Write returns the error text, empty on success. The lambda prints nothing, because success may
  // be reported only after Write has returned without an error.
  error = database->Write([&](kvb40::SecurityWriter& writer) {
    switch (command.action) {
      case SecurityAction::AddUser: writer.AddUser(command.user, command.group); break;
      case SecurityAction::RemoveUser: changed = writer.RemoveUser(command.user); break;
      case SecurityAction::Grant:
        // The grantee kind decides which of the two names is passed on. SecurityOptions.cpp fills
        // only that one for grant and revoke, so reading the other would give an empty name.
        writer.Grant(command.application, command.grantee,
                     command.grantee == kvb40::Grantee::User ? command.user : command.group, command.procedure);
        break;
      case SecurityAction::Revoke:
        changed =
            writer.Revoke(command.application, command.grantee,
                          command.grantee == kvb40::Grantee::User ? command.user : command.group, command.procedure);
        break;
      case SecurityAction::ReadRights:
        writer.SetReadRights(command.application, command.procedure, command.value);
        break;
      case SecurityAction::Control:
        writer.SetControlRights(command.application, command.procedure, command.control, command.group, command.value);
        break;
      // Both have returned above; they are listed so that the switch names each action.
      case SecurityAction::List:
      case SecurityAction::CopyTo: break;
    }
  });
  if (!error.empty()) {
    err << "tavrix-suite: security: " << error << "; nothing was written\n";
    return kExitSecurityDatabase;
  }
  // These three are built for every action, though only some messages use them. Names are shown
  // through kvb40::Key, whereas values and rights are printed without it, since their blanks carry
  // meaning.
  const std::string application = " in application " + Quoted(kvb40::Key(command.application));
  const std::string procedure = Quoted(kvb40::Key(command.procedure));
  const std::string whom =
      Whom(command.grantee, kvb40::Key(command.grantee == kvb40::Grantee::User ? command.user : command.group));
  switch (command.action) {
    case SecurityAction::AddUser:
      out << "user " << Quoted(kvb40::Key(command.user)) << " is in group " << Quoted(kvb40::Key(command.group))
          << '\n';
      break;
    case SecurityAction::RemoveUser:
      // Removing a user who is not there is no failure: the line says so and the exit code is
      // still 0. Revoke below does the same.
      out << (changed ? "removed user " : "no user ") << Quoted(kvb40::Key(command.user))
          << (changed ? "" : ": nothing removed") << '\n';
      break;
    case SecurityAction::Grant: out << "granted " << procedure << application << " to " << whom << '\n'; break;
    case SecurityAction::Revoke:
      // The wording turns on `changed` in four places. With nothing to revoke it reads: no grant
      // of "P" in application "A" to user "U": nothing revoked.
      out << (changed ? "revoked " : "no grant of ") << procedure << application << (changed ? " from " : " to ")
          << whom << (changed ? "" : ": nothing revoked") << '\n';
      break;
    case SecurityAction::ReadRights:
      out << "read rights of " << procedure << application << " are " << Quoted(command.value) << '\n';
      break;
    case SecurityAction::Control: {
      std::string rights = command.value;
      // A right may come as one character, so "1" is padded to "1 " before it is shown. A single
      // blank becomes two blanks, which the comparison below reports as normal.
      rights.resize(2, ' ');
      out << "control " << Quoted(kvb40::Key(command.control)) << " of " << procedure << application << " for group "
          << Quoted(kvb40::Key(command.group))
          << (rights == "  " ? std::string(" has no rights (normal)") : " has rights " + Quoted(rights)) << '\n';
      break;
    }
    case SecurityAction::List:
    case SecurityAction::CopyTo: break;
  }
  return kExitNormal;
}

}  // namespace suite
