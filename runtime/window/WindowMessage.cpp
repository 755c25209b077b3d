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
  // Traced before the display is looked up, so a box that no display shows is recorded too.
  if (Tracing()) TraceMessage(*request);

  runtime::Display* display = CurrentDisplay();
  // With no display nobody can answer, so ClosedAnswer supplies the result before a ticket is
  // begun.
  if (display == nullptr) return ClosedAnswer(*request);
  // The person reads the box over the window as it stands now.
  p.PublishIfChanged();
  const ModalTicket ticket = BeginModal();
  // Known before the display hears of it, since it may answer at once.
  detail::OpenMessage(request->id, ticket);
  // Copied out first: the move below leaves request null, and both closing calls still need the
  // id.
  const MessageId id = request->id;
  display->MessageOpened(std::move(request));
  const int answer = WaitModal(ticket);
  detail::CloseMessage(id);
  display->MessageClosed(id);
  return static_cast<Button>(answer);
}

}  // namespace runtime
