// KVB045: the security definition of the procedure in hand, over the controls
// and fields it is handed: their rights for a group, shown and changed.

#include "siblings/kvb40/SecurityDefinition.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/description/WindowDescription.h"
#include "runtime/queue/Queue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/text/String.h"
#include "runtime/text/Text.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "runtime/window/Keys.h"
#include "runtime/window/Window.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kit/RunningProcedures.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityEditor.h"
#include "siblings/rq40/Rq40.h"

namespace kvb40 {

// A row of the rights list. Not in the unnamed namespace: the window's queue
// of them is named by a function with external linkage.
struct SecurityRightRow {
  // The text the list shows. The fields after it carry the same row in parts, so that
  // ReadSecurityDefinition need not take this text apart.
  runtime::String<80> TEXTO;
  runtime::String<41> NOMBRE;
  runtime::String<41> ARCHIVO;
  runtime::String<2> DERECHO;
  runtime::String<1> CAMBIADO;
};

namespace {

constexpr const char* kHeading = "Definicion de Seguridad";
// Fill writes this mark and ReadSecurityDefinition compares with it, so both must go on using the
// one constant.
constexpr const char* kChangedMark = "1";

// Places in dialog units.
constexpr int kMargin = 8;
constexpr int kWidth = 240;
constexpr int kLineHeight = 10;
constexpr int kListHeight = 84;
constexpr int kButtonHeight = 14;

// The controls, by number, in the order of the description.
enum Control : int {
  // Numbers start at 1 because Run uses 0 for "no control was accepted".
  kHeadingLine = 1,
  kGroupPrompt,
  kGroup,
  kList,
  kStatus,
  kNormal,
  kHidden,
  kDisabled,
  kSave,
  kCancel,
};

// ReadSecurityDefinition looks the fields up by these names. A name changed here alone would make
// it read an empty text there, without an error.
runtime::RecordLayout RowLayout() {
  return runtime::RecordLayout::Of<SecurityRightRow>({
      runtime::Field("TEXTO", &SecurityRightRow::TEXTO),
      runtime::Field("NOMBRE", &SecurityRightRow::NOMBRE),
      runtime::Field("ARCHIVO", &SecurityRightRow::ARCHIVO),
      runtime::Field("DERECHO", &SecurityRightRow::DERECHO),
      runtime::Field("CAMBIADO", &SecurityRightRow::CAMBIADO),
  });
}

runtime::ControlDescription Described(int number, const char* name, runtime::ControlKind kind, runtime::Place place,
                                      std::string text = {}) {
  runtime::ControlDescription control;
  control.number = number;
  control.name = name;
  control.kind = kind;
  control.place = place;
  control.text = std::move(text);
  return control;
}

// Lays the window out from top to bottom: `y` is the top of the next control and grows by each
// one's height and gap. With the constants above, the list starts at 38, the status at 126, the
// rights buttons at 150 and the last two buttons at 170.
runtime::WindowDescription Description(const std::string& title) {
  using runtime::ControlKind;
  runtime::WindowDescription description;
  description.name = kSecurityDefinitionName;
  description.window_name = "WINDOW";
  description.title = title;
  description.width = kWidth;
  const int inner = kWidth - 2 * kMargin;
  int y = kMargin;
  auto& controls = description.controls;
  controls.push_back(
      Described(kHeadingLine, "?PROMPT1", ControlKind::Prompt, {kMargin, y, inner, kLineHeight}, kHeading));
  y += 14;
  controls.push_back(
      Described(kGroupPrompt, "?PROMPT2", ControlKind::Prompt, {kMargin, y + 1, 28, kLineHeight}, "&Grupo:"));
  runtime::ControlDescription group = Described(kGroup, kGroupEntry, ControlKind::Entry, {kMargin + 30, y, 30, 12});
  // Four characters, as many as group_, the variable bound to this entry, holds.
  group.picture = "s4";
  group.binding = "GRUPO";
  group.accessible_name = "Grupo";
  controls.push_back(std::move(group));
  y += 16;
  runtime::ControlDescription list = Described(kList, kRightsList, ControlKind::List, {kMargin, y, inner, kListHeight});
  // The column is a little narrower than the list: 240 less two margins of 8 is 224, so the format
  // starts with 220.
  list.format = std::to_string(inner - 4) + "L(2)~Control y derecho~@s80@";
  list.binding = "DERECHOS";
  list.accessible_name = "Derechos de los controles";
  controls.push_back(std::move(list));
  y += kListHeight + 4;
  // Two lines: what the status says is longer than the window is wide in
  // some faces, and a prompt wraps its words as a static text does.
  controls.push_back(Described(kStatus, kStatusLine, ControlKind::Prompt, {kMargin, y, inner, 2 * kLineHeight}));
  y += 2 * kLineHeight + 4;
  // Three buttons with two gaps of 4: (224 - 8) / 3 = 72, which puts them at 8, 84 and 160. The
  // last ends at 232, on the right margin.
  const int third = (inner - 8) / 3;
  controls.push_back(
      Described(kNormal, kNormalButton, ControlKind::Button, {kMargin, y, third, kButtonHeight}, "&Normal"));
  controls.push_back(Described(kHidden, kHiddenButton, ControlKind::Button,
                               {kMargin + third + 4, y, third, kButtonHeight}, "&Oculto"));
  controls.push_back(Described(kDisabled, kDisabledButton, ControlKind::Button,
                               {kMargin + 2 * (third + 4), y, third, kButtonHeight}, "&Deshabilitado"));
  y += kButtonHeight + 6;
  // Two buttons with one gap of 4: (224 - 4) / 2 = 110, at 8 and 122, ending at 232 as the row
  // above does.
  const int half = (inner - 4) / 2;
  controls.push_back(Described(kSave, kSaveButton, ControlKind::Button, {kMargin, y, half, kButtonHeight}, "Guar&dar"));
  controls.push_back(Described(kCancel, kCancelButton, ControlKind::Button,
                               {kMargin + half + 4, y, half, kButtonHeight}, "&Cancelar"));
  // The height follows from the last row of buttons: 170 + 14 + 8 = 192. A control added above
  // moves it without a change here.
  description.height = y + kButtonHeight + kMargin;
  return description;
}

// A value that is none of the three rights goes into the Normal case through value_or. The second
// test there tells it from a real normal right, and it is shown in quotes as it is stored, such as
// "2X" with its quotation marks.
std::string ShownRight(const std::string& rights) {
  switch (RightOf(rights).value_or(Right::Normal)) {
    case Right::Normal:
      if (RightOf(rights)) return "normal";
      break;
    case Right::Hidden: return "oculto";
    case Right::Disabled: return "deshabilitado";
  }
  return "\"" + rights + "\"";
}

// The last save of the definition open on each thread (LastSecuritySave).
struct Saves {
  std::mutex mutex;
  std::uint64_t count = 0;                                  // guarded by mutex
  std::map<runtime::ThreadNumber, SecuritySave> by_thread;  // guarded by mutex
};

// Built at the first call. The language makes that first call safe when several threads arrive
// together.
Saves& TheSaves() {
  static Saves saves;
  return saves;
}

// Called for each press of the save button, also when the save failed or had nothing to write. The
// count is shared by all threads, so a later save has a greater number whichever thread made it.
void NoteSave(const SecurityEditor::Saved& saved) {
  Saves& saves = TheSaves();
  std::lock_guard lock(saves.mutex);
  saves.by_thread[runtime::ThisThread()] = SecuritySave{++saves.count, saved.error, saved.waited};
}

// Erases only this thread's entry, so that the next definition opened on it starts at number 0.
// The count is kept, and no number is given out twice.
void ForgetSaves() {
  Saves& saves = TheSaves();
  std::lock_guard lock(saves.mutex);
  saves.by_thread.erase(runtime::ThisThread());
}

// Each stored record of `queue` as a Record, when the queue holds records of
// that size; nothing otherwise. The queue and its buffer are left as they are.
template <class Record>
std::vector<Record> RecordsOf(const runtime::QueueBase& queue) {
  std::vector<Record> records;
  // The queue comes without its record type, so the size is the one check made before raw bytes
  // are copied into a Record. Another size gives no records, and the window then has no rows from
  // that queue.
  if (queue.RecordSize() != sizeof(Record)) return records;
  records.resize(queue.Records());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The queue numbers its records from 1, the vector from 0.
    std::memcpy(&records[i], queue.RecordBytes(i + 1), sizeof(Record));
  }
  return records;
}

class SecurityWindow {
 public:
  // The members are built in the order they are declared, so layout_ exists before rows_ takes its
  // address. The group and the rows are filled in before the window is made, which binds both.
  SecurityWindow(std::string title, SecurityEditor& editor)
      : editor_(editor), layout_(RowLayout()), rows_(&layout_), description_(Description(title)) {
    group_ = editor_.Group();
    Fill();
    window_ = std::make_unique<runtime::Window>(
        description_, std::vector<std::pair<int, runtime::Binding>>{{kGroup, runtime::Binding::Of(group_)},
                                                                    {kList, runtime::Binding::Of(rows_)}});
    // Only the configured answers turn the buttons off. With a read-only store they stay on: the
    // editor takes the changes, and Save answers with the store's reason.
    const bool editable = editor_.Storing() != Storage::Answers;
    for (int button : {kNormal, kHidden, kDisabled, kSave}) window_->SetDisable(button, !editable);
    window_->SetText(kStatus, editor_.Status());
  }

  // Handles one event in each turn. Inside the switch, `break` leads to Refresh, while `continue`
  // goes straight back to Accept, for events that changed nothing in the editor.
  void Run() {
    runtime::Window& window = *window_;
    window.Show();
    // Escape closes the window, as Cancelar does.
    window.Alert(runtime::key::kEsc);
    while (window.Accept()) {
      const int event = window.Event();
      const bool escape = event == runtime::event::kAlertKey && window.KeyCode() == runtime::key::kEsc;
      // Zero for every event but an acceptance, so that the number of a control is not acted on
      // when another event arrives.
      const int accepted = event == runtime::event::kAccepted ? window.Accepted() : 0;
      if (event == runtime::event::kCloseWindow || escape || accepted == kCancel) {
        // Goes back to Accept without Refresh, which would otherwise fill and display a window
        // that is being closed. Unsaved changes are dropped with the editor.
        window.Close();
        continue;
      }
      switch (accepted) {
        // group_ is bound to the entry and holds what was typed. The editor turns it into its key
        // form, and Refresh puts that form back in the entry.
        case kGroup: editor_.ShowGroup(group_.View()); break;
        case kNormal:
        case kHidden:
        case kDisabled: {
          const std::int32_t row = window.Choice(kList);
          // No row is highlighted, as in an empty list, so there is nothing to set.
          if (row < 1) continue;
          const Right right = accepted == kNormal   ? Right::Normal
                              : accepted == kHidden ? Right::Hidden
                                                    : Right::Disabled;
          // List rows count from 1 and the editor's from 0: the third row of the list is row 2 of
          // the editor.
          editor_.Set(static_cast<std::size_t>(row) - 1, right);
          break;
        }
        case kSave: NoteSave(editor_.Save()); break;
        default: continue;
      }
      Refresh();
    }
  }

 private:
  // Builds the queue anew in the editor's order. Run relies on that order to turn the highlighted
  // row into the editor's row.
  void Fill() {
    rows_.Free();
    for (const SecurityEditor::Row& row : editor_.Rows()) {
      // "?Button4: oculto": no column to line up, which a display's font
      // would not keep.
      std::string shown = row.file.empty() ? row.name : row.name + " (" + row.file + ")";
      shown += ": " + ShownRight(row.rights);
      // A field with an unsaved change reads, for example, "NOMBRE (EMP): deshabilitado *".
      if (row.changed) shown += " *";
      SecurityRightRow& record = rows_.Buffer();
      record.TEXTO = shown;
      record.NOMBRE = row.name;
      record.ARCHIVO = row.file;
      record.DERECHO = row.rights;
      // Set to blank when there is no change, so that the mark of one row cannot stay in the
      // buffer for the next.
      record.CAMBIADO = row.changed ? kChangedMark : "";
      rows_.Add();
    }
  }

  void Refresh() {
    group_ = editor_.Group();
    // Read before Fill empties the queue, and selected again after the display, so that the
    // highlight stays on the row just edited.
    const std::int32_t selected = window_->Choice(kList);
    Fill();
    window_->SetText(kStatus, editor_.Status());
    window_->Display();
    if (selected > 0) window_->Select(kList, selected);
  }

  // Not owned: the editor must outlive this window, which is why KVB045 declares it first.
  SecurityEditor& editor_;
  runtime::RecordLayout layout_;  // describes `rows_`; outlives it
  runtime::Queue<SecurityRightRow> rows_;
  runtime::String<4> group_;
  runtime::WindowDescription description_;  // outlives `window_`
  // Last, so that it closes before the queue and the description it reads.
  std::unique_ptr<runtime::Window> window_;
};

// Gives an empty text both for a field that is not there and for one whose value is not a string.
std::string FieldText(const runtime::RowFields& fields, std::string_view name) {
  const std::optional<runtime::FieldValue> value = fields.Find(name);
  const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text == nullptr ? std::string() : *text;
}

}  // namespace

// These words are for programs and stay in English, while ShownRight writes those of the screen.
// "1d" gives "disabled" as "1D" does.
std::string RightWord(std::string_view rights) {
  const std::optional<Right> right = RightOf(rights);
  if (!right) return "other";
  switch (*right) {
    case Right::Normal: return "normal";
    case Right::Hidden: return "hidden";
    case Right::Disabled: return "disabled";
  }
  return "other";
}

// A copy made under the lock, so the caller can keep it while other threads save. A thread without
// an entry gets the default, number 0.
SecuritySave LastSecuritySave(runtime::ThreadNumber thread) {
  Saves& saves = TheSaves();
  std::lock_guard lock(saves.mutex);
  const auto found = saves.by_thread.find(thread);
  return found == saves.by_thread.end() ? SecuritySave{} : found->second;
}

// The window is known by its name alone. A control missing from the snapshot leaves its part of
// the view at the default: empty texts, no rows, not editable.
std::optional<SecurityDefinitionView> ReadSecurityDefinition(const runtime::WindowSnapshot& window) {
  if (window.name != kSecurityDefinitionName) return std::nullopt;
  SecurityDefinitionView view;
  if (const runtime::ControlSnapshot* group = window.Find(std::string_view(kGroupEntry))) view.group = group->value;
  if (const runtime::ControlSnapshot* status = window.Find(std::string_view(kStatusLine))) view.status = status->text;
  if (const runtime::ControlSnapshot* save = window.Find(std::string_view(kSaveButton)))
    view.editable = !save->disabled;
  const runtime::ControlSnapshot* list = window.Find(std::string_view(kRightsList));
  if (list != nullptr && list->rows) {
    for (const runtime::RowSnapshot& row : *list->rows) {
      SecurityDefinitionView::Row read;
      read.record = row.record;
      read.name = std::string(runtime::Clip(FieldText(row.fields, "NOMBRE")));
      read.file = std::string(runtime::Clip(FieldText(row.fields, "ARCHIVO")));
      read.rights = FieldText(row.fields, "DERECHO");
      // Blanks count in a right, so it is not clipped as the names are but brought to two
      // characters: "1" becomes "1 " and an empty text two blanks.
      read.rights.resize(2, ' ');
      read.changed = FieldText(row.fields, "CAMBIADO") == kChangedMark;
      view.rows.push_back(std::move(read));
    }
  }
  return view;
}

// Controls come first and fields after them, and this order is kept from the items through the
// editor to the list. The call returns when the window has closed.
void KVB045(runtime::QueueBase& controls, runtime::QueueBase& fields) {
  if (runtime::Tracing()) {
    siblingkit::TraceCall("KVB045", {siblingkit::QueueArg(controls), siblingkit::QueueArg(fields)});
  }
  const runtime::String<25> procedure = rq40::KVB.PROCESO;
  std::vector<SecurityItem> items;
  for (const KVBQUEUECTLRecord& control : RecordsOf<KVBQUEUECTLRecord>(controls)) {
    // The empty file marks a control; Fill then shows its name without parentheses.
    items.push_back({control.NOMBRECONTROL.Str(), {}});
  }
  for (const KVBQUEUECMPRecord& field : RecordsOf<KVBQUEUECMPRecord>(fields)) {
    items.push_back({field.NOMBRECAMPO.Str(), field.ARCHIVO.Str()});
  }
  const runtime::String<12> application = rq40::KVB.APLICACION;
  const runtime::String<4> group = rq40::KVB.GRUPO;
  SecurityEditor editor(application.Str(), procedure.Str(), group.Str(), std::move(items), CurrentSecurityStore());
  SecurityWindow window(procedure.Str(), editor);
  auto open = siblingkit::LibraryProcedures().Enter();
  window.Run();
  // After Run, so that LastSecuritySave can still answer while the window is open.
  ForgetSaves();
}

}  // namespace kvb40
