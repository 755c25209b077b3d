#pragma once
// A plain model of what a user may see and use in the tree, for the access
// property test: the catalogue's entries with their keys, the rule by which
// the system services grant a key, the rule by which control rights hide or
// disable a control of the tree, and random allow and deny sets and control
// rights to feed both the services and the model. The rules are written from
// what the services' answers are promised to mean (the suite's --allow,
// --deny, --read-rights and --control), with a key comparison of the model's
// own, so that a fault in the services or the module shows as a difference.

#include <cctype>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "siblings/kvb40/Kvb40.h"

namespace stress {

struct ModelEntry {
  const char* key;      // as stored in the menu queue: upper case
  const char* caption;  // ISO 8859-1
};

inline constexpr const char* kSeparatorKey = "___________________________________";
inline constexpr const char* kTreeKey = "TavRIX:TreeApp";
inline constexpr const char* kSecurityKey = "KVB045";
// The one procedure started by a button rather than an entry.
inline constexpr const char* kButtonProcedure = "Berko:BrwBAT";

// The catalogue in its order. The separator is never checked.
inline const std::vector<ModelEntry>& ModelCatalogue() {
  static const std::vector<ModelEntry> entries = {
      {"ADMNOMINA", "Administracion"},
      {"GOSTU:TREEAPP", "Politicas"},
      {"WUPA:BRWFMT", "Formatos Generales"},
      {"WUPA:WINCREAFMT", "Creacion de Formatos Patron"},
      {"DRENO:BRWRMU", "Referencias de Multiples Relaciones"},
      {"ZEPT9:BRWTRC", "Estructura Administrativa"},
      {"ZEPT9:BRWEPR", "Compa\xF1ias para Estructuras Administrativas"},
      {"ZEPT9:BRWDTR", "Tablas de Estructura Administrativa"},
      {"BERKO:BRWVSV", "Variables Generales de Usuario"},
      {"BERKO:BRWARH", "Instalaci\xF3n de Archivos"},
      {kSeparatorKey, kSeparatorKey},
      {"ADM070", "Companias de Acceso"},
      {"ADM010", "Administracion de Seguridad"},
      {"AYUDASDELSISTEMA", "Ayuda"},
      {"NUX:BRWTHY", "Registro"},
      {"NUX:TREEAYUDA", "Buscar Ayuda sobre..."},
      {"NUX:GENAYUDA", "Generar Ayuda sobre..."},
  };
  return entries;
}

// Keys and control names compare without their trailing blanks and in upper
// case, the letters of ISO 8859-1 included ("\xF1" is "\xD1").
inline std::string ModelKey(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string key(text);
  for (char& c : key) {
    const auto byte = static_cast<unsigned char>(c);
    const bool small = (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7);
    if (small) c = static_cast<char>(byte - 0x20);
  }
  return key;
}

// Whether the services grant `key` under `answers`: with an allow list, only
// the keys on it (none when it is empty); without one, every key; and never a
// denied key, whatever the allow list says.
inline bool ModelGrants(const kvb40::Answers& answers, std::string_view key) {
  const std::string wanted = ModelKey(key);
  const auto listed = [&wanted](const std::set<std::string>& keys) {
    for (const std::string& listed_key : keys) {
      if (ModelKey(listed_key) == wanted) return true;
    }
    return false;
  };
  if (listed(answers.deny)) return false;
  return !answers.allow.has_value() || listed(*answers.allow);
}

// The tree's controls under control rights: their names as the services
// know them, letter case as written, and their numbers in the window.
struct ModelRightsControl {
  const char* name;
  int number;
};
inline constexpr ModelRightsControl kModelRightsControls[] = {
    {"?Button1", 1}, {"?loc:find", 6}, {"?Button7", 8}, {"?Button8", 9}, {"?Button4", 10},
};

enum class ModelRight { Untouched, Hidden, Disabled };

// What the tree's initialisation makes of a control under rights, in a
// window opened with `request`. Rights are read only when the services'
// answer about reading them starts with "1". Then the control's two
// characters (two blanks when the services hold none for it; a longer
// answer is cut, a shorter one padded with blanks): a first "1" takes the
// control away, disabled when the second is "d" or "D", hidden otherwise;
// a first "2" disables it, only in a window opened with request 2 and only
// when the second is not blank.
inline ModelRight ModelControlRight(const kvb40::Answers& answers, std::string_view control, int request) {
  if (answers.read_rights.empty() || answers.read_rights[0] != '1') return ModelRight::Untouched;
  std::string rights = "  ";
  for (const auto& [name, value] : answers.controls) {
    if (ModelKey(name) == ModelKey(control)) {
      rights = (value + "  ").substr(0, 2);
      break;
    }
  }
  const char no_use = rights[0];
  const char view = rights[1];
  if (no_use == '1') return view == 'D' || view == 'd' ? ModelRight::Disabled : ModelRight::Hidden;
  if (no_use == '2' && request == 2 && view != ' ') return ModelRight::Disabled;
  return ModelRight::Untouched;
}

// The keys of the entries the tree must show, in order: the granted ones
// and the separator.
inline std::vector<std::string> ModelShownKeys(const kvb40::Answers& answers) {
  std::vector<std::string> keys;
  for (const ModelEntry& entry : ModelCatalogue()) {
    if (std::string_view(entry.key) == kSeparatorKey || ModelGrants(answers, entry.key)) keys.push_back(entry.key);
  }
  return keys;
}

// Random answers. `security` decides KVB045 for the whole batch of trees,
// since the tree asks for it only when the hot key is pressed, under the
// answers current then.
inline kvb40::Answers RandomAnswers(std::mt19937& random, bool security) {
  const auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };
  // The same key as the services might be given it: any letter case,
  // trailing blanks or not.
  const auto spelled = [&](std::string key) {
    switch (random() % 4) {
      case 0:
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        break;
      case 1:
        for (char& c : key) {
          if (chance(0.5)) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        break;
      case 2: key += "  "; break;
      default: break;
    }
    return key;
  };

  kvb40::Answers answers;
  std::vector<std::string> keys;
  for (const ModelEntry& entry : ModelCatalogue()) {
    if (std::string_view(entry.key) != kSeparatorKey) keys.push_back(entry.key);
  }
  if (chance(0.7)) {
    std::set<std::string> allow;
    const double density = std::uniform_real_distribution<double>(0.1, 0.9)(random);
    for (const std::string& key : keys) {
      if (chance(density)) allow.insert(spelled(key));
    }
    // A user without the tree itself never sees a window; now and then.
    if (chance(0.97)) allow.insert(spelled(kTreeKey));
    if (security) allow.insert(spelled(kSecurityKey));
    answers.allow = std::move(allow);
  } else if (!security) {
    answers.deny.insert(spelled(kSecurityKey));
  }
  const double deny_density = std::uniform_real_distribution<double>(0.0, 0.4)(random);
  for (const std::string& key : keys) {
    if (chance(deny_density)) answers.deny.insert(spelled(key));
  }
  if (chance(0.02)) answers.deny.insert(spelled(kTreeKey));

  // Control rights: read or not, and for each control under rights one of
  // the answers that hide it, disable it, disable it only for a change, or
  // leave it.
  answers.read_rights = chance(0.7) ? "1" : "0";
  static const char* const kRights[] = {"  ", "1 ", "1D", "1d", "1X", "2X", "2x", "2 ", "0 ", "D1", "1", "2"};
  for (const ModelRightsControl& control : kModelRightsControls) {
    if (chance(0.6)) answers.controls[spelled(control.name)] = kRights[random() % std::size(kRights)];
  }
  return answers;
}

}  // namespace stress
