// O_VERIFI, LEERSPR and LEERSCC: the access check and the control-level
// rights, answered from the security store in use (the configured answers
// are one).

#include <atomic>
#include <mutex>
#include <string>

#include "runtime/text/Text.h"
#include "runtime/thread/PerThread.h"
#include "siblings/kit/CallTrace.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/kvb40/SecurityStore.h"
#include "siblings/rq40/Rq40.h"

namespace kvb40 {
namespace {

// What a failing store answers: refused, and the controls hidden.
constexpr const char* kRefusedReadRights = "1";
constexpr const char* kRefusedControlRights = "1 ";

struct Source {
  std::mutex mutex;
  std::shared_ptr<SecurityStore> store = AnswersStore({});  // guarded by mutex; never null
  std::optional<StoreLocator> locator;                      // guarded by mutex: the store's, unless answers
  Answers answers;                                          // guarded by mutex: configured last
  std::function<void(const std::string&)> reporter;         // guarded by mutex
  // Whether the store is failing: its first failure is reported, the next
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

std::shared_ptr<SecurityStore> Store() {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  return source.store;
}

// After each question to the store: `error` empty when it answered.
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

// The rights a thread's questions are answered from: those read for its
// tree when it opened.
struct ThreadRights {
  // Read from; held weakly, so that a store the process has stopped using
  // closes its file or its connections at once, also while this thread asks
  // nothing more (Windows keeps an open file from being removed). A store
  // gone is never taken for another one made at its address.
  std::weak_ptr<SecurityStore> store;
  std::uint64_t generation = 0;
  std::string user;  // as the first question named it
  std::shared_ptr<const TreeRights> rights;
};

runtime::PerThread<ThreadRights>& Asked() {
  static runtime::PerThread<ThreadRights> asked(runtime::PerThreadBuild::OnFirstUse);
  return asked;
}

// The rights that answer a question of this thread about `user` (nullopt:
// the one its rights were read for, else the one signed in), `application`
// and `group` (nullopt: none; the rights are read with the signed-in user's
// group besides the user's own): those already read, when they cover the
// question and nothing changed since, else read now. nullptr with `error`
// when the store could not answer.
std::shared_ptr<const TreeRights> RightsFor(std::optional<std::string_view> user, std::string_view application,
                                            std::optional<std::string_view> group, std::string& error) {
  const std::uint64_t generation = RightsGeneration();
  std::shared_ptr<SecurityStore> store = Store();
  ThreadRights& asked = Asked().Get();
  const bool current = asked.rights && asked.store.lock() == store && asked.generation == generation;
  if (current && asked.rights->Cover(user, application, group)) return asked.rights;
  std::string who;
  if (user) {
    who = std::string(*user);
  } else if (current && asked.rights->Cover(std::nullopt, application, std::nullopt)) {
    who = asked.user;
  } else {
    who = rq40::KVB.USUARIO.Get().Str();
  }
  const std::string also = group ? std::string(*group) : rq40::KVB.GRUPO.Get().Str();
  std::shared_ptr<const TreeRights> rights = store->Rights(who, application, also, error);
  Answered(error);
  if (!rights) return nullptr;
  asked = ThreadRights{store, generation, std::move(who), rights};
  return rights;
}

}  // namespace

void Configure(Answers answers) {
  std::shared_ptr<SecurityStore> replaced;  // let go outside the lock
  {
    Source& source = TheSource();
    std::lock_guard lock(source.mutex);
    replaced = std::move(source.store);
    source.store = AnswersStore(answers);
    source.answers = std::move(answers);
    source.locator.reset();
    source.failing.store(false);
  }
  RightsChanged();
}

Answers CurrentAnswers() {
  Source& source = TheSource();
  std::lock_guard lock(source.mutex);
  return source.answers;
}

std::optional<std::string> UseSecurityStore(const StoreLocator& locator) {
  Source& source = TheSource();
  {
    std::lock_guard lock(source.mutex);
    if (source.locator == locator) return std::nullopt;
  }
  std::string error;
  std::shared_ptr<SecurityStore> store = OpenSecurityStore(locator, Making::No, error);
  if (!store) return error;
  std::shared_ptr<SecurityStore> replaced;
  {
    std::lock_guard lock(source.mutex);
    replaced = std::move(source.store);
    source.store = std::move(store);
    source.locator = locator;
    source.failing.store(false);
  }
  RightsChanged();
  return std::nullopt;
}

std::shared_ptr<SecurityStore> CurrentSecurityStore() { return Store(); }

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
  const std::string who = user == nullptr ? "" : user;
  std::string error;
  const std::shared_ptr<const TreeRights> rights = RightsFor(who, application, std::nullopt, error);
  std::optional<Refusal> refused;
  if (rights) {
    refused = rights->Refuses(procedure);
  } else {
    refused = Refusal{RefusalCause::StoreFailed, {}};
  }
  const std::uint8_t granted = refused ? 0 : 1;
  if (refused && TheListener().set.load()) {
    AccessRefusal refusal;
    refusal.user = runtime::Clip(who);
    refusal.application = runtime::Clip(application);
    refusal.procedure = runtime::Clip(procedure);
    refusal.cause = refused->cause;
    refusal.group = std::move(refused->group);
    refusal.error = std::move(error);
    Tell(refusal);
  }
  if (runtime::Tracing()) {
    siblingkit::TraceCall("O_VERIFI", {siblingkit::TextArg(user), application, procedure}, int{granted});
  }
  return granted;
}

std::string LEERSPR(std::string_view application, std::string_view procedure) {
  std::string error;
  const std::shared_ptr<const TreeRights> rights = RightsFor(std::nullopt, application, std::nullopt, error);
  const std::string answer = rights ? rights->ReadRights(procedure) : kRefusedReadRights;
  if (runtime::Tracing()) siblingkit::TraceCall("LEERSPR", {application, procedure}, answer);
  return answer;
}

std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group, std::optional<std::uint8_t> option) {
  std::string error;
  const std::shared_ptr<const TreeRights> rights = RightsFor(std::nullopt, application, group, error);
  const std::string answer = rights ? rights->ControlRights(procedure, control, group) : kRefusedControlRights;
  if (runtime::Tracing()) {
    runtime::TraceList args = {application, procedure, control, group};
    // The fifth argument is reported only when it was passed.
    if (option) args.emplace_back(int{*option});
    siblingkit::TraceCall("LEERSCC", std::move(args), answer);
  }
  return answer;
}

void SetRefusalListener(std::function<void(const AccessRefusal&)> listen) {
  Listener& listener = TheListener();
  std::lock_guard lock(listener.mutex);
  listener.set.store(static_cast<bool>(listen));
  listener.listen = std::move(listen);
}

}  // namespace kvb40
