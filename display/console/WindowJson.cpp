/*
 * Turns snapshots of windows, controls and message boxes into JSON objects, converting their texts
 * to UTF-8 on the way. WindowToJson describes a window by itself, while the two Entry functions
 * write members of a mixed list, told apart by "kind". Both window forms build their controls with
 * ControlToJson, and both message forms take the box's content from MessageToJson, so a key added
 * there shows up in both.
 */
#include "display/console/WindowJson.h"

#include <cstdio>
#include <string_view>

#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"

namespace console {
namespace {

std::string Utf8(std::string_view latin1) { return runtime::Latin1ToUtf8(latin1); }

}  // namespace

std::string KindName(const runtime::ControlSnapshot& control) {
  switch (control.kind) {
    case runtime::ControlKind::Button: return "button";
    case runtime::ControlKind::Entry: return "entry";
    case runtime::ControlKind::Check: return "check";
    // The null test comes first because a list may have no format; it then counts as a plain list.
    case runtime::ControlKind::List: return control.format && control.format->HasTree() ? "treelist" : "list";
    case runtime::ControlKind::DropList: return "droplist";
    case runtime::ControlKind::Sheet: return "sheet";
    case runtime::ControlKind::Tab: return "tab";
    case runtime::ControlKind::Prompt: return "prompt";
    case runtime::ControlKind::Group: return "group";
  }
  return "unknown";
}

std::string AttributeKey(int number) {
  char key[16];
  // The cast gives %X the unsigned it requires: 31749 becomes 0x7C05, and a negative number its
  // two's-complement digits, at most eight, which fit the buffer.
  std::snprintf(key, sizeof key, "0x%X", static_cast<unsigned>(number));
  return key;
}

Json AttributesToJson(const std::map<int, std::int64_t>& attributes) {
  Json object = Json::object();
  for (const auto& [number, value] : attributes) object[AttributeKey(number)] = value;
  return object;
}

Json ControlToJson(const runtime::ControlSnapshot& control) {
  Json json = Json::object();
  json["number"] = control.number;
  json["name"] = Utf8(control.name);
  json["kind"] = KindName(control);
  json["text"] = Utf8(control.text);
  json["value"] = Utf8(control.value);
  json["hidden"] = control.hidden;
  json["disabled"] = control.disabled;
  json["x"] = control.x;
  json["y"] = control.y;
  json["width"] = control.width;
  json["height"] = control.height;
  json["attributes"] = AttributesToJson(control.attributes);
  return json;
}

Json MessageToJson(const runtime::MessageRequest& message) {
  Json json = Json::object();
  json["title"] = Utf8(message.title);
  json["text"] = Utf8(message.text);
  json["icon"] = runtime::Name(message.icon);
  Json buttons = Json::array();
  // Walks the bits from 0x01 to 0x80, so the names come out in bit order: buttons 0x05 gives the
  // names of 0x01 and 0x04. A button with a higher bit would need this limit raised.
  for (unsigned bit = 1; bit != 0 && bit <= 0x80; bit <<= 1) {
    if (message.buttons & bit) buttons.push_back(runtime::Name(static_cast<runtime::Button>(bit)));
  }
  json["buttons"] = buttons;
  if (message.default_button == runtime::Button::None) {
    json["default"] = nullptr;
  } else {
    json["default"] = runtime::Name(message.default_button);
  }
  return json;
}

Json WindowToJson(const runtime::WindowSnapshot& window) {
  Json json = Json::object();
  json["thread"] = window.thread;
  json["hidden"] = window.hidden;
  json["title"] = Utf8(window.title);
  json["attributes"] = AttributesToJson(window.attributes);
  Json controls = Json::array();
  for (const runtime::ControlSnapshot& control : window.controls) controls.push_back(ControlToJson(control));
  json["controls"] = controls;
  return json;
}

Json WindowEntryToJson(const runtime::WindowSnapshot& window) {
  Json json = Json::object();
  json["id"] = window.id;
  json["thread"] = window.thread;
  json["kind"] = "window";
  json["name"] = Utf8(window.name);
  json["title"] = Utf8(window.title);
  json["hidden"] = window.hidden;
  Json controls = Json::array();
  Json rows = Json::array();
  std::int32_t selected = 0;
  bool listed = false;
  for (const runtime::ControlSnapshot& control : window.controls) {
    controls.push_back(ControlToJson(control));
    // Rows and selection come from the first list that has rows set; a list without them is passed
    // over, so a later one can still supply them.
    if (listed || control.kind != runtime::ControlKind::List || !control.rows) continue;
    listed = true;
    selected = control.selected;
    for (const runtime::RowSnapshot& row : *control.rows) {
      Json entry = Json::object();
      entry["record"] = row.record;
      entry["level"] = row.level;
      entry["text"] = Utf8(runtime::Clip(row.text));
      entry["shown"] = row.shown;
      rows.push_back(std::move(entry));
    }
  }
  json["controls"] = std::move(controls);
  json["rows"] = std::move(rows);
  json["selected"] = selected;
  return json;
}

Json MessageEntryToJson(const runtime::MessageRequest& message) {
  Json json = Json::object();
  json["id"] = message.id;
  json["thread"] = message.thread;
  json["kind"] = "message";
  json["over"] = message.window == 0 ? Json(nullptr) : Json(message.window);
  const Json box = MessageToJson(message);
  // None of the box's keys is id, thread, kind or over, so the copy overwrites nothing set above;
  // a new key in MessageToJson must keep it so.
  for (const auto& [key, value] : box.items()) json[key] = value;
  return json;
}

}  // namespace console
