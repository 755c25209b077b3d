/*
 * Declares the grammar of the security subcommand with CLI11 and turns what was parsed into a
 * SecurityCommand. The SecurityCommandLine constructor binds each option to a string or flag in
 * its Private, and CLI11 fills these when the program parses its command line. After that, Named
 * tells whether the subcommand was used, and Command finds the parsed form, converts and checks
 * its texts and returns either the command or the first error. CLI11 itself refuses missing
 * required options and a wrong number of subcommands; what a text may hold is decided here, after
 * parsing.
 */
#include "apps/suite/SecurityOptions.h"

#include <CLI/CLI.hpp>

#include <optional>

#include "apps/suite/OptionText.h"
#include "runtime/text/Text.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityFields.h"

namespace suite {

// The options of the `security` subcommand, bound as CLI11 parses them.
struct SecurityOptions {
  // These pointers are owned by the CLI::App, not by this struct. They are kept so that
  // SecurityCommandOf can ask each one whether it was parsed.
  CLI::App* security = nullptr;
  CLI::App* user = nullptr;
  CLI::App* user_add = nullptr;
  CLI::App* user_remove = nullptr;
  CLI::App* grant = nullptr;
  CLI::App* revoke = nullptr;
  CLI::App* read_rights = nullptr;
  CLI::App* control = nullptr;
  CLI::App* list = nullptr;
  CLI::App* copy_to = nullptr;
  bool replace = false;
  // Kept apart from `db`, because copy-to spells both its source and its target --db.
  std::string target;
  // Several subcommands share these strings: `group`, for one, serves both user add and control.
  // That works because one command line can name only one of them.
  std::string db, user_name, group, application, procedure, control_name, value;
  std::string grant_user, grant_group;
  // Index 0 belongs to grant and 1 to revoke. The options are kept for their count(), which tells
  // an option that was given from one left out; an empty string could not.
  CLI::Option* grant_user_option[2] = {nullptr, nullptr};
  CLI::Option* grant_group_option[2] = {nullptr, nullptr};
};

namespace {

using Error = std::optional<std::string>;

// CLI11 keeps references to the fields of `options`, so the struct must stay at its address until
// parsing is done. A required option of a subcommand is demanded only when that subcommand is
// named.
void AddSecurity(CLI::App& app, SecurityOptions& options) {
  CLI::App* security = options.security =
      app.add_subcommand("security", "set up the security database that --security-db names (see `security --help`)");
  security
      ->add_option("--db", options.db,
                   "the security database: a file, or odbc: and a server's ODBC connection string (made when "
                   "missing, except by list)")
      ->type_name("FILE|odbc:CONNECTION")
      ->required();
  // Exactly one subcommand must follow, so `security --db FILE` alone is a parse error. The chain
  // of parsed() tests in SecurityCommandOf relies on this.
  security->require_subcommand(1);
  using kvb40::FieldLimit;
  using kvb40::SecurityField;
  // The limits in the footer come from FieldLimit, so they follow the rule that the texts are
  // checked by. The numbers in the option descriptions below are plain text and have to be changed
  // by hand.
  security->footer(
      "Names, groups, applications, procedures and controls compare as the access keys do: without trailing "
      "blanks, in upper case. None holds a control character; each holds at most " +
      std::to_string(FieldLimit(SecurityField::User)) + " characters for a user, " +
      std::to_string(FieldLimit(SecurityField::Group)) + " for a group, " +
      std::to_string(FieldLimit(SecurityField::Application)) + " for an application, " +
      std::to_string(FieldLimit(SecurityField::Procedure)) + " for a procedure key and " +
      std::to_string(FieldLimit(SecurityField::Control)) +
      " for a control.\n\nExit codes: 0 done, 2 malformed options, 7 the security database cannot be used or "
      "written (copy-to: also a target that already holds rights, without --replace).");
  options.user = security->add_subcommand("user", "add or remove a user");
  options.user->require_subcommand(1);
  options.user_add = options.user->add_subcommand("add", "add a user to a group (or move them to it)");
  options.user_add->add_option("NAME", options.user_name, "the user (at most 30 characters)")->required();
  options.user_add->add_option("--group", options.group, "the user's group (at most 4 characters)")
      ->type_name("GROUP")
      ->required();
  options.user_remove = options.user->add_subcommand("remove", "remove a user and the user's own grants");
  options.user_remove->add_option("NAME", options.user_name, "the user")->required();
  // grant and revoke take the same options and bind them to the same strings, so one loop builds
  // both and they cannot drift apart. The index is the one SecurityCommandOf uses to find the
  // options again.
  for (int i = 0; i < 2; ++i) {
    CLI::App* sub = security->add_subcommand(i == 0 ? "grant" : "revoke",
                                             i == 0 ? "grant a procedure to a user or a group in an application"
                                                    : "take a grant back (the same options as grant)");
    (i == 0 ? options.grant : options.revoke) = sub;
    sub->add_option("--application", options.application, "the application (at most 12 characters)")
        ->type_name("APP")
        ->required();
    options.grant_user_option[i] = sub->add_option("--user", options.grant_user, "the user")->type_name("NAME");
    options.grant_group_option[i] = sub->add_option("--group", options.grant_group, "the group")->type_name("NAME");
    // Giving both --user and --group is refused by CLI11. Giving neither passes the parser and is
    // refused in SecurityCommandOf.
    options.grant_user_option[i]->excludes(options.grant_group_option[i]);
    sub->add_option("--procedure", options.procedure, "the procedure's key; * grants every procedure")
        ->type_name("KEY")
        ->required();
  }
  options.read_rights = security->add_subcommand(
      "read-rights", "set what LEERSPR answers for a procedure (\"1\": the rights of its controls are read)");
  options.read_rights->add_option("--application", options.application, "the application")
      ->type_name("APP")
      ->required();
  options.read_rights->add_option("--procedure", options.procedure, "the procedure's key")
      ->type_name("KEY")
      ->required();
  // The length is not checked by the parser, which sees UTF-8: an é is two bytes there but one
  // character once converted to ISO 8859-1.
  options.read_rights->add_option("--value", options.value, "one character")->type_name("C")->required();
  options.control = security->add_subcommand(
      "control",
      "set what LEERSCC answers for a control of a procedure and a group (\"1 \" hidden, \"1D\" "
      "disabled, two blanks: normal)");
  options.control->add_option("--application", options.application, "the application")->type_name("APP")->required();
  options.control->add_option("--procedure", options.procedure, "the procedure's key")->type_name("KEY")->required();
  options.control->add_option("--control", options.control_name, "the control's name, as ?Button4")
      ->type_name("NAME")
      ->required();
  options.control->add_option("--group", options.group, "the group")->type_name("GROUP")->required();
  options.control->add_option("--right", options.value, "the two characters, blank-padded")
      ->type_name("RR")
      ->required();
  options.list = security->add_subcommand("list", "print everything the database holds");
  options.copy_to = security->add_subcommand(
      "copy-to",
      "copy every user, grant, read right and control right of the database that security --db names into "
      "another, a file or a server, in one transaction of the target: all of it lands, or nothing does");
  // The place on the line tells the two --db apart: before copy-to it belongs to `security` and
  // names the source, after it to copy-to and names the target.
  options.copy_to
      ->add_option("--db", options.target,
                   "the target: a file (made when missing), or odbc: and a server's ODBC connection string (its "
                   "tables made when it has none)")
      ->type_name("FILE|odbc:CONNECTION")
      ->required();
  options.copy_to->add_flag("--replace", options.replace,
                            "a target that already holds rights has them replaced, in the same transaction (without "
                            "it, such a target is refused and left as it is)");
}

// The parsed subcommand as a command, its texts in ISO 8859-1; the error
// when one is not acceptable.
std::variant<SecurityCommand, std::string> SecurityCommandOf(const SecurityOptions& options) {
  // The store is settled before the texts, so a bad --db is reported ahead of any bad name.
  SecurityCommand command;
  std::string wrong;
  std::optional<kvb40::StoreLocator> db = kvb40::StoreLocator::Parse(options.db, wrong);
  if (!db) return "--db " + wrong;
  command.db = std::move(*db);
  // A password here is only warned about; the command still goes ahead.
  if (command.db.HoldsPassword()) command.warning = PasswordOnCommandLine("--db");
  // Each text as the security database's one rule takes it (SecurityFields.h).
  using kvb40::SecurityField;
  // Converts one text into `out` and checks it, returning nothing when it is acceptable. The
  // conversion comes first because the field's rule applies to the ISO 8859-1 text. `what` is the
  // option's name as the user typed it and opens each message.
  const auto text = [](const char* what, const std::string& utf8, SecurityField field, bool required,
                       std::string& out) -> Error {
    if (Error error = ToLatin1(utf8, std::string::npos, out)) return std::string(what) + " " + *error;
    if (std::optional<std::string> refusal = kvb40::FieldRefusal(field, out))
      return std::string(what) + ": " + *refusal;
    // CLI11's required() only makes sure that an option is present. This also refuses a text that
    // Clip leaves empty, where the field cannot do without one; groups, applications and values
    // are passed with false and skip this check.
    if (required && runtime::Clip(out).empty()) return std::string(what) + " expects a text";
    return std::nullopt;
  };
  Error error;
  if (options.user_add->parsed()) {
    command.action = SecurityAction::AddUser;
    // Each branch assigns `error` inside its condition and goes on only while it is empty, so the
    // first text at fault is the one reported and those after it are not looked at.
    if (!(error = text("NAME", options.user_name, SecurityField::User, true, command.user)))
      error = text("--group", options.group, SecurityField::Group, false, command.group);
  } else if (options.user_remove->parsed()) {
    command.action = SecurityAction::RemoveUser;
    error = text("NAME", options.user_name, SecurityField::User, true, command.user);
  } else if (options.grant->parsed() || options.revoke->parsed()) {
    // The same index as in AddSecurity's loop. Reading the other subcommand's options would always
    // give a count of 0.
    const int i = options.grant->parsed() ? 0 : 1;
    command.action = i == 0 ? SecurityAction::Grant : SecurityAction::Revoke;
    if (options.grant_user_option[i]->count() == 0 && options.grant_group_option[i]->count() == 0) {
      return std::string(i == 0 ? "grant" : "revoke") + " expects --user NAME or --group NAME";
    }
    command.grantee = options.grant_user_option[i]->count() > 0 ? kvb40::Grantee::User : kvb40::Grantee::Group;
    // Only the name that goes with the grantee kind is filled in; the other stays empty.
    // RunSecurityCommand therefore has to choose by the same kind.
    if (!(error = text("--application", options.application, SecurityField::Application, false, command.application))) {
      if (command.grantee == kvb40::Grantee::User) {
        error = text("--user", options.grant_user, SecurityField::User, true, command.user);
      } else {
        error = text("--group", options.grant_group, SecurityField::Group, false, command.group);
      }
    }
    if (!error) error = text("--procedure", options.procedure, SecurityField::Procedure, true, command.procedure);
  } else if (options.read_rights->parsed()) {
    command.action = SecurityAction::ReadRights;
    if (!(error = text("--application", options.application, SecurityField::Application, false, command.application)))
      error = text("--procedure", options.procedure, SecurityField::Procedure, true, command.procedure);
    // The size is looked at only when the text itself passed, so a conversion error is not covered
    // up by this message. Both an empty value and one of two characters are refused.
    if (!error && !(error = text("--value", options.value, SecurityField::ReadRights, false, command.value)) &&
        command.value.size() != 1)
      error = "--value expects one character";
  } else if (options.control->parsed()) {
    command.action = SecurityAction::Control;
    if (!(error = text("--application", options.application, SecurityField::Application, false, command.application)))
      error = text("--procedure", options.procedure, SecurityField::Procedure, true, command.procedure);
    if (!error) error = text("--control", options.control_name, SecurityField::Control, true, command.control);
    if (!error) error = text("--group", options.group, SecurityField::Group, false, command.group);
    // Only an empty right is refused at this point. A single character is accepted as it stands,
    // and RunSecurityCommand pads it to two for its message.
    if (!error && !(error = text("--right", options.value, SecurityField::ControlRights, false, command.value)) &&
        command.value.empty())
      error = "--right expects one or two characters (two blanks: normal)";
  } else if (options.copy_to->parsed()) {
    command.action = SecurityAction::CopyTo;
    // The prefix "copy-to --db" in the error tells the user that the target is meant and not the
    // source.
    std::optional<kvb40::StoreLocator> target = kvb40::StoreLocator::Parse(options.target, wrong);
    if (!target) return "copy-to --db " + wrong;
    command.target = std::move(*target);
    // Appended, not assigned: when both stores carry a password, the source's warning is already
    // there and both lines must be shown.
    if (command.target.HoldsPassword()) command.warning += PasswordOnCommandLine("copy-to --db");
    command.replacing = options.replace ? kvb40::Replacing::Yes : kvb40::Replacing::No;
  } else {
    // Only list is left, as the parser lets no other form through. Without a parsed `security`
    // this branch would be taken too, so Named has to be asked first.
    command.action = SecurityAction::List;
  }
  // One check serves all the branches; a command that is only partly filled never leaves this
  // function.
  if (error) return *error;
  return command;
}

}  // namespace

// The text carries its own prefix and line end, so warnings can be joined and written out as they
// are.
std::string PasswordOnCommandLine(const std::string& option) {
  return "tavrix-suite: warning: " + option +
         " has a password on the command line, where every user of this machine can read it (an ODBC DSN, a "
         "profile file only you may read, or " +
         kvb40::kPasswordVariable + " keep it off; see the README)\n";
}

// Defined here so that the header needs only a forward declaration of CLI::App.
struct SecurityCommandLine::Private {
  SecurityOptions options;
};

// Private is allocated before AddSecurity runs because the options are bound to its fields. Its
// address stays the same for the life of this object, and `app` must not parse again after that.
SecurityCommandLine::SecurityCommandLine(CLI::App& app) : private_(std::make_unique<Private>()) {
  AddSecurity(app, private_->options);
}

// Defaulted here and not in the header, because unique_ptr can delete Private only where the type
// is complete.
SecurityCommandLine::~SecurityCommandLine() = default;

// False until the program's command line has been parsed, so it has to be asked after that.
bool SecurityCommandLine::Named() const { return private_->options.security->parsed(); }

// Reads the parsed options without changing them, so each call builds the same command afresh.
std::variant<SecurityCommand, std::string> SecurityCommandLine::Command() const {
  return SecurityCommandOf(private_->options);
}

}  // namespace suite
