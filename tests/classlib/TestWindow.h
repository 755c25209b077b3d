#pragma once
// A window procedure for the manager's tests: a small window with a button, a
// list on a queue, an entry and a toolbar button, run by a spying manager on
// a runtime thread of its own.

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "classlib/Level.h"
#include "classlib/WindowManager.h"
#include "runtime/description/WindowDescription.h"
#include "runtime/queue/Queue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/text/String.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Window.h"

namespace classlib::test {

inline constexpr int kOk = 1;    // button "Aceptar"
inline constexpr int kList = 2;  // list of Row records
inline constexpr int kName = 3;  // entry bound to Procedure::name
inline constexpr int kTool = 4;  // button "Herramienta"
inline constexpr char kTitle[] = "Ventana de prueba";

struct Row {
  runtime::String<20> TEXT;
};

const runtime::WindowDescription& TestDescription();

// What the procedure holds while its window runs: the list's queue with three
// rows ("uno", "dos", "tres"), the entry's variable, and the window.
struct Procedure {
  Procedure();
  runtime::Queue<Row> rows;
  runtime::String<20> name;
  runtime::Window window;
};

// What happened, in order; filled on the window's thread, read by the test.
class Spy {
 public:
  void Add(std::string call);
  std::vector<std::string> Calls() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;  // guarded by mutex_
};

// Replaces every operation (which also checks, through `override`, that the
// manager offers each of them), records the interesting ones and hands on to
// WindowManager. Init opens the window unless told otherwise.
class SpyManager : public WindowManager {
 public:
  SpyManager(Procedure& procedure, Spy& spy) : procedure_(procedure), spy_(spy) {}

  Level init_level = Level::Benign;
  bool open_in_init = true;
  std::function<Level()> on_accepted;     // its level is returned by TakeAccepted
  std::function<void()> on_window_event;  // after WindowManager::TakeWindowEvent

  void Ask() override;
  Level Init() override;
  Level Kill() override;
  void Open() override;
  void Open(runtime::Window& window, runtime::Window* owner) override;
  void PrimeFields() override;
  Level PrimeUpdate() override;
  void Reset(Force force) override;
  void RestoreField(int control) override;
  Level Run() override;
  Level Run(std::uint16_t number, std::uint8_t request) override;
  void SetAlerts() override;
  void SetResponse(std::uint8_t response) override;
  Level TakeAccepted() override;
  Level TakeCompleted() override;
  Level TakeCloseEvent() override;
  Level TakeEvent() override;
  Level TakeFieldEvent() override;
  Level TakeNewSelection() override;
  Level TakeNotify(std::uint32_t code, runtime::ThreadNumber thread, std::int32_t parameter) override;
  Level TakeRejected() override;
  Level TakeSelected() override;
  Level TakeWindowEvent() override;
  void Update() override;
  void TakeDisableButton() override;
  Level InsertAction() override;
  Level ChangeAction() override;
  Level DeleteAction() override;
  Level SaveOnChangeAction() override;
  Level SaveOnInsertAction() override;

  Procedure& procedure() { return procedure_; }
  Spy& spy() { return spy_; }

 private:
  Procedure& procedure_;
  Spy& spy_;
};

struct Outcome {
  Level level = Level::Benign;
  std::uint8_t response = kNoResponse;
  bool shown = false;   // the window was put on the screen at some time
  bool closed = false;  // the window's loop was ended
};

// Starts a thread that builds a Procedure and a SpyManager, lets `configure`
// set the manager up, calls Run() and reports the outcome.
class WindowThread {
 public:
  using Configure = std::function<void(SpyManager&)>;
  WindowThread(Spy& spy, Configure configure);
  runtime::ThreadNumber Thread() const { return thread_; }
  // The outcome once the procedure has returned; nullopt after the deadline.
  std::optional<Outcome> Wait(std::chrono::milliseconds deadline = std::chrono::seconds(10));

 private:
  std::shared_ptr<std::promise<Outcome>> promise_;
  std::future<Outcome> future_;
  runtime::ThreadNumber thread_ = runtime::kNoThread;
};

}  // namespace classlib::test
