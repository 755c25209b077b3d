// Screen values and the variables behind them. An entry shows its variable's
// text (a number through the entry's picture); a check box shows its
// true_value when the variable equals it and its false_value otherwise.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "runtime/text/Text.h"
#include "runtime/window/WindowPrivate.h"

namespace runtime {
namespace {

std::string TrueValue(const ControlState& control) {
  const std::string& value = control.description->true_value;
  return value.empty() ? "1" : value;
}

std::string FalseValue(const ControlState& control) {
  const std::string& value = control.description->false_value;
  return value.empty() ? "0" : value;
}

std::string TextOf(const TextBinding& text) {
  if (text.data == nullptr) return {};
  if (text.zero_terminated) {
    const void* zero = std::memchr(text.data, '\0', text.size);
    const std::size_t length =
        zero == nullptr ? text.size : static_cast<std::size_t>(static_cast<const char*>(zero) - text.data);
    return std::string(text.data, length);
  }
  return std::string(Clip(std::string_view(text.data, text.size)));
}

void WriteText(const TextBinding& text, std::string_view value) {
  if (text.data == nullptr || text.size == 0) return;
  if (text.zero_terminated) {
    const std::size_t length = std::min(value.size(), text.size - 1);
    std::memcpy(text.data, value.data(), length);
    std::memset(text.data + length, '\0', text.size - length);
  } else {
    const std::size_t length = std::min(value.size(), text.size);
    std::memcpy(text.data, value.data(), length);
    std::memset(text.data + length, ' ', text.size - length);
  }
}

// A number typed by a person: leading blanks skipped, anything that is not a
// number reads as 0, and the value is kept to the variable's range.
long long ParseNumber(const std::string& text, long long low, long long high) {
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) return 0;
  if (errno == ERANGE) value = text.find('-') != std::string::npos ? low : high;
  return std::clamp(value, low, high);
}

std::string NumberText(long long value, const std::optional<Picture>& picture) {
  if (picture && picture->kind == PictureKind::Number) return FormatNumber(value, *picture);
  return std::to_string(value);
}

// The variable's value as text, or nullopt for a control bound to nothing.
std::optional<std::string> VariableText(const ControlState& control) {
  const Binding::Variant& binding = control.binding.Get();
  if (const auto* text = std::get_if<TextBinding>(&binding)) return TextOf(*text);
  if (const auto* byte = std::get_if<ByteBinding>(&binding)) {
    if (byte->value != nullptr) return NumberText(*byte->value, control.picture);
  }
  if (const auto* number = std::get_if<LongBinding>(&binding)) {
    if (number->value != nullptr) return NumberText(*number->value, control.picture);
  }
  return std::nullopt;
}

std::string CutToPicture(std::string value, const std::optional<Picture>& picture) {
  if (picture && value.size() > picture->width) value.resize(picture->width);
  return value;
}

}  // namespace

void Window::Private::ScreenFromVariable(ControlState& control) {
  switch (control.Kind()) {
    case ControlKind::Entry:
      if (std::optional<std::string> text = VariableText(control)) {
        control.screen = CutToPicture(std::move(*text), control.picture);
      }
      break;
    case ControlKind::Check: {
      const std::optional<std::string> text = VariableText(control);
      if (text) {
        control.screen = *text == TrueValue(control) ? TrueValue(control) : FalseValue(control);
      } else if (control.screen.empty()) {
        control.screen = FalseValue(control);  // unbound: starts unticked, then keeps its state
      }
      break;
    }
    default:
      // Lists draw from their queue; other kinds have no value.
      break;
  }
}

void Window::Private::VariableFromScreen(ControlState& control) {
  if (control.Kind() != ControlKind::Entry && control.Kind() != ControlKind::Check) return;
  const Binding::Variant& binding = control.binding.Get();
  if (const auto* text = std::get_if<TextBinding>(&binding)) {
    WriteText(*text, control.screen);
  } else if (const auto* byte = std::get_if<ByteBinding>(&binding)) {
    if (byte->value != nullptr) {
      *byte->value = static_cast<std::uint8_t>(ParseNumber(control.screen, 0, 255));
    }
  } else if (const auto* number = std::get_if<LongBinding>(&binding)) {
    if (number->value != nullptr) {
      *number->value = static_cast<std::int32_t>(ParseNumber(control.screen, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
    }
  }
}

void Window::Private::SetScreenFromInput(ControlState& control, std::string value) {
  if (control.Kind() == ControlKind::Entry) {
    control.screen = CutToPicture(std::move(value), control.picture);
  } else if (control.Kind() == ControlKind::Check) {
    control.screen = std::move(value);
  }
}

}  // namespace runtime
