/*
 * Drives one window from opening to result through virtual steps that call each other, so a
 * derived class can replace one step and keep the rest. The steps share the remembered window, the
 * toolbar and translator, and the public Request and Response. Control runs from Run through Init
 * and Ask into TakeEvent, which splits events between field and window handlers. A handler ends
 * the run by closing the window, which stops the loop in Ask; Response then tells Run what to
 * return. Steps that need the window mostly do nothing while none is remembered.
 */
#include "classlib/WindowManager.h"

#include <string>

#include "classlib/ToolbarClass.h"
#include "classlib/TranslatorClass.h"
#include "runtime/display/Display.h"
#include "runtime/window/Events.h"
#include "runtime/window/Window.h"

namespace classlib {

// None of these is owned, and Kill does not reset them, so GetWindow still returns the window
// after the run. The window must therefore outlive later calls on the manager.
struct WindowManager::Private {
  runtime::Window* window = nullptr;
  runtime::Window* owner = nullptr;
  ToolbarClass* toolbar = nullptr;
  TranslatorClass* translator = nullptr;
};

WindowManager::WindowManager() : private_(std::make_unique<Private>()) {}
WindowManager::~WindowManager() = default;

void WindowManager::Ask() {
  runtime::Window* window = private_->window;
  // The level TakeEvent returns is dropped here: a handler that returns Fatal or Notify does not
  // end the loop, only Accept() returning false does.
  if (window == nullptr) return;
  while (window->Accept()) TakeEvent();
}

Level WindowManager::Init() {
  Response = kNoResponse;
  return Level::Benign;
}

Level WindowManager::Kill() {
  // After a normal run the window is already closed. It is still open when Init opened it but
  // returned a level other than Benign, because Run then skips Ask.
  if (runtime::Window* window = private_->window; window != nullptr && !window->Closed()) window->Close();
  return Level::Benign;
}

void WindowManager::Open() {
  runtime::Window* window = private_->window;
  if (window == nullptr) return;
  if (window->Hidden(0)) window->SetHide(0, false);
  if (!window->Shown()) window->Show();
}

void WindowManager::Open(runtime::Window& window, runtime::Window* owner) {
  // Stored first because the steps below reach the window through this pointer and skip their work
  // while it is null. Request, OkControl, FirstField and the translator must be set by now, as
  // they are read before the window shows.
  private_->window = &window;
  private_->owner = owner;
  if (Request == kInsertRecord) PrimeFields();
  Translate();
  TakeDisableButton();
  FocusFirstField();
  window.Show();
}

void WindowManager::PrimeFields() {}

Level WindowManager::PrimeUpdate() { return Level::Benign; }

void WindowManager::Reset(Force force) {
  runtime::Window* window = private_->window;
  if (window == nullptr) return;
  if (force == Force::Yes) {
    Translate();
    FocusFirstField();
  }
  // Comes last so that the redraw follows the new texts and focus.
  window->Display();
}

void WindowManager::RestoreField(int control) {
  if (private_->window != nullptr && control != 0) private_->window->Display(control);
}

Level WindowManager::Run() {
  // A window that nobody could see could not be closed either, and its
  // procedure would wait for good: refused as Init refuses a window that must
  // not open. The runtime has said why.
  if (!runtime::WindowsCanShow()) return Level::Fatal;
  const Level init = Init();
  if (init == Level::Benign && private_->window != nullptr) Ask();
  const Level kill = Kill();
  if (init != Level::Benign) return init;
  if (kill != Level::Benign) return kill;
  // Without this a missing response, 0, would be returned as Level::Benign. Response 1 comes back
  // as Level{1}, which has no enumerator but is valid because Level has a fixed underlying type; a
  // response of 3 or 5 would read as Fatal or Notify.
  if (Response == kNoResponse) Response = kRequestCancelled;
  return Level{Response};
}

Level WindowManager::Run(std::uint16_t, std::uint8_t) { return Level::Benign; }

void WindowManager::SetAlerts() {
  // No other operation of this class calls SetAlerts, so the procedure calls it, after both the
  // window and the toolbar are set.
  if (private_->window != nullptr && private_->toolbar != nullptr) private_->toolbar->SetAlerts(*private_->window);
}

void WindowManager::SetResponse(std::uint8_t response) {
  Response = response;
  if (private_->window != nullptr) private_->window->Close();
}

Level WindowManager::TakeAccepted() { return Level::Benign; }

Level WindowManager::TakeCompleted() {
  // The variables must be current before PrimeUpdate and the actions look at them. For a change
  // (Request 2) that is accepted, SaveOnChangeAction sets Response to 1 and closes the window; if
  // ChangeAction refuses, Response stays as it was and the window stays open for correction.
  Update();
  if (PrimeUpdate() != Level::Benign) return TakeRejected();
  switch (Request) {
    case kInsertRecord:
      if (InsertAction() != Level::Benign) return TakeRejected();
      return SaveOnInsertAction();
    case kChangeRecord:
      if (ChangeAction() != Level::Benign) return TakeRejected();
      return SaveOnChangeAction();
    case kDeleteRecord:
      if (DeleteAction() != Level::Benign) return TakeRejected();
      SetResponse(kRequestCompleted);
      return Level::Benign;
    case kSelectRecord: return TakeSelected();
    case kViewRecord:
      // A view has nothing it may save.
      return TakeRejected();
    // No request, and numbers without a case such as 5, complete without calling an action.
    default: SetResponse(kRequestCompleted); return Level::Benign;
  }
}

Level WindowManager::TakeCloseEvent() {
  // Keeps a response that a handler stored without closing the window.
  if (Response == kNoResponse) Response = kRequestCancelled;
  if (private_->window != nullptr) private_->window->Close();
  return Level::Benign;
}

Level WindowManager::TakeEvent() {
  runtime::Window* window = private_->window;
  if (window == nullptr) return Level::Benign;
  if (window->Field() == 0) return TakeWindowEvent();
  const Level level = TakeFieldEvent();
  // Levels other than Notify, Fatal included, go on to the toolbar, whose level then replaces
  // them.
  if (level == Level::Notify || private_->toolbar == nullptr) return level;
  // The toolbar acts only on what the window's own handling let through.
  return private_->toolbar->TakeEvent(*window);
}

Level WindowManager::TakeFieldEvent() {
  // Needs a remembered window; TakeEvent has checked that before calling.
  runtime::Window& window = *private_->window;
  switch (window.Event()) {
    case runtime::event::kAccepted: {
      const Level level = TakeAccepted();
      if (level == Level::Notify) return level;
      const int control = window.Accepted();
      // The tests against 0 keep an unset control from matching. If both fields name the same
      // control, completing wins.
      if (OkControl != 0 && control == OkControl) return TakeCompleted();
      if (CancelControl != 0 && control == CancelControl) SetResponse(kRequestCancelled);
      return level;
    }
    case runtime::event::kNewSelection: return TakeNewSelection();
    default: return Level::Benign;
  }
}

Level WindowManager::TakeNewSelection() { return Level::Benign; }

Level WindowManager::TakeNotify(std::uint32_t, runtime::ThreadNumber, std::int32_t) { return Level::Benign; }

Level WindowManager::TakeRejected() {
  FocusFirstField();
  return Level::Notify;
}

Level WindowManager::TakeSelected() {
  SetResponse(kRequestCompleted);
  return Level::Benign;
}

Level WindowManager::TakeWindowEvent() {
  runtime::Window& window = *private_->window;
  switch (window.Event()) {
    case runtime::event::kCloseWindow: return TakeCloseEvent();
    case runtime::event::kNotify:
      return TakeNotify(window.NotifyCode(), window.NotifyThread(), window.NotifyParameter());
    case runtime::event::kOpenWindow:
      // The first picture shows the variables as Init left them.
      Reset(Force::No);
      return Level::Benign;
    default: return Level::Benign;
  }
}

void WindowManager::Update() {
  if (private_->window != nullptr) private_->window->Update();
}

void WindowManager::TakeDisableButton() {
  // Only disables: a later request other than view does not enable the button again.
  if (private_->window != nullptr && Request == kViewRecord && OkControl != 0)
    private_->window->SetDisable(OkControl, true);
}

Level WindowManager::InsertAction() { return Level::Benign; }
Level WindowManager::ChangeAction() { return Level::Benign; }
Level WindowManager::DeleteAction() { return Level::Benign; }

// An override that returns without calling SetResponse keeps the window open and the loop running.
Level WindowManager::SaveOnChangeAction() {
  SetResponse(kRequestCompleted);
  return Level::Benign;
}

Level WindowManager::SaveOnInsertAction() {
  SetResponse(kRequestCompleted);
  return Level::Benign;
}

void WindowManager::AddItem(ToolbarClass& toolbar) { private_->toolbar = &toolbar; }
// A translator added after Open takes effect at the next Reset(Force::Yes).
void WindowManager::AddItem(TranslatorClass& translator) { private_->translator = &translator; }
ToolbarClass* WindowManager::Toolbar() const { return private_->toolbar; }
TranslatorClass* WindowManager::Translator() const { return private_->translator; }

runtime::Window* WindowManager::GetWindow() const { return private_->window; }
runtime::Window* WindowManager::OwnerWindow() const { return private_->owner; }

void WindowManager::Translate() {
  runtime::Window* window = private_->window;
  const TranslatorClass* translator = private_->translator;
  if (window == nullptr || translator == nullptr) return;
  const auto translate = [translator](const std::string& text, auto&& set) {
    if (std::string translated = translator->Translate(text); translated != text) set(translated);
  };
  translate(window->Title(), [window](const std::string& text) { window->SetTitle(text); });
  for (const runtime::ControlDescription& control : window->Description().controls) {
    const int number = control.number;
    translate(window->Text(number), [window, number](const std::string& text) { window->SetText(number, text); });
  }
}

void WindowManager::FocusFirstField() {
  runtime::Window* window = private_->window;
  // A FirstField that the window's description lacks is passed over, leaving the focus where it
  // is.
  if (window != nullptr && FirstField != 0 && window->Description().Find(FirstField) != nullptr)
    window->Select(FirstField);
}

}  // namespace classlib
