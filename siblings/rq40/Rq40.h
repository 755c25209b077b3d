#pragma once
// The suite's shared data library: the signed-in user's context, the request
// passed between procedures, the registry of running procedures and the
// managers of the data files. Process-wide values are Shared<> (serialised
// inside); per-thread values are reached through the runtime's per-thread
// lookup and touch only the calling thread's copy.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "classlib/ErrorClass.h"
#include "classlib/FileManager.h"
#include "classlib/INIClass.h"
#include "runtime/text/String.h"
#include "runtime/thread/Thread.h"
#include "siblings/rq40/Export.h"
#include "siblings/rq40/Registry.h"
#include "siblings/rq40/Shared.h"

namespace rq40 {

struct RQ40_API KVBGroup {
  Shared<runtime::CString<31>> USUARIO;  // zero-terminated
  Shared<runtime::String<12>> APLICACION;
  Shared<runtime::String<4>> GRUPO;
  Shared<runtime::String<25>> PROCESO;
  Shared<std::uint8_t> A_ADI;
  Shared<std::uint8_t> A_MOD;
  Shared<std::uint8_t> A_BOR;
  Shared<std::uint8_t> A_VERONLY;
  Shared<runtime::CString<21>> OCULTAARBOL;  // zero-terminated; "1...": hide the tree after a start
  Shared<runtime::String<60>> CNFOPCION;
};

struct RQ40_API GLOGroup {
  Shared<runtime::String<1>> BOTON;
  Shared<std::uint8_t> ACENTOS;  // 1: the tree's search takes accented letters for their base letters
  Registry QVARIA;
};

extern RQ40_API KVBGroup KVB;
extern RQ40_API GLOGroup GLO;

// A per-thread value that reads and writes like a plain variable on the
// calling thread. Another thread may read it through ValuesOf(), so every
// access is atomic, the owner's too. ThisThreadsAtomic() hands on the calling
// thread's copy itself (a window manager keeps it), as the atomic it is: all
// that can be done through it is atomic, so the owner may use it while
// another thread reads the values.
template <class T>
class PerThreadValue {
 public:
  explicit PerThreadValue(int which) : which_(which) {}
  PerThreadValue& operator=(T value);
  operator T() const;
  std::atomic<T>& ThisThreadsAtomic() const;

 private:
  int which_;
};

// Instantiated in the library, for the values below.
extern template class RQ40_API PerThreadValue<std::uint8_t>;
extern template class RQ40_API PerThreadValue<std::int32_t>;

extern RQ40_API PerThreadValue<std::uint8_t> GLOBALREQUEST;
extern RQ40_API PerThreadValue<std::uint8_t> GLOBALRESPONSE;
extern RQ40_API PerThreadValue<std::int32_t> VCRREQUEST;

// The per-thread values of another thread, read safely; nullopt when that
// thread has no values (not started, ended, or, for a thread that was running
// before this library was loaded, not yet touched).
struct RQ40_API ThreadValues {
  std::uint8_t GLOBALREQUEST = 0;
  std::uint8_t GLOBALRESPONSE = 0;
  std::int32_t VCRREQUEST = 0;
};
RQ40_API std::optional<ThreadValues> ValuesOf(runtime::ThreadNumber thread);

// The managers of the suite's 345 data files, one set per thread, built on
// that thread's first call.
inline constexpr std::size_t kFileManagers = 345;
RQ40_API std::array<classlib::FileManager, kFileManagers>& FileManagers();  // the calling thread's
RQ40_API const char* FileLabel(std::size_t index);  // three or four letters; nullptr past the end

RQ40_API void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
RQ40_API void KILL();

}  // namespace rq40
