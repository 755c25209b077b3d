// O_VERIFI, LEERSPR and LEERSCC: the access check and the control-level
// rights, answered from the configured answers or from the security database.

#include <atomic>
#include <mutex>
#include <string>

#include "runtime/text/Text.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityDatabase.h"

namespace kvb40 {
namespace {

// What a failing database answers: refused, and the controls hidden.
constexpr const char* kRefusedReadRights = "1";
constexpr const char* kRefusedControlRights = "1 ";
constexpr std::size_t kRightsSize = 2;

struct Source {
  std::mutex mutex;
  std::shared_ptr<SecurityDatabase> database;        // guarded by mutex; nullptr: the answers
  std::function<void(const std::string&)> reporter;  // guarded by mutex
  // Whether the file is failing: its first failure is reported, the next
  // ones only once it has answered again.
  std::atomic<bool> failing{false};
};

Source& TheSource() {
  static Source source;
  return source;
}

// Who hears the refusals. The listener is called under its lock, so that
// replacing it waits for the calls of the one before.
struct Listener {
  std::mutex mutex;
  std::function<void(const AccessRefusal&)> listen;  // guarded by mutex
  std::atomic<bool> set{false};  // whether `listen` is, so that nobody's asked why when nobody listens
};

Listener& TheListener() {
  static Listener listener;
  return listener;
}

void Tell(const AccessRefusal& refusal) {
  Listener& listener = TheListener();
  std::lock_guard lock(listener.mutex);
  if (listener.listen) listener.listen(refusal);
}

// Why the database refused: the user's record tells an unknown user from
// one without the grant.
void TellDatabaseRefusal(SecurityDatabase& database, AccessRefusal refusal, std::string error) {
  if (error.empty() && refusal.user.empty()) {
    refusal.cause = RefusalCause::NoUser;
  } else if (error.empty()) {
    const std::optional<std::string> group = database.GroupOf(refusal.user, error);
    refusal.cause = group ? RefusalCause::NotGranted : RefusalCause::UnknownUser;
    refusal.group = group.value_or("");
  }
  if (!error.empty()) {
    refusal.cause = RefusalCause::StoreFailed;
    refusal.error = std::move(error);
  }
  Tell(refusal);
}

std::shared_ptr<SecurityDatabase> Database() {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  return source.database;
}

// After each question to the database: `error` empty when it answered.
void Answered(const std::string& error) {
  Source& source = TheSource();
  if (error.empty()) {
    if (source.failing.load(std::memory_order_relaxed)) source.failing.store(false);
    return;
  }
  if (source.failing.exchange(true)) return;
  std::function<void(const std::string&)> reporter;
  {
    std::lock_guard lock(source.mutex);
    reporter = source.reporter;
  }
  if (reporter) reporter(error + "; answered as refused");
}

}  // namespace

void Configure(Answers answers) {
  AnswerStore::Instance().Set(std::move(answers));
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  source.database.reset();
}

Answers CurrentAnswers() { return AnswerStore::Instance().Get(); }

std::optional<std::string> UseSecurityDatabase(const std::string& path) {
  if (const auto current = Database(); current != nullptr && current->Path() == path) return std::nullopt;
  std::string error;
  std::shared_ptr<SecurityDatabase> database = SecurityDatabase::Open(path, error);
  if (!database) return error;
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  source.database = std::move(database);
  source.failing.store(false);
  return std::nullopt;
}

std::shared_ptr<SecurityDatabase> CurrentSecurityDatabase() { return Database(); }

void SetStoreErrorReporter(std::function<void(const std::string&)> report) {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  source.reporter = std::move(report);
}

void ReportStoreError(const std::string& text) {
  std::function<void(const std::string&)> reporter;
  {
    Source& source = TheSource();
    std::lock_guard lock(source.mutex);
    reporter = source.reporter;
  }
  if (reporter) reporter(text);
}

std::uint8_t O_VERIFI(const char* user, std::string_view application, std::string_view procedure) {
  std::uint8_t granted = 0;
  const bool listened = TheListener().set.load();
  const auto refusal = [&] {
    AccessRefusal refusal;
    refusal.user = runtime::Clip(user == nullptr ? "" : user);
    refusal.application = runtime::Clip(application);
    refusal.procedure = runtime::Clip(procedure);
    return refusal;
  };
  if (const auto database = Database()) {
    std::string error;
    granted = database->Granted(user == nullptr ? "" : user, application, procedure, error) ? 1 : 0;
    Answered(error);
    if (!granted && listened) TellDatabaseRefusal(*database, refusal(), std::move(error));
  } else {
    const std::optional<RefusalCause> cause = AnswerStore::Instance().Refuses(procedure);
    granted = cause ? 0 : 1;
    if (cause && listened) {
      AccessRefusal refused = refusal();
      refused.cause = *cause;
      Tell(refused);
    }
  }
  if (runtime::Tracing()) {
    siblingkit::TraceCall("O_VERIFI", {siblingkit::TextArg(user), application, procedure}, int{granted});
  }
  return granted;
}

std::string LEERSPR(std::string_view application, std::string_view procedure) {
  std::string rights;
  if (const auto database = Database()) {
    std::string error;
    rights = database->ReadRights(application, procedure, error).value_or("0");
    Answered(error);
    if (!error.empty()) rights = kRefusedReadRights;
  } else {
    rights = AnswerStore::Instance().ReadRights();
  }
  if (runtime::Tracing()) siblingkit::TraceCall("LEERSPR", {application, procedure}, rights);
  return rights;
}

std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group, std::optional<std::uint8_t> option) {
  std::string rights;
  if (const auto database = Database()) {
    std::string error;
    rights = database->ControlRights(application, procedure, control, group, error).value_or("");
    Answered(error);
    if (!error.empty()) rights = kRefusedControlRights;
    rights.resize(kRightsSize, ' ');
  } else {
    rights = AnswerStore::Instance().ControlRights(control);
  }
  if (runtime::Tracing()) {
    runtime::TraceList args = {application, procedure, control, group};
    // The fifth argument is reported only when it was passed.
    if (option) args.emplace_back(int{*option});
    siblingkit::TraceCall("LEERSCC", std::move(args), rights);
  }
  return rights;
}

void SetRefusalListener(std::function<void(const AccessRefusal&)> listen) {
  Listener& listener = TheListener();
  std::lock_guard lock(listener.mutex);
  listener.set.store(static_cast<bool>(listen));
  listener.listen = std::move(listen);
}

}  // namespace kvb40
