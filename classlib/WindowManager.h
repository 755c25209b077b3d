#pragma once
// The window manager: runs one window for a window procedure. A procedure
// derives from it, replaces the operations it needs (calling the replaced one
// of this class, as a rule first) and calls Run().
//
// Run() refuses at once with Level::Fatal, before Init(), where the process
// has no display to show windows on (runtime::WindowsCanShow). Otherwise it
// calls Init(); when Init returned Level::Benign and a window was opened
// (Open with a window, normally from Init), Ask() runs the window's event loop
// until the window closes, each event going to TakeEvent(); then Kill() runs,
// whatever Init returned, so Kill copes with an Init that stopped early. Run
// returns Init's level when it is not Benign, else Kill's when that is not
// Benign, else Response as a level: kRequestCompleted, or kRequestCancelled for
// a window closed by a close request or without any response.
//
// Handling an event: TakeEvent() sends a control's event (Field() != 0) to
// TakeFieldEvent() and then, unless that returned Level::Notify, to the
// toolbar; a window event goes to TakeWindowEvent(). TakeFieldEvent() sends an
// accepted control to TakeAccepted() and then, unless that returned Notify,
// completes the form (OkControl) or cancels it (CancelControl); a new
// selection goes to TakeNewSelection(). TakeWindowEvent() handles the close
// request (TakeCloseEvent), a notification (TakeNotify) and the opening of the
// window (a redraw); other window events, the modules' own among them, are
// left to the procedure.
//
// Completing the form (TakeCompleted) brings the variables from the screen,
// asks PrimeUpdate, then acts by Request: insert, change and delete call their
// action and end the run with kRequestCompleted (the Save... actions decide
// that for insert and change), select calls TakeSelected, view only refuses.
// A refusal goes to TakeRejected. This library keeps no files: the actions of
// the base class write nothing.
//
// No operation throws. A manager and its window belong to one thread: every
// operation must be called on it (the window checks that on each use).

#include <atomic>
#include <cstdint>
#include <memory>

#include "classlib/Export.h"
#include "classlib/Level.h"
#include "runtime/thread/Thread.h"

namespace runtime {
class Window;
}

namespace classlib {

class ErrorClass;
class ToolbarClass;
class TranslatorClass;

class TAVCL_API WindowManager {
 public:
  WindowManager();
  virtual ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // The overridable operations, in their order of slots.

  // Runs the event loop of the opened window until it closes.
  virtual void Ask();
  // Prepares the run: the response is cleared. Needs no window. Benign.
  virtual Level Init();
  // Ends the run: a window still open is closed (a loop that never ran leaves
  // it so). Copes with any Init that returned early. Benign.
  virtual Level Kill();
  // Shows the remembered window again: on the screen and not hidden.
  virtual void Open();
  // Remembers `window`, primes the fields of an insert (PrimeFields), applies
  // the translator to the window's title and its controls' texts, disables
  // what the request does not allow (TakeDisableButton), gives FirstField the
  // focus and shows the window. `owner`, the window it belongs to, is only
  // remembered: the runtime places every window on its own.
  virtual void Open(runtime::Window& window, runtime::Window* owner);
  // Hook for an insert: gives the new record's variables their first values
  // before the window shows. The base does nothing.
  virtual void PrimeFields();
  // Hook before the record is saved; a level other than Benign refuses the
  // completion. The base accepts: Benign.
  virtual Level PrimeUpdate();
  // Force::No redraws every control from its variable. Force::Yes also applies
  // the translator to the texts again and gives FirstField the focus.
  virtual void Reset(Force force);
  // Redraws one control from its variable, dropping what was typed into it.
  virtual void RestoreField(int control);
  virtual Level Run();
  // This library has no update procedures to run for a record: the base
  // returns Benign.
  virtual Level Run(std::uint16_t number, std::uint8_t request);
  // Alerts the keys of the manager's items: the toolbar's keys.
  virtual void SetAlerts();
  // Ends the run with `response`: stores it and closes the window.
  virtual void SetResponse(std::uint8_t response);
  // A control was accepted. Benign: the manager goes on with the event.
  virtual Level TakeAccepted();
  // The form was completed (see above).
  virtual Level TakeCompleted();
  // The window was asked to close: the response becomes kRequestCancelled
  // unless one was given, and the window closes.
  virtual Level TakeCloseEvent();
  virtual Level TakeEvent();
  virtual Level TakeFieldEvent();
  // The highlight of a list moved. Benign.
  virtual Level TakeNewSelection();
  // A notification arrived for the thread. The base ignores it: Benign.
  virtual Level TakeNotify(std::uint32_t code, runtime::ThreadNumber thread, std::int32_t parameter);
  // Completion was refused: the focus goes back to FirstField and the rest of
  // the event is skipped (Level::Notify).
  virtual Level TakeRejected();
  // A select request was completed: ends the run with kRequestCompleted.
  virtual Level TakeSelected();
  virtual Level TakeWindowEvent();
  // Brings every bound variable up to date from the screen.
  virtual void Update();
  // Disables the controls the request does not allow: OkControl for a view.
  virtual void TakeDisableButton();
  // Write the record of an insert, change or delete; a level other than
  // Benign refuses the completion. The base writes nothing: Benign.
  virtual Level InsertAction();
  virtual Level ChangeAction();
  virtual Level DeleteAction();
  // What follows a saved change or insert; the base ends the run with
  // kRequestCompleted.
  virtual Level SaveOnChangeAction();
  virtual Level SaveOnInsertAction();

  // Items. A second item of a kind replaces the first; items are not owned
  // and must outlive their use by the manager.
  void AddItem(ToolbarClass& toolbar);
  void AddItem(TranslatorClass& translator);
  ToolbarClass* Toolbar() const;
  TranslatorClass* Translator() const;

  // The window given to Open; nullptr before.
  runtime::Window* GetWindow() const;
  runtime::Window* OwnerWindow() const;

  // Fields, set by the procedure before or in Init.
  std::uint8_t Request = kNoRequest;  // Level.h
  int FirstField = 0;                 // control that gets the focus first; 0: none
  ErrorClass* Errors = nullptr;       // the procedure's error manager, not owned
  // The thread's record-navigation request, held for the procedure; other
  // threads read it too, so only atomically.
  std::atomic<std::int32_t>* VCRRequest = nullptr;
  std::uint8_t Response = kNoResponse;  // how the run ended
  int OkControl = 0;                    // accepting it completes the form; 0: none
  int CancelControl = 0;                // accepting it cancels the run; 0: none

 private:
  void Translate();
  void FocusFirstField();

  struct Private;
  std::unique_ptr<Private> private_;
};

}  // namespace classlib
