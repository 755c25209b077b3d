#pragma once
// The suite's system-services library: access checks, control-level rights,
// the security definition of a procedure and a file service. Every call is
// synchronous on the caller's thread and traced as a "call" with its
// arguments exactly as passed. Its answers come from the suite's settings
// (Configure), which the host sets from its profile or a test from its own.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "runtime/queue/Queue.h"
#include "runtime/text/String.h"

namespace kvb40 {

struct KVBQUEUECTLRecord {
  runtime::String<41> NOMBRECONTROL;
};
static_assert(sizeof(KVBQUEUECTLRecord) == 41);

struct KVBQUEUECMPRecord {
  runtime::String<41> NOMBRECAMPO;
  runtime::String<41> ARCHIVO;
};
static_assert(sizeof(KVBQUEUECMPRecord) == 82);

using KVBQUEUECTLQueue = runtime::Queue<KVBQUEUECTLRecord>;
using KVBQUEUECMPQueue = runtime::Queue<KVBQUEUECMPRecord>;

// What the services answer. Keys are compared without trailing blanks and in
// upper case.
struct Answers {
  std::optional<std::set<std::string>> allow;  // nullopt: every key is granted
  std::set<std::string> deny;                  // refused whatever `allow` says
  std::string read_rights = "0";               // what LEERSPR answers
  std::map<std::string, std::string> controls; // control name -> LEERSCC's two characters
};
void Configure(Answers answers);
Answers CurrentAnswers();

// Not 0 when `user` may run `procedure` in `application`.
std::uint8_t O_VERIFI(const char* user, std::string_view application, std::string_view procedure);
// Whether control-level rights are to be read for the procedure ("1": yes).
std::string LEERSPR(std::string_view application, std::string_view procedure);
// The two characters SCCNOEJEC and SCCVER for one control and group.
std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group, std::optional<std::uint8_t> option = std::nullopt);
// Hands a procedure's file-safe key to the file service; the result is informative.
std::string O_TRAERTF(std::string_view file_key, std::string_view application, std::string_view module,
                      std::string_view procedure);
// The security definition of the procedure in KVB:PROCESO over the listed
// controls and fields: a window on the calling thread; returns when it closes.
void KVB045(runtime::QueueBase& controls, runtime::QueueBase& fields);

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
void KILL();

}  // namespace kvb40
