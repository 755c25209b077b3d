#include "apps/suite/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "apps/host/ProfileReader.h"
#include "apps/suite/Exit.h"
#include "apps/suite/Version.h"
#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"
#include "siblings/rq40/Rq40.h"

namespace suite {
namespace {

using Error = std::optional<std::string>;

enum class Arity { Flag, Value, Repeated };

// A mode setting chooses how the suite shows itself (the console, its JSON,
// the desktop, a picture); the command line's modes replace a profile's.
enum class Role { Plain, Mode };

struct Setting {
  const char* name;
  Arity arity;
  const char* value_name;
  const char* help;
  std::function<Error(Settings&, const std::string&)> apply;
  Role role = Role::Plain;
};

// Two modes that cannot go together: any two but the console and its JSON.
bool Contradict(std::string_view mode, std::string_view other) {
  const auto console = [](std::string_view name) { return name == "console" || name == "json"; };
  return mode != other && !(console(mode) && console(other));
}

// What the mode settings set, back to the defaults.
void ForgetMode(Settings& settings) {
  settings.display = DisplayMode::Default;
  settings.format = treeconsole::OutputFormat::Text;
  settings.screenshot.clear();
}

std::string VersionText() {
  std::string text = std::string("tavrix-suite ") + kProgramVersion;
  if (*kBuiltFromCommit != '\0') text += std::string(" (commit ") + kBuiltFromCommit + ")";
  return text;
}

// Room of a field of the shared data library, in characters.
template <class T>
constexpr std::size_t Room() {
  if constexpr (requires { T::kMaxLength; }) {
    return T::kMaxLength;
  } else {
    return T::kSize;
  }
}

// UTF-8 from outside to ISO 8859-1 inside: refused rather than changed.
Error ToLatin1(std::string_view utf8, std::size_t room, std::string& out) {
  runtime::Latin1Result latin1 = runtime::Utf8ToLatin1(utf8);
  if (latin1.replaced > 0) return "holds characters that ISO 8859-1 cannot hold, or is not well-formed UTF-8";
  if (latin1.text.size() > room) {
    return "holds " + std::to_string(latin1.text.size()) + " characters, at most " + std::to_string(room) + " fit";
  }
  out = std::move(latin1.text);
  return std::nullopt;
}

std::function<Error(Settings&, const std::string&)> TextInto(std::string Settings::*member, std::size_t room) {
  return
      [member, room](Settings& settings, const std::string& value) { return ToLatin1(value, room, settings.*member); };
}

std::optional<std::uint8_t> Byte(std::string_view text) {
  unsigned value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || status != std::errc() || end != text.data() + text.size() || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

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

const std::vector<Setting>& Table() {
  using KVB = rq40::KVBGroup;
  static const std::vector<Setting> table = {
      {"user", Arity::Value, "NAME", "the signed-in user (KVB:USUARIO)",
       TextInto(&Settings::user, Room<decltype(std::declval<KVB>().USUARIO.Get())>())},
      {"application", Arity::Value, "CODE", "the application (KVB:APLICACION)",
       TextInto(&Settings::application, Room<decltype(std::declval<KVB>().APLICACION.Get())>())},
      {"group", Arity::Value, "CODE", "the user's group (KVB:GRUPO)",
       TextInto(&Settings::group, Room<decltype(std::declval<KVB>().GRUPO.Get())>())},
      {"process", Arity::Value, "KEY", "the procedure in hand when the tree opens (KVB:PROCESO)",
       TextInto(&Settings::process, Room<decltype(std::declval<KVB>().PROCESO.Get())>())},
      {"hide-after-launch", Arity::Flag, "", "hide the tree after a start (KVB:OCULTAARBOL \"1\")",
       [](Settings& settings, const std::string&) -> Error {
         settings.hide_after_launch = hostkit::kHideAfterLaunch;
         return std::nullopt;
       }},
      {"boton", Arity::Value, "X", "one character (GLO:BOTON); \"S\" switches on two window settings",
       TextInto(&Settings::boton, Room<decltype(std::declval<rq40::GLOGroup>().BOTON.Get())>())},
      {"flags", Arity::Value, "A,M,B,V", "the four access flags KVB:A_ADI, A_MOD, A_BOR, A_VERONLY (default 1,1,1,1)",
       [](Settings& settings, const std::string& value) -> Error {
         const std::vector<std::string> parts = SplitCommas(value);
         if (parts.size() != 4) return "expects four numbers 0 to 255 separated by commas, as 1,1,1,1";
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
           if (!key.empty()) keys.insert(key);
         }
         settings.answers.allow = std::move(keys);
         return std::nullopt;
       }},
      {"deny", Arity::Repeated, "KEY", "O_VERIFI refuses this key (repeatable)",
       [](Settings& settings, const std::string& value) -> Error {
         std::string key;
         if (Error error = ToLatin1(runtime::Trim(value), std::string::npos, key)) return error;
         if (key.empty()) return "expects a key";
         settings.answers.deny.insert(key);
         return std::nullopt;
       }},
      {"read-rights", Arity::Value, "TEXT", "what LEERSPR answers (default \"0\")",
       [](Settings& settings, const std::string& value) -> Error {
         return ToLatin1(value, std::string::npos, settings.answers.read_rights);
       }},
      {"control", Arity::Repeated, "NAME=XY",
       "what LEERSCC answers for that control: the two characters after \"=\", blank-padded (repeatable)",
       [](Settings& settings, const std::string& value) -> Error {
         const std::size_t equals = value.find('=');
         if (equals == std::string::npos || equals == 0) return "expects NAME=XY, as ?Button1=d";
         std::string name, answer;
         if (Error error = ToLatin1(value.substr(0, equals), std::string::npos, name)) return error;
         if (Error error = ToLatin1(value.substr(equals + 1), 2, answer)) return "answer " + *error;
         answer.resize(2, ' ');
         settings.answers.controls[name] = answer;
         return std::nullopt;
       }},
      {"console", Arity::Flag, "", "show the suite in this text console",
       [](Settings& settings, const std::string&) -> Error {
         settings.display = DisplayMode::Console;
         return std::nullopt;
       },
       Role::Mode},
      {"gui", Arity::Flag, "",
       "show the suite on the desktop (the default where DISPLAY or WAYLAND_DISPLAY names a display that answers)",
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

const Setting* Find(const std::string& name) {
  for (const Setting& setting : Table()) {
    if (name == setting.name) return &setting;
  }
  return nullptr;
}

std::optional<bool> FlagValue(const std::optional<std::string>& value) {
  if (!value) return true;
  const std::string lower = runtime::Lower(*value, runtime::Letters::Ascii);
  if (lower == "1" || lower == "true" || lower == "yes" || lower == "on") return true;
  if (lower == "0" || lower == "false" || lower == "no" || lower == "off") return false;
  return std::nullopt;
}

Error ApplyProfile(const std::string& path, Settings& settings) {
  const hostkit::ProfileResult read = hostkit::ReadProfileFile(path);
  if (const auto* error = std::get_if<hostkit::ProfileError>(&read)) return error->Text();
  std::vector<const hostkit::ProfileEntry*> modes;  // the mode settings set so far
  for (const hostkit::ProfileEntry& entry : std::get<std::vector<hostkit::ProfileEntry>>(read)) {
    const auto at = [&](const std::string& reason) { return hostkit::ProfileError{path, entry.line, reason}.Text(); };
    const Setting* setting = Find(entry.key);
    if (entry.key == "profile") return at("a profile cannot name another profile");
    if (setting == nullptr) return at("unknown setting \"" + entry.key + "\"");
    std::optional<bool> on = true;
    if (setting->arity == Arity::Flag) {
      on = FlagValue(entry.value);
      if (!on) return at(entry.key + ": expects true or false, not \"" + *entry.value + "\"");
    } else if (!entry.value) {
      return at(entry.key + ": expects \"" + entry.key + " = " + setting->value_name + "\"");
    }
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
      if (*on) setting->apply(settings, "");
    } else if (Error error = setting->apply(settings, *entry.value)) {
      return at(entry.key + ": " + *error);
    }
  }
  return std::nullopt;
}

}  // namespace

std::variant<Settings, OptionsExit> ParseOptions(int argc, const char* const* argv) {
  CLI::App app(
      "tavrix-suite: the suite's main program with the administration tree of TAVRIX.\n"
      "Commands for the console are read from standard input, one a line.",
      "tavrix-suite");
  app.set_version_flag("--version", VersionText(), "print the program's name and version, and exit");
  app.footer(std::string("A mode given on the command line replaces the one a profile names.\n\n") + kExitCodesHelp);
  std::string profile;
  app.add_option("--profile", profile,
                 "read settings from FILE (at most 1 MiB): \"name = value\" lines, # comments on lines of their own")
      ->type_name("FILE");
  struct Given {
    const Setting* setting;
    CLI::Option* option;
    std::string value;
    std::vector<std::string> values;
  };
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
      case Arity::Repeated:
        entry->option = app.add_option(flag, entry->values, setting.help)
                            ->type_name(setting.value_name)
                            ->expected(1)
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        break;
    }
    given.push_back(std::move(entry));
  }

  const auto usage_error = [&](const std::string& what) {
    return OptionsExit{kExitUsage, "tavrix-suite: " + what + "\n\n" + app.help()};
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return OptionsExit{kExitNormal, app.help()};
  } catch (const CLI::CallForVersion& version) {
    return OptionsExit{kExitNormal, std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError& error) {
    return usage_error(error.what());
  }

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
    if (Error error = ApplyProfile(profile, settings)) return OptionsExit{kExitUsage, "tavrix-suite: " + *error + "\n"};
  }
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
        for (const std::string& value : entry->values) {
          if (Error error = entry->setting->apply(settings, value)) return usage_error(flag + ": " + *error);
        }
        break;
    }
  }
  return settings;
}

}  // namespace suite
