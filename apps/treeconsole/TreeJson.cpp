/*
 * Builds the JSON of a state from two sources: window snapshots, which are passed in, and the
 * shared data of rq40, read at the moment of the call. TreeToJson() starts from the general window
 * object and adds the tree's own keys; its rows pass through RowToJson(), which finds record
 * fields by name. What is absent becomes null, zero or an empty array instead of a missing key, so
 * the tree's keys stay the same from state to state.
 */
#include "apps/treeconsole/TreeJson.h"

#include <string_view>

#include "display/console/WindowJson.h"
#include "runtime/text/Latin1.h"
#include "runtime/text/Text.h"
#include "runtime/thread/Thread.h"
#include "tavrix/treewindow/Controls.h"

namespace treeconsole {
namespace {

std::string Utf8(std::string_view latin1) { return runtime::Latin1ToUtf8(latin1); }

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
  for (std::size_t index = 0; index < row.fields.Size(); ++index) {
    std::string_view bare = row.fields.Name(index);
    // Cuts at the last separator: in "QPRC:ORDEN" it is at index 4, and dropping 5 characters
    // leaves "ORDEN". Only the record's side is stripped, so `name` must come bare; of several
    // fields with the same bare name, the first wins.
    if (const std::size_t cut = bare.find_last_of(":."); cut != std::string_view::npos) {
      bare.remove_prefix(cut + 1);
    }
    if (SameName(bare, name)) return row.fields.Value(index);
  }
  return std::nullopt;
}

// Null means the record has no such field, while a blank field gives an empty string. Numbers come
// out as strings too: 7 as "7", and a real 1.5 as "1.500000", since std::to_string writes six
// decimals.
Json FieldText(const runtime::RowSnapshot& row, std::string_view name) {
  const std::optional<runtime::FieldValue> value = FieldOf(row, name);
  if (!value) return nullptr;
  if (const auto* text = std::get_if<std::string>(&*value)) {
    // A CSTRING field reads up to its zero byte; a STRING one with its padding,
    // which a row shows without.
    return Utf8(runtime::Clip(*text));
  }
  if (const auto* number = std::get_if<std::int64_t>(&*value)) return std::to_string(*number);
  return std::to_string(std::get<double>(*value));
}

// `fallback` stands in only for a field that is missing. A field that holds text gives null, and a
// real stays a real.
Json FieldNumber(const runtime::RowSnapshot& row, std::string_view name, std::int64_t fallback) {
  const std::optional<runtime::FieldValue> value = FieldOf(row, name);
  if (!value) return fallback;
  if (const auto* number = std::get_if<std::int64_t>(&*value)) return *number;
  if (const auto* real = std::get_if<double>(&*value)) return *real;
  return nullptr;
}

// A row of ?LIST1: a record of the menu queue with the fields of QPRC.
Json RowToJson(const runtime::RowSnapshot& row) {
  Json json = Json::object();
  json["record"] = row.record;
  json["orden"] = FieldText(row, "ORDEN");
  json["level"] = row.level;
  json["text"] = Utf8(runtime::Clip(row.text));
  json["procedimiento"] = FieldText(row, "PROCEDIMIENTO");
  json["proceso"] = FieldText(row, "PROCESO");
  json["modulo"] = FieldText(row, "MODULO");
  json["normalfg"] = row.normal_fg;
  json["normalbg"] = row.normal_bg;
  json["selectedfg"] = row.selected_fg;
  json["selectedbg"] = row.selected_bg;
  json["icono"] = row.icon;
  json["boton"] = FieldNumber(row, "BOTON", 0);
  json["shown"] = row.shown;
  return json;
}

// Unlike the row texts, these are not clipped, so the padding of a String stays in the output.
template <std::size_t N>
std::string Text(const runtime::String<N>& text) {
  return Utf8(text.View());
}
template <std::size_t N>
std::string Text(const runtime::CString<N>& text) {
  return Utf8(text.View());
}

}  // namespace

Json TreeToJson(const runtime::WindowSnapshot& window, const runtime::MessageRequest* message,
                const std::optional<rq40::ThreadValues>& values) {
  Json json = console::WindowToJson(window);
  Json rows = Json::array();
  // Stays 0, with `rows` an empty array, when the window has no ?LIST1. A list without rows still
  // reports its own selection.
  std::int32_t selected = 0;
  if (const runtime::ControlSnapshot* list = window.Find(tavrix::LIST1)) {
    if (list->rows) {
      for (const runtime::RowSnapshot& row : *list->rows) rows.push_back(RowToJson(row));
    }
    selected = list->selected;
  }
  json["rows"] = rows;
  json["selected"] = selected;
  if (values) {
    json["GLOBALREQUEST"] = values->GLOBALREQUEST;
    json["GLOBALRESPONSE"] = values->GLOBALRESPONSE;
  } else {
    json["GLOBALREQUEST"] = nullptr;
    json["GLOBALRESPONSE"] = nullptr;
  }
  json["message"] = message == nullptr ? Json(nullptr) : console::MessageToJson(*message);
  return json;
}

// Values are fetched one by one, so a write on another thread can fall between two of them; do not
// rely on them belonging to the same instant.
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
  json["GLO:ACENTOS"] = rq40::GLO.ACENTOS.Get();
  return json;
}

Json RegistryToJson() {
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

void AddReturnedResponse(const runtime::TraceEvent& event, Json& json) {
  // Other kinds of event pass through untouched, and a GLOBALRESPONSE already in the object is
  // kept, so a second call changes nothing.
  if (event.kind != "returned" || json.contains("GLOBALRESPONSE")) return;
  // Traced on the ending thread while its values still exist; a trace from
  // elsewhere reads them from outside, while they last.
  const runtime::TraceValue& thread = event["thread"];
  const auto* number = std::get_if<std::int64_t>(&thread.Get());
  // An event whose thread is not an integer counts as traced by the thread it is about. Thread 5's
  // event traced on thread 5 reads the per-thread variable directly; traced on thread 1 it goes
  // through ValuesOf(5), and gives null when that returns nothing.
  if (number == nullptr || *number == runtime::ThisThread()) {
    json["GLOBALRESPONSE"] = static_cast<std::uint8_t>(rq40::GLOBALRESPONSE);
  } else if (const auto values = rq40::ValuesOf(static_cast<runtime::ThreadNumber>(*number))) {
    json["GLOBALRESPONSE"] = values->GLOBALRESPONSE;
  } else {
    json["GLOBALRESPONSE"] = nullptr;
  }
}

}  // namespace treeconsole
