/*
 * Tells a file store from a server store by the prefix of the locator's text, and leaves the
 * password attributes of a server's connection string out of the name it builds. Parse() cuts that
 * string into attributes, joins those that are not passwords into the name and sets a password
 * aside. The string itself is kept as written, so ConnectionString() can return it, adding the
 * environment's password when the string has no password key. Secrets() gathers the passwords of
 * both places, in the form WithoutSecrets() takes to mask them in a text.
 */
#include "siblings/kvb40/StoreLocator.h"

#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "runtime/text/Text.h"

namespace kvb40 {
namespace {

// One attribute of a connection string: where it stands in the text, its
// key as written and its value without braces.
struct Attribute {
  // Offsets into the parsed text, the end exclusive and without the ";": in "DSN=A;PWD=x" the
  // second attribute has begin 6 and end 11. Parse() cuts the name out of the same string with
  // them, so braces and spacing stay as written.
  std::size_t begin = 0, end = 0;
  std::string key, value;
};

bool Secret(std::string_view key) {
  const std::string upper = runtime::Upper(runtime::Trim(key));
  return upper == "PWD" || upper == "PASSWORD";
}

// The attributes of an ODBC connection string: KEY=VALUE pairs separated by
// ";", a value in braces holding anything ("}}" for a brace of its own).
std::optional<std::vector<Attribute>> Attributes(std::string_view text, std::string& error) {
  std::vector<Attribute> attributes;
  std::size_t at = 0;
  while (at < text.size()) {
    Attribute attribute;
    attribute.begin = at;
    const std::size_t equals = text.find('=', at);
    const std::size_t semicolon = text.find(';', at);
    // A ";" before the next "=" means this piece has no "=" of its own; taking that "=" anyway
    // would read "A;B=1" as one attribute with the key "A;B". Blank pieces, as between two ";",
    // are skipped.
    if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
      const std::string_view rest =
          text.substr(at, semicolon == std::string_view::npos ? text.size() - at : semicolon - at);
      if (!runtime::Trim(rest).empty()) {
        error = "the connection string's attribute \"" + std::string(runtime::Trim(rest)) +
                "\" has no value (it takes KEY=VALUE pairs separated by \";\")";
        return std::nullopt;
      }
      at = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
      continue;
    }
    attribute.key = std::string(runtime::Trim(text.substr(at, equals - at)));
    if (attribute.key.empty()) {
      error = "the connection string has a value without a key before \"=\"";
      return std::nullopt;
    }
    at = equals + 1;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && text[at] == '{') {
      ++at;
      for (;;) {
        if (at >= text.size()) {
          error = "the connection string's value of " + attribute.key + " opens a brace that is not closed";
          return std::nullopt;
        }
        // Inside braces ";" and "=" are plain text and only a single "}" ends the value:
        // "{a}}b;c}" gives "a}b;c".
        if (text[at] == '}') {
          if (at + 1 < text.size() && text[at + 1] == '}') {
            attribute.value += '}';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        attribute.value += text[at++];
      }
      const std::size_t next = text.find(';', at);
      if (!runtime::Trim(text.substr(at, next == std::string_view::npos ? text.size() - at : next - at)).empty()) {
        error = "the connection string's value of " + attribute.key + " goes on after its closing brace";
        return std::nullopt;
      }
      // Stays on the ";" so that the attribute's end excludes it; the step at the loop's end
      // passes it.
      at = next == std::string_view::npos ? text.size() : next;
    } else {
      const std::size_t next = text.find(';', at);
      attribute.value = std::string(text.substr(at, next == std::string_view::npos ? text.size() - at : next - at));
      at = next == std::string_view::npos ? text.size() : next;
    }
    attribute.end = at;
    attributes.push_back(std::move(attribute));
    if (at < text.size()) ++at;  // the ";"
  }
  return attributes;
}

// The reverse of what Attributes() undoes: "a}b" becomes "{a}}b}".
std::string Braced(const std::string& value) {
  std::string text = "{";
  for (const char c : value) {
    text += c;
    if (c == '}') text += '}';
  }
  return text + "}";
}

std::string EnvironmentPassword() {
#if defined(_WIN32)
  // The wide environment, so that a password's letters come as they are and
  // not through the code page.
  const wchar_t* value = _wgetenv(L"TAVRIX_SECURITY_DB_PASSWORD");
  if (value == nullptr || *value == L'\0') return {};
  // With -1 as the length the size counts the closing zero, so 1 means no letters and 0 a failed
  // conversion; both give an empty password. The string is made one shorter, and the second call's
  // zero falls on its own terminator.
  const int size = WideCharToMultiByte(CP_UTF8, 0, value, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
#else
  const char* value = std::getenv(kPasswordVariable);
  return value == nullptr ? std::string() : std::string(value);
#endif
}

}  // namespace

std::optional<StoreLocator> StoreLocator::Parse(std::string_view text, std::string& error) {
  if (text.empty()) {
    error = "expects the name of the security database";
    return std::nullopt;
  }
  StoreLocator locator;
  locator.text_ = std::string(text);
  // A text shorter than the prefix compares unequal and so names a file; lowering first lets
  // "ODBC:" name a server too.
  const std::string prefix =
      runtime::Lower(text.substr(0, std::char_traits<char>::length(kServerPrefix)), runtime::Letters::Ascii);
  if (prefix != kServerPrefix) {
    locator.kind_ = Kind::File;
    locator.name_ = locator.text_;
    return locator;
  }
  locator.kind_ = Kind::Server;
  locator.connection_ = std::string(text.substr(prefix.size()));
  const std::optional<std::vector<Attribute>> attributes = Attributes(locator.connection_, error);
  if (!attributes) return std::nullopt;
  if (attributes->empty()) {
    error = "\"odbc:\" expects an ODBC connection string after it, as odbc:DSN=TAVRIX";
    return std::nullopt;
  }
  std::string shown;
  for (const Attribute& attribute : *attributes) {
    if (Secret(attribute.key)) {
      if (!attribute.value.empty()) locator.password_ = attribute.value;
      continue;
    }
    if (!shown.empty()) shown += ';';
    shown += locator.connection_.substr(attribute.begin, attribute.end - attribute.begin);
  }
  locator.name_ = kServerPrefix + shown;
  return locator;
}

std::string StoreLocator::ConnectionString() const {
  std::string error;
  const auto attributes = Attributes(connection_, error);
  // The key alone counts, even without a value: "PWD=" keeps the environment's password from being
  // added.
  bool named = false;
  for (const Attribute& attribute : attributes.value_or(std::vector<Attribute>{}))
    named = named || Secret(attribute.key);
  const std::string password = named ? std::string() : EnvironmentPassword();
  if (password.empty()) return connection_;
  std::string text = connection_;
  if (!text.empty() && text.back() != ';') text += ';';
  // In braces, so that a ";" within the password does not end the value early.
  return text + "PWD=" + Braced(password);
}

std::vector<std::string> StoreLocator::Secrets() const {
  std::vector<std::string> secrets;
  if (!password_.empty()) secrets.push_back(password_);
  if (std::string environment = EnvironmentPassword(); !environment.empty()) secrets.push_back(std::move(environment));
  return secrets;
}

std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    if (secret.empty()) continue;
    // The search goes on behind the four stars just written; from the same place, a secret such as
    // "*" would be found in its own mask without end.
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 4)) {
      text.replace(at, secret.size(), "****");
    }
  }
  return text;
}

}  // namespace kvb40
