#pragma once
// The suite's system-services library: access checks, control-level rights,
// the security definition of a procedure and a file service. Every call is
// synchronous on the caller's thread and traced as a "call" with its
// arguments exactly as passed. Its answers come from the suite's settings
// (Configure), which the host sets from its profile or a test from its own,
// or from a security store (UseSecurityStore, SecurityStore.h).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/ErrorClass.h"
#include "classlib/INIClass.h"
#include "runtime/queue/Queue.h"
#include "runtime/queue/RecordLayout.h"
#include "runtime/text/String.h"
#include "siblings/kvb40/Export.h"

namespace kvb40 {

struct KVB40_API KVBQUEUECTLRecord {
  runtime::String<41> NOMBRECONTROL;
};
static_assert(sizeof(KVBQUEUECTLRecord) == 41);

struct KVB40_API KVBQUEUECMPRecord {
  runtime::String<41> NOMBRECAMPO;
  runtime::String<41> ARCHIVO;
};
static_assert(sizeof(KVBQUEUECMPRecord) == 82);

// The records' fields by name, for readers that know the queues only by them.
KVB40_API const runtime::RecordLayout& KVBQUEUECTLLayout();
KVB40_API const runtime::RecordLayout& KVBQUEUECMPLayout();

using KVBQUEUECTLQueue = runtime::Queue<KVBQUEUECTLRecord>;
using KVBQUEUECMPQueue = runtime::Queue<KVBQUEUECMPRecord>;

// What the services answer. Keys are compared without trailing blanks and in
// upper case.
struct KVB40_API Answers {
  std::optional<std::set<std::string>> allow;   // nullopt: every key is granted
  std::set<std::string> deny;                   // refused whatever `allow` says
  std::string read_rights = "0";                // what LEERSPR answers
  std::map<std::string, std::string> controls;  // control name -> LEERSCC's two characters
};
// Answers from `answers` from now on, and from no database.
KVB40_API void Configure(Answers answers);
// The answers configured last.
KVB40_API Answers CurrentAnswers();

class SecurityStore;
class StoreLocator;
// Answers from the security store that `locator` names from now on (a file,
// or a database server; SecurityStore.h): O_VERIFI by the user's and the
// user's group's grants, LEERSPR and LEERSCC by what the store holds for the
// application and procedure (and group). The store already in use stays
// open when it is the same. The error when the store cannot be used (it
// names the store and never a password), and the answers stay as they were.
KVB40_API std::optional<std::string> UseSecurityStore(const StoreLocator& locator);
// The store the answers come from: the configured answers' (Storing()
// Storage::Answers) unless a security store was used since.
KVB40_API std::shared_ptr<SecurityStore> CurrentSecurityStore();
// A tree's questions are answered from what the store held when the tree
// opened: the first question on a thread reads the rights of its user and
// application once (one statement to the store), and the questions after it
// on that thread are answered from them, until the answers change in this
// process (another store used, the answers configured again, a write to the
// store committed). A question that the store could not answer is answered
// as refused: O_VERIFI 0, LEERSPR "1" and LEERSCC "1 " (the rights are read
// and the control is hidden), so that a failing store never shows what it
// may not have granted; the next question asks the store again. `report`
// hears the first failure, and the next only once the store has answered
// again, on the asking thread; empty: nobody does.
KVB40_API void SetStoreErrorReporter(std::function<void(const std::string&)> report);
// Tells that reporter `text` at once, on the calling thread: what the file
// could not be made to do where no window is left to say so.
KVB40_API void ReportStoreError(const std::string& text);

// Not 0 when `user` may run `procedure` in `application`.
KVB40_API std::uint8_t O_VERIFI(const char* user, std::string_view application, std::string_view procedure);

// Why O_VERIFI refused a procedure.
enum class RefusalCause {
  NothingAllowed,  // the answers allow no key at all
  NotAllowed,      // the answers allow other keys only
  Denied,          // the answers deny the key
  NoUser,          // with a database: no user is signed in
  UnknownUser,     // with a database: the user is not in it
  NotGranted,      // with a database: neither the user nor the user's group holds a grant of it
  StoreFailed,     // the database could not answer
};
struct KVB40_API AccessRefusal {
  // As O_VERIFI was asked, without trailing blanks.
  std::string user, application, procedure;
  RefusalCause cause = RefusalCause::NotGranted;
  std::string group;  // NotGranted: the user's group in the database
  std::string error;  // StoreFailed: what the database said
};
// `listen` hears every refusal of O_VERIFI, and why, on the asking thread
// before O_VERIFI returns; empty: nobody does. Returns once no call of the
// listener it replaces is running, so that a listener going away is never
// called after.
KVB40_API void SetRefusalListener(std::function<void(const AccessRefusal&)> listen);
// Whether control-level rights are to be read for the procedure ("1": yes).
KVB40_API std::string LEERSPR(std::string_view application, std::string_view procedure);
// The two characters SCCNOEJEC and SCCVER for one control and group.
KVB40_API std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                              std::string_view group, std::optional<std::uint8_t> option = std::nullopt);
// Hands a procedure's file-safe key to the file service, which records the
// request; the result, the name of the procedure's document file
// ("TavRIX_TreeApp.RTF"), is informative.
KVB40_API std::string O_TRAERTF(std::string_view file_key, std::string_view application, std::string_view module,
                                std::string_view procedure);
struct KVB40_API FileRequest {
  std::string file_key, application, module, procedure;  // as passed
  bool operator==(const FileRequest&) const = default;
};
KVB40_API std::vector<FileRequest> FileRequests();  // every request so far, oldest first
// The security definition of the procedure in KVB:PROCESO over the listed
// controls and fields: a window on the calling thread, titled with the
// procedure and listing the controls and then the fields ("CAMPO (ARCHIVO)");
// returns when the person closes it. Reads records of the two layouts above
// and changes neither queue.
KVB40_API void KVB045(runtime::QueueBase& controls, runtime::QueueBase& fields);

// KILL asks the security definitions still open to close, and cuts short a
// wait for another process's lock on the security database (LockWaits.h).
KVB40_API void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini);
KVB40_API void KILL();

}  // namespace kvb40
