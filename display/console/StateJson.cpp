/*
 * Turns snapshots of a window, its controls and its tree rows, a message box and the shared values
 * into ordered JSON objects. TreeToJson builds the largest one from the helpers for controls, rows
 * and messages; the shared values and the registry are read from the global data instead of from
 * arguments. Texts pass through one conversion from ISO 8859-1 on their way in. Keys appear in the
 * order of the assignments, so moving an assignment changes the printed line.
 */
#include "display/console/StateJson.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"
#include "tavrix/treewindow/Controls.h"

namespace console {
namespace {

std::string Utf8(std::string_view latin1) { return runtime::Latin1ToUtf8(latin1); }

// Removes trailing blanks only; leading blanks and other bytes stay. The result is a view into the
// caller's text, which must outlive it.
std::string_view Clipped(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Field names are ASCII and compare caselessly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (runtime::Lower(a[i], runtime::Letters::Ascii) != runtime::Lower(b[i], runtime::Letters::Ascii)) return false;
  }
  return true;
}

// A field of a row's record by its name, with or without the record's prefix
// ("ORDEN" finds "QPRC:ORDEN" too). Only the field found is decoded.
std::optional<runtime::FieldValue> FieldOf(const runtime::RowSnapshot& row, std::string_view name) {
  // The first match wins. The name of the field is cut after its last ':' or '.', but `name` is
  // compared as given, so it must be passed without a prefix: "ORDEN" matches "QPRC:ORDEN", while
  // "QPRC:ORDEN" would be compared with "ORDEN" and fail.
  for (std::size_t index = 0; index < row.fields.Size(); ++index) {
    std::string_view bare = row.fields.Name(index);
    if (const std::size_t cut = bare.find_last_of(":."); cut != std::string_view::npos) {
      bare.remove_prefix(cut + 1);
    }
    if (SameName(bare, name)) return row.fields.Value(index);
  }
  return std::nullopt;
}

// A missing field gives null, which differs from a field that is there but blank, given as "".
// Numbers become text as well: the integer 12 gives "12", and the real 1.5 gives "1.500000", as
// std::to_string writes six decimals.
Json FieldText(const runtime::RowSnapshot& row, std::string_view name) {
  const std::optional<runtime::FieldValue> value = FieldOf(row, name);
  if (!value) return nullptr;
  if (const auto* text = std::get_if<std::string>(&*value)) {
    // A CSTRING field reads up to its zero byte; a STRING one with its padding,
    // which a row shows without.
    return Utf8(Clipped(*text));
  }
  if (const auto* number = std::get_if<std::int64_t>(&*value)) return std::to_string(*number);
  return std::to_string(std::get<double>(*value));
}

// The fallback stands in for a missing field only. A field that is there but holds text gives
// null, so a reader of the JSON must expect that as well as a number.
Json FieldNumber(const runtime::RowSnapshot& row, std::string_view name, std::int64_t fallback) {
  const std::optional<runtime::FieldValue> value = FieldOf(row, name);
  if (!value) return fallback;
  if (const auto* number = std::get_if<std::int64_t>(&*value)) return *number;
  if (const auto* real = std::get_if<double>(&*value)) return *real;
  return nullptr;
}

Json AttributesToJson(const std::map<int, std::int64_t>& attributes) {
  Json object = Json::object();
  // The map is sorted by number, so the keys come out in ascending numeric order, whatever order
  // the attributes were set in.
  for (const auto& [number, value] : attributes) object[AttributeKey(number)] = value;
  return object;
}

Json RowToJson(const runtime::RowSnapshot& row) {
  Json json = Json::object();
  json["record"] = row.record;
  json["orden"] = FieldText(row, "ORDEN");
  json["level"] = row.level;
  json["text"] = Utf8(Clipped(row.text));
  json["procedimiento"] = FieldText(row, "PROCEDIMIENTO");
  json["proceso"] = FieldText(row, "PROCESO");
  json["modulo"] = FieldText(row, "MODULO");
  json["normalfg"] = row.normal_fg;
  json["normalbg"] = row.normal_bg;
  json["selectedfg"] = row.selected_fg;
  json["selectedbg"] = row.selected_bg;
  json["icono"] = row.icon;
  // A row whose record has no such field reports 0 here, where the text fields above report null.
  json["boton"] = FieldNumber(row, "BOTON", 0);
  json["shown"] = row.shown;
  return json;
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

// Unlike the texts of a row, these are not clipped, so the padding of a fixed-length string
// reaches the JSON.
template <std::size_t N>
std::string Text(const runtime::String<N>& text) {
  return Utf8(text.View());
}
template <std::size_t N>
std::string Text(const runtime::CString<N>& text) {
  return Utf8(text.View());
}

}  // namespace

std::string KindName(const runtime::ControlSnapshot& control) {
  switch (control.kind) {
    case runtime::ControlKind::Button: return "button";
    case runtime::ControlKind::Entry: return "entry";
    case runtime::ControlKind::Check: return "check";
    case runtime::ControlKind::List:
      // The format may be absent; such a list counts as a plain one. TextView.cpp compares these
      // names as text, so a changed name must be changed there too.
      return control.format && control.format->HasTree() ? "treelist" : "list";
    case runtime::ControlKind::DropList: return "droplist";
    case runtime::ControlKind::Sheet: return "sheet";
    case runtime::ControlKind::Tab: return "tab";
    case runtime::ControlKind::Prompt: return "prompt";
    case runtime::ControlKind::Group: return "group";
  }
  return "unknown";
}

std::string AttributeKey(int number) {
  // Two characters of prefix, at most eight digits of a 32-bit number and the zero byte need 11
  // bytes. A negative number is written as its unsigned bit pattern, -1 as "0xFFFFFFFF".
  char key[16];
  std::snprintf(key, sizeof key, "0x%X", static_cast<unsigned>(number));
  return key;
}

Json MessageToJson(const runtime::MessageRequest& message) {
  Json json = Json::object();
  json["title"] = Utf8(message.title);
  json["text"] = Utf8(message.text);
  json["icon"] = runtime::Name(message.icon);
  Json buttons = Json::array();
  // Walks the eight low bits from 1 to 0x80, so the buttons are listed by ascending bit value: a
  // mask of 0x05 gives the names for bits 1 and 4. Higher bits are ignored.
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

Json TreeToJson(const runtime::WindowSnapshot& window, const runtime::MessageRequest* message,
                const std::optional<rq40::ThreadValues>& values) {
  Json json = Json::object();
  json["thread"] = window.thread;
  json["hidden"] = window.hidden;
  json["title"] = Utf8(window.title);
  json["attributes"] = AttributesToJson(window.attributes);
  Json controls = Json::array();
  for (const runtime::ControlSnapshot& control : window.controls) controls.push_back(ControlToJson(control));
  json["controls"] = controls;
  Json rows = Json::array();
  std::int32_t selected = 0;
  // A window without this control, or a list without rows, still gets "rows" as an empty array;
  // without the control "selected" is 0, which the drawing takes as no selection.
  if (const runtime::ControlSnapshot* list = window.Find(tavrix::LIST1)) {
    if (list->rows) {
      for (const runtime::RowSnapshot& row : *list->rows) rows.push_back(RowToJson(row));
    }
    selected = list->selected;
  }
  json["rows"] = rows;
  json["selected"] = selected;
  // Both keys are written even without values, as null, so that the object has the same keys
  // either way.
  if (values) {
    json["GLOBALREQUEST"] = values->GLOBALREQUEST;
    json["GLOBALRESPONSE"] = values->GLOBALRESPONSE;
  } else {
    json["GLOBALREQUEST"] = nullptr;
    json["GLOBALRESPONSE"] = nullptr;
  }
  json["message"] = message == nullptr ? Json(nullptr) : MessageToJson(*message);
  return json;
}

// Every Get() is an access of its own, so the object is not one consistent snapshot: a thread that
// writes two values meanwhile may show up with only one of them.
Json SharedToJson() {
  Json json = Json::object();
  json["KVB:USUARIO"] = Text(rq40::KVB.USUARIO.Get());
  json["KVB:APLICACION"] = Text(rq40::KVB.APLICACION.Get());
  json["KVB:GRUPO"] = Text(rq40::KVB.GRUPO.Get());
  json["KVB:PROCESO"] = Text(rq40::KVB.PROCESO.Get());
  json["KVB:A_ADI"] = rq40::KVB.A_ADI.Get();
  json["KVB:A_MOD"] = rq40::KVB.A_MOD.Get();
  json["KVB:A_BOR"] = rq40::KVB.A_BOR.Get();
  json["KVB:A_VERONLY"] = rq40::KVB.A_VERONLY.Get();
  json["KVB:OCULTAARBOL"] = Text(rq40::KVB.OCULTAARBOL.Get());
  json["KVB:CNFOPCION"] = Text(rq40::KVB.CNFOPCION.Get());
  json["GLO:BOTON"] = Text(rq40::GLO.BOTON.Get());
  return json;
}

Json RegistryToJson() {
  // Starts as an array so that an empty registry prints as [] and not as null.
  Json records = Json::array();
  for (const rq40::QVARIARecord& record : rq40::GLO.QVARIA.Records()) {
    Json json = Json::object();
    json["nombre"] = Text(record.NOMBRE);
    json["procedimiento"] = Text(record.PROCEDIMIENTO);
    json["hilo"] = record.HILO;
    json["valor"] = record.VALOR;
    records.push_back(json);
  }
  return records;
}

}  // namespace console
