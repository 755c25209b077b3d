// Modal message boxes over a window.

#include "runtime/display/Display.h"
#include "runtime/display/OpenMessages.h"
#include "runtime/trace/Trace.h"
#include "runtime/window/WindowPrivate.h"

namespace runtime {
namespace {

// Builds the "message" event from the request alone; a default button of None becomes an empty
// value instead of a name.
void TraceMessage(const MessageRequest& request) {
  TraceList buttons;
  // Tests the mask one bit at a time, from 1 up to and including Help, so the names come out in
  // bit order; bits above Help are not listed.
  for (unsigned bit = 1; bit <= unsigned(Button::Help); bit <<= 1) {
    if (request.buttons & bit) buttons.emplace_back(Name(static_cast<Button>(bit)));
  }
  TraceObject message{
      {"title", request.title},
      {"text", request.text},
      {"icon", Name(request.icon)},
      {"buttons", std::move(buttons)},
      {"default", request.default_button == Button::None ? TraceValue() : TraceValue(Name(request.default_button))},
  };
  Trace(TraceEvent{"message", {{"message", std::move(message)}}});
}

}  // namespace

Button Window::Message(std::string_view text, std::string_view title, MessageIcon icon, unsigned buttons,
                       Button default_button, int mode) {
  Private& p = *private_;
  p.CheckOwner("Message");
  auto request = std::make_shared<MessageRequest>();
  request->id = detail::NextMessageId();
  request->window = p.id;
  request->thread = p.owner;
  request->text = std::string(text);
  request->title = std::string(title);
  request->icon = icon;
  request->buttons = buttons;
  request->default_button = default_button;
  request->mode = mode;
  if (Tracing()) TraceMessage(*request);

  // A box stands on the display its window was shown on; over a window not
  // shown, on the one windows are shown on now.
  std::shared_ptr<detail::DisplaySlot> display = p.display ? p.display : detail::DisplayForShowing();
  if (!display) return ClosedAnswer(*request);
  // The person reads the box over the window as it stands now.
  p.PublishIfChanged();
  const ModalTicket ticket = BeginModal();
  const MessageId id = request->id;
  // Known before the display hears of it, since it may answer at once; kept
  // with the display, which answers it as closed should it go first.
  detail::OpenMessage(request, ticket);
  if (!display->KeepBox(id) || !display->Use([&](runtime::Display& on) { on.MessageOpened(request); })) {
    // The display went while the box was being opened: nobody can answer it.
    display->DropBox(id);
    AnswerModal(ticket, static_cast<int>(ClosedAnswer(*request)));
  }
  const int answer = WaitModal(ticket);
  detail::CloseMessage(id);
  display->DropBox(id);
  display->Use([&](runtime::Display& on) { on.MessageClosed(id); });
  return static_cast<Button>(answer);
}

}  // namespace runtime
