#pragma once
// A plain model of what a user may see and use in the tree, for the access
// property test: the catalogue's entries with their keys, the system
// services' rule for granting a key, and random allow and deny sets and
// control rights to feed both the services and the model.

#include <cctype>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/Text.h"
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

// Keys compare without trailing blanks and in upper case.
inline std::string ModelKey(std::string_view text) { return runtime::Upper(runtime::Clip(text)); }

// Whether the services grant `key` under `answers`.
inline bool ModelGrants(const kvb40::Answers& answers, std::string_view key) {
  const std::string wanted = ModelKey(key);
  bool allowed = !answers.allow.has_value();
  if (answers.allow) {
    for (const std::string& listed : *answers.allow) allowed |= ModelKey(listed) == wanted;
  }
  for (const std::string& listed : answers.deny) {
    if (ModelKey(listed) == wanted) return false;
  }
  return allowed;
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
      case 2:
        key += "  ";
        break;
      default:
        break;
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
  static const char* const kRights[] = {"  ", "1 ", "1D", "1d", "1X", "2X", "2 ", "0 ", "D1"};
  for (const char* control : {"?Button1", "?loc:find", "?Button7", "?Button8", "?Button4"}) {
    if (chance(0.6)) answers.controls[spelled(control)] = kRights[random() % std::size(kRights)];
  }
  return answers;
}

}  // namespace stress
