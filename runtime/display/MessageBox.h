#pragma once
// Modal message boxes: what a window asks a display to show, and the answer.

#include <cstdint>
#include <string>

#include "runtime/base/Export.h"
#include "runtime/thread/Thread.h"

namespace runtime {

// Buttons are bits, so that a box offers several: Button::Yes | Button::No.
enum class Button : unsigned {
  None = 0,
  Ok = 1,
  Yes = 2,
  No = 4,
  Abort = 8,
  Retry = 16,
  Ignore = 32,
  Cancel = 64,
  Help = 128,
};
constexpr unsigned operator|(Button a, Button b) { return unsigned(a) | unsigned(b); }
constexpr unsigned operator|(unsigned a, Button b) { return a | unsigned(b); }

enum class MessageIcon { None, Exclamation, Information, Question, Error };

using MessageId = std::uint64_t;

struct TAVRT_API MessageRequest {
  MessageId id = 0;
  std::uint64_t window = 0;  // the window it stands over; 0 for none
  ThreadNumber thread = kNoThread;
  std::string text;  // ISO 8859-1, exactly as passed
  std::string title;
  MessageIcon icon = MessageIcon::None;
  unsigned buttons = 0;  // Button bits
  Button default_button = Button::None;
  int mode = 0;
};

// What a box closed without pressing a button answers: Cancel when offered,
// else No, else the default button, else the first button offered.
TAVRT_API Button ClosedAnswer(const MessageRequest& request);

// Lower-case names: "exclamation", "yes", ... ; "none" for None.
TAVRT_API const char* Name(MessageIcon icon);
TAVRT_API const char* Name(Button button);

}  // namespace runtime
