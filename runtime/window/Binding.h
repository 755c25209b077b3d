#pragma once
// The variable a control is bound to. A Window reads and writes it only on
// its own thread: screen to variable when the control is accepted and on
// Update(), variable to screen on Display(). A list bound to a queue shows the
// queue's records as its rows and reads them whenever it is drawn.

#include <cstddef>
#include <cstdint>
#include <variant>

#include "runtime/base/Export.h"
#include "runtime/queue/Queue.h"
#include "runtime/text/String.h"

namespace runtime {

struct TAVRT_API TextBinding {
  char* data = nullptr;
  std::size_t size = 0;
  bool zero_terminated = false;  // CString rather than String
};
struct TAVRT_API ByteBinding {
  std::uint8_t* value = nullptr;
};
struct TAVRT_API LongBinding {
  std::int32_t* value = nullptr;
};
struct TAVRT_API QueueBinding {
  QueueBase* queue = nullptr;
};

class TAVRT_API Binding {
 public:
  using Variant = std::variant<std::monostate, TextBinding, ByteBinding, LongBinding, QueueBinding>;
  Binding() = default;
  template <std::size_t N>
  static Binding Of(String<N>& text) {
    return Binding(TextBinding{text.Data(), N, false});
  }
  template <std::size_t N>
  static Binding Of(CString<N>& text) {
    return Binding(TextBinding{text.Data(), N, true});
  }
  static Binding Of(std::uint8_t& value) { return Binding(ByteBinding{&value}); }
  static Binding Of(std::int32_t& value) { return Binding(LongBinding{&value}); }
  static Binding Of(QueueBase& queue) { return Binding(QueueBinding{&queue}); }

  const Variant& Get() const { return value_; }
  bool IsQueue() const { return std::holds_alternative<QueueBinding>(value_); }

 private:
  explicit Binding(Variant value) : value_(value) {}
  Variant value_;
};

}  // namespace runtime
