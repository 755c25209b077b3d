/*
 * Turns a message request into what a box shows. The kButtons table holds both the order and the
 * captions, so BoxButtons and Caption draw on the same set of buttons, while BoxLines works on the
 * text alone. No state is kept between calls.
 */
#include "runtime/display/BoxLayout.h"

#include <array>

namespace runtime {
namespace {

struct ButtonCaption {
  Button button;
  const char* caption;
};

// In the order the box lays them out.
constexpr std::array<ButtonCaption, 8> kButtons{{
    {Button::Ok, "Aceptar"},
    {Button::Yes, "&S\xED"},
    {Button::No, "&No"},
    {Button::Abort, "&Anular"},
    {Button::Retry, "&Reintentar"},
    {Button::Ignore, "&Omitir"},
    {Button::Cancel, "Cancelar"},
    {Button::Help, "Ayuda"},
}};

}  // namespace

std::vector<Button> BoxButtons(const MessageRequest& request) {
  unsigned offered = request.buttons;
  // Help's bit is masked out before the test, so a request of Help alone yields Ok, then Help.
  if ((offered & ~unsigned(Button::Help)) == 0) offered |= unsigned(Button::Ok);
  std::vector<Button> buttons;
  for (const ButtonCaption& known : kButtons) {
    if (offered & unsigned(known.button)) buttons.push_back(known.button);
  }
  return buttons;
}

const char* Caption(Button button) {
  for (const ButtonCaption& known : kButtons) {
    if (known.button == button) return known.caption;
  }
  return "";
}

std::vector<std::string> BoxLines(std::string_view text) {
  // Starting with one empty line makes an empty text give one line, and "a|" give "a" and "".
  std::vector<std::string> lines(1);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char byte = text[at];
    if (byte == '|' || byte == '\n') {
      lines.emplace_back();
    } else if (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      lines.emplace_back();
      ++at;
    } else {
      lines.back() += byte;
    }
  }
  return lines;
}

}  // namespace runtime
