/*
 * Wraps one fixed set of answers as a security store, so that callers ask it just as they would
 * ask a database. The store builds a single rights object when it is made and hands out that same
 * object for each tree, whoever asks. Questions about a procedure or a control are then answered
 * from that object, with names compared through Key. Requests that need a real database, reading
 * the contents or writing, get a fixed error text instead.
 */
#include "siblings/kvb40/AnswerStore.h"

#include <algorithm>
#include <utility>

#include "runtime/text/Text.h"
#include "siblings/kvb40/SecurityStore.h"

namespace kvb40 {
namespace {

constexpr std::size_t kRightsSize = 2;
constexpr const char* kNoDatabase = "sin base de datos de seguridad no hay donde guardar";

// What the answers give a tree: the same for every user, application and
// group.
class AnswersRights final : public TreeRights {
 public:
  explicit AnswersRights(Answers answers) : answers_(std::move(answers)) {}

  const Answers& Held() const { return answers_; }

  // Always true, so a thread keeps using these rights until the store or the rights generation
  // changes.
  bool Cover(std::optional<std::string_view>, std::string_view, std::optional<std::string_view>) const override {
    return true;
  }

  // The order decides the cause reported. With an empty `allow`, a key that is also in `deny`
  // gives NothingAllowed; with a filled one, a key in both lists gives Denied. An unset `allow`
  // refuses only what `deny` lists.
  std::optional<Refusal> Refuses(std::string_view procedure) const override {
    const std::string key = Key(procedure);
    const auto same = [&key](const std::string& listed) { return Key(listed) == key; };
    if (answers_.allow && answers_.allow->empty()) return Refusal{RefusalCause::NothingAllowed, {}};
    if (std::any_of(answers_.deny.begin(), answers_.deny.end(), same)) return Refusal{RefusalCause::Denied, {}};
    if (answers_.allow && std::none_of(answers_.allow->begin(), answers_.allow->end(), same)) {
      return Refusal{RefusalCause::NotAllowed, {}};
    }
    return std::nullopt;
  }

  std::string ReadRights(std::string_view) const override { return answers_.read_rights; }

  std::string ControlRights(std::string_view, std::string_view control, std::string_view) const override {
    const std::string key = Key(control);
    std::string rights;
    for (const auto& [name, value] : answers_.controls) {
      if (Key(name) == key) {
        rights = value;
        break;
      }
    }
    // Exactly two characters come back: "1" becomes "1 ", a longer value is cut, and an unlisted
    // control gives two blanks.
    rights.resize(kRightsSize, ' ');
    return rights;
  }

 private:
  const Answers answers_;
};

class OptionsStore final : public SecurityStore {
 public:
  explicit OptionsStore(Answers answers) : rights_(std::make_shared<const AnswersRights>(std::move(answers))) {}

  const Answers& Held() const { return rights_->Held(); }

  const std::string& Name() const override { return name_; }
  Storage Storing() const override { return Storage::Answers; }
  const std::string& ReadOnlyReason() const override { return reason_; }

  std::shared_ptr<const TreeRights> Rights(std::string_view, std::string_view, std::string_view,
                                           std::string&) override {
    // The error text is left untouched, which the caller takes as an answered question.
    return rights_;
  }
  std::optional<std::string> GroupOf(std::string_view, std::string&) override { return std::nullopt; }
  std::optional<std::map<std::string, std::string>> ControlRightsOf(std::string_view, std::string_view,
                                                                    std::string_view, std::string&) override {
    std::map<std::string, std::string> rights;
    for (const auto& [name, value] : Held().controls) {
      std::string two = value;
      two.resize(kRightsSize, ' ');
      // emplace keeps the first of two names with the same Key, the same one that ControlRights
      // finds: of "OK" and "ok", the value of "OK".
      rights.emplace(Key(name), std::move(two));
    }
    return rights;
  }
  std::optional<SecurityContents> Contents(std::string& error) override {
    error = reason_;
    return std::nullopt;
  }

 protected:
  // The change is never run; the returned reason tells the caller that nothing was written.
  std::string Transact(const std::function<void(SecurityWriter&)>&, std::chrono::milliseconds* waited) override {
    if (waited != nullptr) *waited = std::chrono::milliseconds(0);
    return reason_;
  }

 private:
  const std::shared_ptr<const AnswersRights> rights_;
  const std::string name_;
  const std::string reason_ = kNoDatabase;
};

}  // namespace

std::string Key(std::string_view text) { return runtime::Upper(runtime::Clip(text)); }

std::shared_ptr<SecurityStore> AnswersStore(Answers answers) {
  return std::make_shared<OptionsStore>(std::move(answers));
}

// The pointer leads into the store, so it is valid only while the caller keeps that store alive.
const Answers* AnswersOf(const SecurityStore& store) {
  const auto* options = dynamic_cast<const OptionsStore*>(&store);
  return options == nullptr ? nullptr : &options->Held();
}

}  // namespace kvb40
