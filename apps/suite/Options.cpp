/*
 * Turns the command line and an optional profile file into Settings, a `security` command, or an
 * exit code with its text. One table holds the name, kind and apply function of the settings, and
 * both sources go through it, so a value is checked alike wherever it came from. ParseOptions
 * registers the table with CLI11, parses, refuses contradicting modes, applies the profile and
 * then the command line on top; that order is what lets the command line win. Answer settings are
 * noted by name on the way, so that a clash with a security database is found once both sources
 * are in.
 */
#include "apps/suite/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "apps/host/ProfileReader.h"
#include "apps/suite/Exit.h"
#include "apps/suite/OptionText.h"
#include "apps/suite/SecurityOptions.h"
#include "apps/suite/Version.h"
#include "display/console/Utf8.h"
#include "runtime/text/Text.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Interface.h"

namespace suite {
namespace {

using Error = std::optional<std::string>;

// On the command line the kind decides how often apply runs: once with an empty text for a Flag,
// once for a Value, once per occurrence for a Repeated setting, whose apply must therefore add to
// what is there instead of replacing it.
enum class Arity { Flag, Value, Repeated };

// A mode setting chooses how the suite shows itself (the console, its JSON,
// the desktop, a picture); the command line's modes replace a profile's. An
// answer setting says what the system services answer, which a security
// database says instead.
enum class Role { Plain, Mode, Answer };

// One row of the table. The name carries no dashes: the command line puts "--" in front, a profile
// uses it bare.
struct Setting {
  const char* name;
  Arity arity;
  // Empty for a Flag. It appears in --help and in the message for a profile line without its
  // value, as: user: expects "user = NAME".
  const char* value_name;
  const char* help;
  // Stores the value, or returns what is wrong with it without naming the setting, because the
  // callers put the name in front. For a Flag the callers ignore the result, so a Flag's apply
  // must not be able to fail.
  std::function<Error(Settings&, const std::string&)> apply;
  Role role = Role::Plain;
};

// Two modes that cannot go together: any two but the console and its JSON.
bool Contradict(std::string_view mode, std::string_view other) {
  // json goes with console in either order, while gui with json or with screenshot is a
  // contradiction. A mode does not contradict itself.
  const auto console = [](std::string_view name) { return name == "console" || name == "json"; };
  return mode != other && !(console(mode) && console(other));
}

// What the mode settings set, back to the defaults.
void ForgetMode(Settings& settings) {
  // Must reset each field that a Role::Mode setting writes. A new mode that writes another field
  // needs its reset here too, or the profile's value would survive a mode given on the command
  // line. The event format stays, since `events` is a Plain setting.
  settings.display = DisplayMode::Default;
  settings.format = treeconsole::OutputFormat::Text;
  settings.screenshot.clear();
}

// Where the desktop is the default: Linux asks its display servers, Windows
// always has its desktop.
#if defined(_WIN32)
constexpr const char* kGuiHelp =
    "show the suite on the Windows desktop: the frame window and a native window for every tree and procedure "
    "(the default where no console mode is named)";
#else
constexpr const char* kGuiHelp =
    "show the suite on the desktop (the default where DISPLAY or WAYLAND_DISPLAY names a display that answers)";
#endif

// The commit is added only where the build recorded one.
std::string VersionText() {
  std::string text = std::string("tavrix-suite ") + kProgramVersion;
  if (*kBuiltFromCommit != '\0') text += std::string(" (commit ") + kBuiltFromCommit + ")";
  return text;
}

// Makes the apply function of a plain text field. The member pointer and the room are captured by
// value, so the function can outlive this call. The room counts characters after conversion: an
// accented letter of two UTF-8 bytes takes one place. A refused text leaves the field as it was.
std::function<Error(Settings&, const std::string&)> TextInto(std::string Settings::*member, std::size_t room) {
  return
      [member, room](Settings& settings, const std::string& value) { return ToLatin1(value, room, settings.*member); };
}

// A whole decimal number from 0 to 255, or nothing. The end must be reached, so "12x" is refused,
// and so are "256", "-1" and an empty text. Blanks are refused as well, which is why the callers
// trim first.
std::optional<std::uint8_t> Byte(std::string_view text) {
  unsigned value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || status != std::errc() || end != text.data() + text.size() || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

// Keeps empty parts and always returns at least one: "1,,2" gives "1", "" and "2", and an empty
// text gives one empty part. The callers rely on this to count the parts or to skip the empty ones
// themselves.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// The order of the rows matters: it is the order in which command line settings are applied and in
// which contradicting modes are named.
const std::vector<Setting>& Table() {
  using KVB = rq40::KVBGroup;
  // Built once and never changed, so pointers to its rows stay valid while the program runs. The
  // room of each text comes from the type of the library's own field; declval stands only inside
  // decltype, so no group object is made.
  static const std::vector<Setting> table = {
      {"user", Arity::Value, "NAME", "the signed-in user (KVB:USUARIO)",
       TextInto(&Settings::user, Room<decltype(std::declval<KVB>().USUARIO.Get())>())},
      {"application", Arity::Value, "CODE", "the application (KVB:APLICACION)",
       TextInto(&Settings::application, Room<decltype(std::declval<KVB>().APLICACION.Get())>())},
      {"group", Arity::Value, "CODE", "the user's group (KVB:GRUPO)",
       TextInto(&Settings::group, Room<decltype(std::declval<KVB>().GRUPO.Get())>()), Role::Answer},
      {"process", Arity::Value, "KEY", "the procedure in hand when the tree opens (KVB:PROCESO)",
       TextInto(&Settings::process, Room<decltype(std::declval<KVB>().PROCESO.Get())>())},
      {"hide-after-launch", Arity::Flag, "", "hide the tree after a start (KVB:OCULTAARBOL \"1\")",
       [](Settings& settings, const std::string&) -> Error {
         settings.hide_after_launch = tavrix::kHideAfterLaunch;
         return std::nullopt;
       }},
      {"boton", Arity::Value, "X", "one character (GLO:BOTON); \"S\" switches on two window settings",
       TextInto(&Settings::boton, Room<decltype(std::declval<rq40::GLOGroup>().BOTON.Get())>())},
      {"flags", Arity::Value, "A,M,B,V", "the four access flags KVB:A_ADI, A_MOD, A_BOR, A_VERONLY (default 1,1,1,1)",
       [](Settings& settings, const std::string& value) -> Error {
         const std::vector<std::string> parts = SplitCommas(value);
         if (parts.size() != 4) return "expects four numbers 0 to 255 separated by commas, as 1,1,1,1";
         // Blanks around a number are allowed, as in "1, 0, 1, 1". When a later number is bad the
         // earlier ones are already stored, but ParseOptions then returns an exit and not these
         // settings.
         for (std::size_t i = 0; i < 4; ++i) {
           const auto byte = Byte(runtime::Trim(parts[i]));
           if (!byte) return "\"" + parts[i] + "\" is not a number from 0 to 255";
           settings.flags[i] = *byte;
         }
         return std::nullopt;
       }},
      {"request", Arity::Value, "N", "GLOBALREQUEST of the tree's thread, 0 to 255 (default 0)",
       [](Settings& settings, const std::string& value) -> Error {
         const auto byte = Byte(runtime::Trim(value));
         if (!byte) return "\"" + value + "\" is not a number from 0 to 255";
         settings.request = *byte;
         return std::nullopt;
       }},
      {"suite-version", Arity::Value, "TEXT",
       "the suite's configured version, shown in the title of the security question (KVB:CNFOPCION)",
       TextInto(&Settings::suite_version, Room<decltype(std::declval<KVB>().CNFOPCION.Get())>())},
      {"allow", Arity::Value, "KEY,KEY...", "O_VERIFI grants only these keys (default: every key)",
       [](Settings& settings, const std::string& value) -> Error {
         std::set<std::string> keys;
         for (const std::string& part : SplitCommas(value)) {
           std::string key;
           if (Error error = ToLatin1(runtime::Trim(part), std::string::npos, key))
             return "key \"" + part + "\" " + *error;
           // Empty parts are dropped, so "A,,B," grants A and B.
           if (!key.empty()) keys.insert(key);
         }
         // Replaces the whole set, so --allow on the command line overrides a profile's list,
         // while deny and control add to theirs.
         settings.answers.allow = std::move(keys);
         return std::nullopt;
       },
       Role::Answer},
      {"deny", Arity::Repeated, "KEY", "O_VERIFI refuses this key (repeatable)",
       [](Settings& settings, const std::string& value) -> Error {
         std::string key;
         if (Error error = ToLatin1(runtime::Trim(value), std::string::npos, key)) return error;
         if (key.empty()) return "expects a key";
         settings.answers.deny.insert(key);
         return std::nullopt;
       },
       Role::Answer},
      {"read-rights", Arity::Value, "TEXT", "what LEERSPR answers (default \"0\")",
       [](Settings& settings, const std::string& value) -> Error {
         return ToLatin1(value, std::string::npos, settings.answers.read_rights);
       },
       Role::Answer},
      {"control", Arity::Repeated, "NAME=XY",
       "what LEERSCC answers for that control: the two characters after \"=\", blank-padded (repeatable)",
       [](Settings& settings, const std::string& value) -> Error {
         // The first "=" divides name and answer, so a name cannot contain one but an answer can:
         // "?Button1==d" answers "=d".
         const std::size_t equals = value.find('=');
         if (equals == std::string::npos || equals == 0) return "expects NAME=XY, as ?Button1=d";
         std::string name, answer;
         if (Error error = ToLatin1(value.substr(0, equals), std::string::npos, name)) return error;
         if (Error error = ToLatin1(value.substr(equals + 1), 2, answer)) return "answer " + *error;
         // A short answer is filled with blanks to two characters: "d" becomes "d" and a blank,
         // and "?Button1=" answers two blanks. A longer one was refused above, so nothing is cut
         // off here.
         answer.resize(2, ' ');
         // The same control given again replaces its earlier answer, so the command line can
         // correct a single control of the profile.
         settings.answers.controls[name] = answer;
         return std::nullopt;
       },
       Role::Answer},
      {"security-db", Arity::Value, "FILE|odbc:CONNECTION",
       "answer O_VERIFI, LEERSPR and LEERSCC from this security database, a file or a database server (made by "
       "the security subcommand), and take KVB:GRUPO from the user's record there",
       [](Settings& settings, const std::string& value) -> Error {
         std::string error;
         // An empty result means that the text was refused, with the reason in `error`. The
         // setting is Plain and not Answer, or it would count as a clash with itself in the check
         // at the end of ParseOptions.
         settings.security_db = kvb40::StoreLocator::Parse(value, error);
         if (!settings.security_db) return error;
         return std::nullopt;
       }},
      {"search-accents", Arity::Value, "keep|ignore",
       "ignore: the tree's search takes accented letters for their base letters, as \"companias\" for "
       "\"Compa\u00F1ias\" (GLO:ACENTOS 1); default keep",
       [](Settings& settings, const std::string& value) -> Error {
         // Case and surrounding blanks do not matter: " Ignore " stores 1.
         const std::string lower = runtime::Lower(runtime::Trim(value), runtime::Letters::Ascii);
         if (lower != "keep" && lower != "ignore") return "expects keep or ignore, not \"" + value + "\"";
         settings.search_accents = lower == "ignore" ? 1 : 0;
         return std::nullopt;
       }},
      {"console", Arity::Flag, "", "show the suite in this text console",
       [](Settings& settings, const std::string&) -> Error {
         // Sets the display only, as json sets the format only; neither undoes the other, so the
         // two can be combined in either order.
         settings.display = DisplayMode::Console;
         return std::nullopt;
       },
       Role::Mode},
      {"gui", Arity::Flag, "", kGuiHelp,
       [](Settings& settings, const std::string&) -> Error {
         settings.display = DisplayMode::Gui;
         return std::nullopt;
       },
       Role::Mode},
      {"screenshot", Arity::Value, "FILE",
       "run the console's commands from standard input off screen, then save the tree window as a PNG picture",
       [](Settings& settings, const std::string& value) -> Error {
         if (value.empty()) return "expects the name of the PNG file to write";
         settings.display = DisplayMode::Screenshot;
         settings.screenshot = value;  // a file name stays in the system's own encoding
         return std::nullopt;
       },
       Role::Mode},
      {"json", Arity::Flag, "", "print every console state as one line of JSON",
       [](Settings& settings, const std::string&) -> Error {
         settings.format = treeconsole::OutputFormat::Json;
         return std::nullopt;
       },
       Role::Mode},
      {"events", Arity::Flag, "", "in the text mode, print the events as their JSON lines instead of words",
       [](Settings& settings, const std::string&) -> Error {
         // Not a mode, so a profile's `events` still holds when the command line chooses another
         // mode.
         settings.events = treeconsole::EventFormat::Json;
         return std::nullopt;
       }},
      {"no-open", Arity::Flag, "", "do not open a tree window at start",
       [](Settings& settings, const std::string&) -> Error {
         settings.open = treeconsole::OpenAtStart::No;
         return std::nullopt;
       }},
  };
  return table;
}

// Exact match, case included; null when no setting has that name.
const Setting* Find(const std::string& name) {
  for (const Setting& setting : Table()) {
    if (name == setting.name) return &setting;
  }
  return nullptr;
}

std::optional<bool> FlagValue(const std::optional<std::string>& value) {
  // A bare name in a profile, such as a line with only `json`, switches the flag on. Nothing is
  // returned for a word that is neither yes nor no, so that the caller can report it.
  if (!value) return true;
  const std::string lower = runtime::Lower(*value, runtime::Letters::Ascii);
  if (lower == "1" || lower == "true" || lower == "yes" || lower == "on") return true;
  if (lower == "0" || lower == "false" || lower == "no" || lower == "off") return false;
  return std::nullopt;
}

// Applies the entries one by one and stops at the first error, whose text names the file and the
// line. Settings may then be partly filled, so the caller must drop them.
Error ApplyProfile(const std::string& path, Settings& settings) {
  const hostkit::ProfileResult read = hostkit::ReadProfileFile(path);
  if (const auto* error = std::get_if<hostkit::ProfileError>(&read)) return error->Text();
  // Points into `read`, which has to stay alive and unchanged during the loop.
  std::vector<const hostkit::ProfileEntry*> modes;  // the mode settings set so far
  for (const hostkit::ProfileEntry& entry : std::get<std::vector<hostkit::ProfileEntry>>(read)) {
    const auto at = [&](const std::string& reason) { return hostkit::ProfileError{path, entry.line, reason}.Text(); };
    const Setting* setting = Find(entry.key);
    // `profile` is an option of its own and not in the table; without this check it would be
    // reported as an unknown setting.
    if (entry.key == "profile") return at("a profile cannot name another profile");
    if (setting == nullptr) return at("unknown setting \"" + entry.key + "\"");
    std::optional<bool> on = true;
    if (setting->arity == Arity::Flag) {
      on = FlagValue(entry.value);
      // The value can be read here: FlagValue fails only when there is one.
      if (!on) return at(entry.key + ": expects true or false, not \"" + *entry.value + "\"");
    } else if (!entry.value) {
      return at(entry.key + ": expects \"" + entry.key + " = " + setting->value_name + "\"");
    }
    // Only a mode that is switched on counts, so `gui = false` beside `console` is no
    // contradiction.
    if (setting->role == Role::Mode && *on) {
      for (const hostkit::ProfileEntry* earlier : modes) {
        if (Contradict(entry.key, earlier->key)) {
          return at(entry.key + " contradicts " + earlier->key + " on line " + std::to_string(earlier->line) +
                    ": choose one");
        }
      }
      modes.push_back(&entry);
    }
    if (setting->arity == Arity::Flag) {
      // A flag that is off leaves the settings as they are: apply can only switch on.
      if (*on) setting->apply(settings, "");
    } else if (Error error = setting->apply(settings, *entry.value)) {
      return at(entry.key + ": " + *error);
    }
    // Kept by name for the clash with a security database, which can be checked only once the
    // command line is applied too.
    if (setting->role == Role::Answer) settings.answer_settings.push_back(entry.key);
  }
  return std::nullopt;
}

// "a, b or c".
std::string Alternatives(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The first name gets no separator even when it is also the last: one name comes back bare,
    // two give "a or b".
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  }
  return text;
}

// What a parse error means for the person who typed the line: the option
// given more than once, the first word that the command named last did not
// understand, the command missing, a required option missing, each said in
// the words of that command;
// CLI11's own words for any other.
std::string ParseErrorText(const CLI::App& app, const CLI::ParseError& error) {
  // "security user: ", the words of a command before what it says.
  const auto where = [&app](const CLI::App* command) {
    // Climbs from the command to the program and puts each name in front, so `user` under
    // `security` gives "security user: ". The program itself adds nothing, which leaves its own
    // messages without a prefix.
    std::string path;
    for (; command != &app; command = command->get_parent()) {
      path = command->get_name() + (path.empty() ? "" : " " + path);
    }
    return path.empty() ? path : path + ": ";
  };
  // Follows the subcommands that were given down to the innermost one; it stays at the program
  // when none was.
  const CLI::App* named = &app;
  while (!named->get_subcommands().empty()) named = named->get_subcommands().front();
  // Repetition is looked for first, from the innermost command outwards. Repeatable settings are
  // registered with TakeAll and so pass this test.
  for (const CLI::App* command = named; command != nullptr; command = command->get_parent()) {
    for (const CLI::Option* option : command->get_options()) {
      if (option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw && option->count() > 1) {
        return where(command) + option->get_name() + " is given " + std::to_string(option->count()) +
               " times; give it once";
      }
    }
  }
  if (named == &app) return error.what();
  std::vector<std::string> commands;
  // With a filter CLI11 returns the subcommands that are defined; without one, those that were
  // given. The list offered to the user has to be the defined ones.
  for (const CLI::App* command : named->get_subcommands([](const CLI::App*) { return true; })) {
    commands.push_back(command->get_name());
  }
  const std::string takes = commands.empty() ? "" : ": it takes " + Alternatives(commands);
  // An unknown word comes before a missing command or option, because a mistyped subcommand would
  // otherwise be reported only as missing. The word is escaped, as it is printed back as typed.
  if (const std::vector<std::string> words = named->remaining(true); !words.empty()) {
    return where(named) + "\"" + console::Escaped(words.front()) + "\" is not understood" + takes;
  }
  if (!commands.empty() && named->get_subcommands().empty()) return where(named) + "a command is missing" + takes;
  // An option a command requires, said with that command: `security
  // copy-to` and `security` each have a --db of their own.
  for (const CLI::App* command = named; command != nullptr; command = command->get_parent()) {
    for (const CLI::Option* option : command->get_options()) {
      if (option->get_required() && option->count() == 0) return where(command) + option->get_name() + " is required";
    }
  }
  return error.what();
}

}  // namespace

// Prints nothing itself: code and text go back to the caller. CLI11 writes the values into
// variables of this function, so they must exist before the parse and stay in place until it is
// over.
std::variant<Settings, OptionsExit, SecurityCommand> ParseOptions(int argc, const char* const* argv) {
  CLI::App app(
      "tavrix-suite: the suite's main program with the administration tree of TAVRIX.\n"
      "Commands for the console are read from standard input, one a line.",
      "tavrix-suite");
  app.set_version_flag("--version", VersionText(), "print the program's name and version, and exit");
  app.footer(std::string("A mode given on the command line replaces the one a profile names.\n\n") + kExitCodesHelp);
  std::string profile;
  CLI::Option* profile_option =
      app.add_option(
             "--profile", profile,
             "read settings from FILE (at most 1 MiB): \"name = value\" lines, # comments on lines of their own")
          ->type_name("FILE");
  struct Given {
    const Setting* setting;
    CLI::Option* option;
    std::string value;
    std::vector<std::string> values;
  };
  // Each entry is allocated on its own because CLI11 holds references to its `value` and `values`;
  // entries stored directly in the vector would move when it grows and leave those references
  // dangling.
  std::vector<std::unique_ptr<Given>> given;
  for (const Setting& setting : Table()) {
    auto entry = std::make_unique<Given>();
    entry->setting = &setting;
    const std::string flag = std::string("--") + setting.name;
    switch (setting.arity) {
      case Arity::Flag: entry->option = app.add_flag(flag, setting.help); break;
      case Arity::Value:
        entry->option = app.add_option(flag, entry->value, setting.help)->type_name(setting.value_name);
        break;
      // One value for each occurrence, all of them kept. Without expected(1) a vector option would
      // go on taking the words that follow it.
      case Arity::Repeated:
        entry->option = app.add_option(flag, entry->values, setting.help)
                            ->type_name(setting.value_name)
                            ->expected(1)
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        break;
    }
    given.push_back(std::move(entry));
  }
  // Has to stand before the parse, so that the subcommand is known when the words are read.
  SecurityCommandLine security(app);

  // The help of the subcommand that was named last.
  const auto help_of = [&app] {
    CLI::App* shown = &app;
    while (!shown->get_subcommands().empty()) shown = shown->get_subcommands().front();
    return shown->help();
  };
  // The message comes first, then the help of the command that was being used, so a mistake under
  // `security` shows that command's options.
  const auto usage_error = [&](const std::string& what) {
    return OptionsExit{kExitUsage, "tavrix-suite: " + what + "\n\n" + help_of()};
  };
  // In CLI11 the help and version requests derive from ParseError, so their handlers must come
  // first; otherwise --help and --version would end as usage errors with code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return OptionsExit{kExitNormal, help_of()};
  } catch (const CLI::CallForVersion& version) {
    return OptionsExit{kExitNormal, std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError& error) {
    return usage_error(ParseErrorText(app, error));
  }

  if (security.Named()) {
    // The suite's options are registered on the same parser, so CLI11 accepts them before
    // `security`; they are refused here instead of being silently dropped.
    const bool suite_options =
        profile_option->count() > 0 ||
        std::any_of(given.begin(), given.end(), [](const auto& entry) { return entry->option->count() > 0; });
    if (suite_options) return usage_error("security takes none of the suite's own options");
    auto command = security.Command();
    if (const auto* error = std::get_if<std::string>(&command)) return usage_error("security: " + *error);
    return std::get<SecurityCommand>(std::move(command));
  }

  // Checked before the profile is read: two contradicting modes on the command line are an error
  // whatever the profile says. They are named in table order, so "--json --gui" is reported as
  // --gui and --json.
  std::vector<const Setting*> modes;  // the mode settings on the command line
  for (const auto& entry : given) {
    if (entry->setting->role != Role::Mode || entry->option->count() == 0) continue;
    for (const Setting* earlier : modes) {
      if (Contradict(entry->setting->name, earlier->name)) {
        return usage_error(std::string("--") + earlier->name + " and --" + entry->setting->name +
                           " contradict each other: choose one");
      }
    }
    modes.push_back(entry->setting);
  }

  Settings settings;
  if (!profile.empty()) {
    // Without the help text, unlike usage_error: the mistake is in the file and not in the words
    // typed.
    if (Error error = ApplyProfile(profile, settings)) return OptionsExit{kExitUsage, "tavrix-suite: " + *error + "\n"};
  }
  // Must come after the profile and before the command line. With `json` in the profile and
  // --console typed, the format goes back to text; a moment later it would erase the mode just
  // typed.
  if (!modes.empty()) ForgetMode(settings);
  for (const auto& entry : given) {
    if (entry->option->count() == 0) continue;
    const std::string flag = std::string("--") + entry->setting->name;
    switch (entry->setting->arity) {
      case Arity::Flag: entry->setting->apply(settings, ""); break;
      case Arity::Value:
        if (Error error = entry->setting->apply(settings, entry->value)) return usage_error(flag + ": " + *error);
        break;
      case Arity::Repeated:
        // In the order typed, after the profile's entries, so the last --control for a name wins.
        for (const std::string& value : entry->values) {
          if (Error error = entry->setting->apply(settings, value)) return usage_error(flag + ": " + *error);
        }
        break;
    }
    if (entry->setting->role == Role::Answer) settings.answer_settings.push_back(entry->setting->name);
    // Looked at only in the turn of --security-db itself, when the locator is the one just typed;
    // a password that came from the profile gives no warning.
    if (settings.security_db && settings.security_db->HoldsPassword() && flag == "--security-db") {
      settings.warning = PasswordOnCommandLine(flag);
    }
  }
  // With a database the group and every answer come from it; given as well,
  // one of them would be silently ignored.
  if (settings.security_db && !settings.answer_settings.empty()) {
    // Names the first answer setting noted, those of the profile before those of the command line.
    // Running after both catches a database in one and an answer in the other.
    return usage_error("--security-db and --" + settings.answer_settings.front() +
                       " cannot go together: with a security database the group and every answer come from it");
  }
  return settings;
}

}  // namespace suite
