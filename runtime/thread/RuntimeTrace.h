#pragma once
// The traces the thread runtime itself emits. Each builds its event only when
// a sink is installed; callers hold no runtime lock.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/base/Export.h"
#include "runtime/thread/Thread.h"

namespace runtime::detail {

enum class Fate { Delivered, Dropped };

// `thread` is kNoThread for a start that failed.
TAVRT_API void TraceStart(std::string_view name, ThreadNumber thread, std::size_t stack_bytes,
                          const std::optional<std::string>& parameter, ThreadNumber from);
TAVRT_API void TracePost(int event, int control, ThreadNumber to, ThreadNumber from, Fate fate);
TAVRT_API void TraceNotify(std::uint32_t code, std::int32_t parameter, ThreadNumber to, ThreadNumber from, Fate fate);
TAVRT_API void TraceReturned(std::string_view name, ThreadNumber thread, const std::optional<std::string>& exception);

}  // namespace runtime::detail
