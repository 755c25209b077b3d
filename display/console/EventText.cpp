/*
 * Writes one trace event, already in JSON, as a readable line. EventLine takes the event's first
 * key as its kind, Words picks the sentence for that kind, and the small helpers supply its parts.
 * Fields that a sentence does not account for are appended by Rest, so new ones still show up.
 * Escaping is done once, on the finished line, so the helpers return unescaped text.
 */
#include "display/console/EventText.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "display/console/Utf8.h"

namespace console {
namespace {

constexpr std::int64_t kHostThread = 1;

// For names and titles inside a sentence: strings appear without quotes, while Value puts quotes
// around them.
std::string Text(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// An argument or a result as the line shows it.
std::string Value(const Json& value) {
  if (value.is_string()) return "\"" + value.get<std::string>() + "\"";
  if (value.is_array()) {
    // A queue is passed as the list of its records.
    if (std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_object(); })) {
      return std::to_string(value.size()) + (value.size() == 1 ? " record" : " records");
    }
    std::string out = "[";
    for (const Json& item : value) out += (out.size() > 1 ? ", " : "") + Value(item);
    return out + "]";
  }
  if (value.is_object()) {
    std::string out = "{";
    for (const auto& [key, item] : value.items()) out += (out.size() > 1 ? ", " : "") + key + ": " + Value(item);
    return out + "}";
  }
  return OneLine(value);
}

std::string EventNumber(const Json& value) {
  if (!value.is_number_integer()) return Value(value);
  const std::int64_t number = value.get<std::int64_t>();
  // From 0x100 to 0xFFFF the number is shown in hexadecimal, otherwise in decimal: 273 becomes
  // 0x111, 255 stays 255 and 65536 stays 65536.
  if (number < 0x100 || number > 0xFFFF) return std::to_string(number);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(number));
  return hex;
}

std::string By(const Json& event) {
  const Json& from = Member(event, "from");
  // The host's own thread goes unnamed. For others the result ends in a blank, so that the verb
  // can follow directly: "thread 3 posted ...".
  if (!from.is_number_integer() || from.get<std::int64_t>() == kHostThread) return "";
  return "thread " + from.dump() + " ";
}

std::string Dropped(const Json& event) {
  return Member(event, "dropped") == true ? " (dropped: thread " + Text(Member(event, "to")) + " had ended)" : "";
}

// The fields that the line does not say in words, in parentheses.
std::string Rest(const Json& event, std::initializer_list<std::string_view> said) {
  std::string rest;
  for (const auto& [key, value] : event.items()) {
    bool known = false;
    for (const std::string_view name : said) known = known || name == key;
    if (known) continue;
    rest += (rest.empty() ? " (" : ", ") + key + " " + Value(value);
  }
  return rest.empty() ? rest : rest + ")";
}

std::string MessageText(const Json& message) {
  std::string text = Text(Member(message, "text"));
  std::string joined;
  // Puts a text of several lines on one: "A\r\nB" becomes "A / B". `start` is 0 only in the first
  // round, so the separator comes before every later line, empty ones included.
  for (std::size_t start = 0;;) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    joined += (start == 0 ? "" : " / ") + line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string buttons;
  for (const Json& button : Member(message, "buttons")) buttons += (buttons.empty() ? "" : "/") + Text(button);
  return "message box \"" + Text(Member(message, "title")) + "\": " + joined + " (" + buttons + ")";
}

std::string Words(const Json& event, const std::string& kind) {
  if (kind == "start") {
    if (Member(event, "failed") == true) {
      // `thread` and `parameter` are in the list although this sentence does not print them, so a
      // failed start does not mention them.
      return By(event) + "could not start " + Text(Member(event, "start")) +
             Rest(event, {"start", "thread", "stack", "parameter", "from", "failed"});
    }
    const Json& parameter = Member(event, "parameter");
    return By(event) + "started " + Text(Member(event, "start")) + " on thread " + Text(Member(event, "thread")) +
           (parameter.is_null() ? "" : " with " + Value(parameter)) +
           Rest(event, {"start", "thread", "stack", "parameter", "from", "failed"});
  }
  if (kind == "post") {
    const Json& control = Member(event, "control");
    return By(event) + "posted " + EventNumber(Member(event, "post")) + " to thread " + Text(Member(event, "to")) +
           (control.is_number() && control != 0 ? ", control " + control.dump() : "") + Dropped(event) +
           Rest(event, {"post", "control", "to", "from", "dropped"});
  }
  if (kind == "notify") {
    return By(event) + "notified thread " + Text(Member(event, "to")) + ": " + Text(Member(event, "notify")) +
           ", parameter " + Text(Member(event, "parameter")) + Dropped(event) +
           Rest(event, {"notify", "parameter", "to", "from", "dropped"});
  }
  if (kind == "call") {
    std::string arguments;
    for (const Json& argument : Member(event, "args")) arguments += (arguments.empty() ? "" : ", ") + Value(argument);
    const Json& result = Member(event, "result");
    // By is not used for this kind and `from` is not in the list, so a calling thread, if given,
    // appears among the fields in parentheses.
    return "called " + Text(Member(event, "call")) + "(" + arguments + ")" +
           (result.is_null() ? "" : " = " + Value(result)) + Rest(event, {"call", "args", "result"});
  }
  if (kind == "message") return MessageText(Member(event, "message")) + Rest(event, {"message"});
  if (kind == "returned") {
    return Text(Member(event, "returned")) + " on thread " + Text(Member(event, "thread")) + " returned" +
           Rest(event, {"returned", "thread"});
  }
  // A kind without a sentence of its own is shown as its JSON.
  return OneLine(event);
}

}  // namespace

std::string EventLine(const Json& event) {
  // The check for an empty object must come first, because begin() would have no key to read.
  if (!event.is_object() || event.empty()) return Escaped(OneLine(event));
  return Escaped(Words(event, event.begin().key()));
}

}  // namespace console
