/*
 * Runs a small test window under a manager that writes down the calls it gets. WindowThread starts
 * a runtime thread whose body builds a Procedure, puts a SpyManager over it, lets the test
 * configure that manager and then calls Run(). An override that records adds its line before
 * handing on to WindowManager, so the lines stand in the order in which the calls began. The Spy
 * is shared by the window's thread and the test's, while the Outcome crosses over through a
 * promise.
 */
#include "classlib/TestWindow.h"

#include "runtime/window/Binding.h"
#include "runtime/window/Events.h"

namespace classlib::test {

namespace {

// The queue is handed the address of this layout, so the layout must outlive it; a function static
// does, and its initialisation is thread-safe when several window threads arrive together.
const runtime::RecordLayout& RowLayout() {
  static const runtime::RecordLayout layout = runtime::RecordLayout::Of<Row>({runtime::Field("TEXT", &Row::TEXT)});
  return layout;
}

runtime::ControlDescription Control(int number, const char* name, runtime::ControlKind kind, const char* text, int y) {
  runtime::ControlDescription control;
  control.number = number;
  control.name = name;
  control.kind = kind;
  control.text = text;
  control.place = runtime::Place{4, y, 80, 12};
  return control;
}

}  // namespace

const runtime::WindowDescription& TestDescription() {
  // Built once by a lambda called on the spot and const from then on, so window threads can share
  // it. The list starts at y 20 and is 60 high, which ends it at 80, just above the entry at 84.
  static const runtime::WindowDescription description = [] {
    runtime::WindowDescription window;
    window.name = "PRUEBA$WINDOW";
    window.window_name = "P1$WINDOW";
    window.title = kTitle;
    window.width = 200;
    window.height = 120;
    window.controls.push_back(Control(kOk, "?OK", runtime::ControlKind::Button, "Aceptar", 4));
    runtime::ControlDescription list = Control(kList, "?LIST", runtime::ControlKind::List, "", 20);
    list.place.height = 60;
    list.format = "80L(2)|M@s20@";
    list.binding = "ROWS";
    window.controls.push_back(list);
    runtime::ControlDescription entry = Control(kName, "?NAME", runtime::ControlKind::Entry, "", 84);
    entry.picture = "s20";
    entry.binding = "NAME";
    window.controls.push_back(entry);
    window.controls.push_back(Control(kTool, "?TOOL", runtime::ControlKind::Button, "Herramienta", 100));
    return window;
  }();
  return description;
}

// Members are built in declaration order (rows, name, window), and the order matters: the window's
// bindings are made from the other two, and the window is destroyed before them. The queue is
// still empty when it is bound and gets its rows here, before a manager can open the window.
Procedure::Procedure()
    : rows(&RowLayout()),
      window(TestDescription(), {{kList, runtime::Binding::Of(rows)}, {kName, runtime::Binding::Of(name)}}) {
  for (const char* text : {"uno", "dos", "tres"}) {
    rows.Buffer().TEXT = text;
    rows.Add();
  }
}

void Spy::Add(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

// The copy is made before the lock is released, so the caller can read it while the window's
// thread goes on adding.
std::vector<std::string> Spy::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void SpyManager::Ask() { WindowManager::Ask(); }

Level SpyManager::Init() {
  spy_.Add("Init");
  if (Level level = WindowManager::Init(); level != Level::Benign) return level;
  // The window is opened before init_level is returned, so a test can let Init fail with a window
  // already open and see what Kill does with it.
  if (open_in_init) {
    Open(procedure_.window, nullptr);
    SetAlerts();
  }
  return init_level;
}

Level SpyManager::Kill() {
  spy_.Add("Kill");
  return WindowManager::Kill();
}

void SpyManager::Open() {
  spy_.Add("Open");
  WindowManager::Open();
}

void SpyManager::Open(runtime::Window& window, runtime::Window* owner) {
  spy_.Add("Open window");
  WindowManager::Open(window, owner);
}

void SpyManager::PrimeFields() {
  spy_.Add("PrimeFields");
  WindowManager::PrimeFields();
}

Level SpyManager::PrimeUpdate() { return WindowManager::PrimeUpdate(); }
void SpyManager::Reset(Force force) { WindowManager::Reset(force); }
void SpyManager::RestoreField(int control) { WindowManager::RestoreField(control); }
Level SpyManager::Run() { return WindowManager::Run(); }

Level SpyManager::Run(std::uint16_t number, std::uint8_t request) { return WindowManager::Run(number, request); }

void SpyManager::SetAlerts() { WindowManager::SetAlerts(); }
void SpyManager::SetResponse(std::uint8_t response) { WindowManager::SetResponse(response); }

Level SpyManager::TakeAccepted() {
  spy_.Add("TakeAccepted " + std::to_string(GetWindow()->Accepted()));
  const Level level = WindowManager::TakeAccepted();
  // WindowManager has handled the event by now; when on_accepted is set, its level replaces the
  // one WindowManager gave.
  return on_accepted ? on_accepted() : level;
}

Level SpyManager::TakeCompleted() {
  spy_.Add("TakeCompleted");
  return WindowManager::TakeCompleted();
}

Level SpyManager::TakeCloseEvent() {
  spy_.Add("TakeCloseEvent");
  return WindowManager::TakeCloseEvent();
}

Level SpyManager::TakeEvent() { return WindowManager::TakeEvent(); }
Level SpyManager::TakeFieldEvent() { return WindowManager::TakeFieldEvent(); }

Level SpyManager::TakeNewSelection() {
  spy_.Add("TakeNewSelection " + std::to_string(GetWindow()->Field()) + " row " +
           std::to_string(GetWindow()->Choice(GetWindow()->Field())));
  return WindowManager::TakeNewSelection();
}

Level SpyManager::TakeNotify(std::uint32_t code, runtime::ThreadNumber thread, std::int32_t parameter) {
  spy_.Add("TakeNotify " + std::to_string(code) + " from " + std::to_string(thread) + " parameter " +
           std::to_string(parameter));
  return WindowManager::TakeNotify(code, thread, parameter);
}

Level SpyManager::TakeRejected() {
  spy_.Add("TakeRejected");
  return WindowManager::TakeRejected();
}

Level SpyManager::TakeSelected() {
  spy_.Add("TakeSelected");
  return WindowManager::TakeSelected();
}

Level SpyManager::TakeWindowEvent() {
  runtime::Window& window = *GetWindow();
  std::string call = "TakeWindowEvent " + std::to_string(window.Event());
  if (window.Event() == runtime::event::kAlertKey) call += " key " + std::to_string(window.KeyCode());
  spy_.Add(std::move(call));
  // Kept in a variable so that on_window_event runs after WindowManager's handling yet cannot
  // change the level returned.
  const Level level = WindowManager::TakeWindowEvent();
  if (on_window_event) on_window_event();
  return level;
}

void SpyManager::Update() { WindowManager::Update(); }
void SpyManager::TakeDisableButton() { WindowManager::TakeDisableButton(); }

Level SpyManager::InsertAction() {
  spy_.Add("InsertAction");
  return WindowManager::InsertAction();
}

Level SpyManager::ChangeAction() {
  spy_.Add("ChangeAction");
  return WindowManager::ChangeAction();
}

Level SpyManager::DeleteAction() {
  spy_.Add("DeleteAction");
  return WindowManager::DeleteAction();
}

Level SpyManager::SaveOnChangeAction() {
  spy_.Add("SaveOnChangeAction");
  return WindowManager::SaveOnChangeAction();
}

Level SpyManager::SaveOnInsertAction() {
  spy_.Add("SaveOnInsertAction");
  return WindowManager::SaveOnInsertAction();
}

// The thread shares ownership of the promise and does not use this object, so it can still report
// after the WindowThread is gone. The spy, and whatever configure captured by reference, must live
// until the thread has ended.
WindowThread::WindowThread(Spy& spy, Configure configure)
    : promise_(std::make_shared<std::promise<Outcome>>()), future_(promise_->get_future()) {
  thread_ = runtime::Start(
      "classlib:TestWindow",
      [promise = promise_, &spy, configure = std::move(configure)] {
        Outcome outcome;
        {
          Procedure procedure;
          SpyManager manager(procedure, spy);
          if (configure) configure(manager);
          outcome.level = manager.Run();
          outcome.response = manager.Response;
          outcome.shown = procedure.window.Shown();
          outcome.closed = procedure.window.Closed();
        }
        // Told only once the window is gone from the display.
        promise->set_value(outcome);
      },
      256 * 1024);
}

// A timeout leaves the future as it was, so the test may wait again. get() uses the future up, so
// once an Outcome has come back Wait must not be called again.
std::optional<Outcome> WindowThread::Wait(std::chrono::milliseconds deadline) {
  if (future_.wait_for(deadline) != std::future_status::ready) return std::nullopt;
  return future_.get();
}

}  // namespace classlib::test
