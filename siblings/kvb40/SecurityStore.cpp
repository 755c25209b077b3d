/*
 * Turns the edits of callers into rows of a backend, and the rows of a backend into answers. An
 * edit goes through SecurityWriter, which checks its texts, brings them to the stored form and
 * hands them to a StoreTransaction; one refused text fails that transaction, and the edits after
 * it do nothing. Rows read for a tree become an object that is asked in memory by the same key
 * form, so both sides must build keys alike. A process-wide counter moves after a committed write
 * and tells holders of earlier answers to read again.
 */
#include "siblings/kvb40/SecurityStore.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "runtime/text/Latin1.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/SecurityDatabase.h"
#include "siblings/kvb40/ServerStore.h"

namespace kvb40 {
namespace {

// The limit of SecurityField::ControlRights and the CHECK on the rights column say 2 as well; the
// three must agree.
constexpr std::size_t kRightsSize = 2;
constexpr const char* kNoRights = "  ";
constexpr const char* kNotRead = "0";

// One counter for all stores of the process: a write to one also makes rights read from another
// look old.
std::atomic<std::uint64_t> generation{1};

// The kind decides which limit a grantee meets: "VENTAS" fits a user's name but is too long for a
// group of four characters.
SecurityField GranteeField(Grantee kind) { return kind == Grantee::User ? SecurityField::User : SecurityField::Group; }

// The two characters of a control's rights, blank-padded.
std::string TwoCharacters(std::string_view rights) {
  // Cuts, then pads: "A" becomes "A ", an empty text two blanks, and "AB  " becomes "AB".
  std::string two(rights.substr(0, kRightsSize));
  two.resize(kRightsSize, ' ');
  return two;
}

// A store's rights for one tree.
class StoredTreeRights final : public TreeRights {
 public:
  explicit StoredTreeRights(StoredRights rows) : rows_(std::move(rows)) {
    // The binary search in Refuses needs this order. A key that comes twice, granted to the user
    // and to the group, does no harm.
    std::sort(rows_.granted.begin(), rows_.granted.end());
  }

  bool Cover(std::optional<std::string_view> user, std::string_view application,
             std::optional<std::string_view> group) const override {
    if (StoredKey(application) != rows_.application) return false;
    if (user && StoredKey(*user) != rows_.user) return false;
    // A group that was not read must be turned away here: ControlRights would find no row for it
    // and answer two blanks, whatever the store holds.
    return !group || Holds(StoredKey(*group));
  }

  std::optional<Refusal> Refuses(std::string_view procedure) const override {
    // Tested before the group, so that an empty name is reported as NoUser even though no group
    // was found for it either.
    if (rows_.user.empty()) return Refusal{RefusalCause::NoUser, {}};
    // Without a row in users the grants are not looked at, even if some name this user.
    if (!rows_.group) return Refusal{RefusalCause::UnknownUser, {}};
    const auto granted = [this](const std::string& key) {
      return std::binary_search(rows_.granted.begin(), rows_.granted.end(), key);
    };
    if (granted(StoredKey(procedure)) || granted(kEveryProcedure)) return std::nullopt;
    return Refusal{RefusalCause::NotGranted, runtime::Utf8ToLatin1(*rows_.group).text};
  }

  std::string ReadRights(std::string_view procedure) const override {
    const auto found = rows_.read_rights.find(StoredKey(procedure));
    return found == rows_.read_rights.end() ? kNotRead : runtime::Utf8ToLatin1(found->second).text;
  }

  std::string ControlRights(std::string_view procedure, std::string_view control,
                            std::string_view group) const override {
    const auto found = rows_.controls.find({StoredKey(procedure), StoredKey(control), StoredKey(group)});
    return TwoCharacters(found == rows_.controls.end() ? kNoRights : runtime::Utf8ToLatin1(found->second).text);
  }

 private:
  // For a user not in the store rows_.group is nullopt and equals no text, so just the asked group
  // counts.
  bool Holds(const std::string& group) const { return group == rows_.asked_group || group == rows_.group; }

  StoredRights rows_;
};

}  // namespace

// Key() works on the ISO 8859-1 text, where a character is one byte; the change to UTF-8 comes
// after it.
std::string StoredKey(std::string_view latin1) { return runtime::Latin1ToUtf8(Key(latin1)); }
std::string StoredText(std::string_view latin1) { return runtime::Latin1ToUtf8(latin1); }
const char* GranteeKindText(Grantee kind) { return kind == Grantee::User ? "user" : "group"; }

TreeRights::~TreeRights() = default;
StoreTransaction::~StoreTransaction() = default;
SecurityStore::~SecurityStore() = default;

std::shared_ptr<const TreeRights> RightsOf(StoredRights rows) {
  return std::make_shared<const StoredTreeRights>(std::move(rows));
}

bool SecurityWriter::Holds(std::initializer_list<std::pair<SecurityField, std::string_view>> texts) {
  if (transaction_.Failed()) return false;
  for (const auto& [field, text] : texts) {
    if (std::optional<std::string> refusal = FieldRefusal(field, text)) {
      // Fails the whole transaction and not this edit alone: of ten users added in one Write, one
      // with a group of seven characters keeps all ten out.
      transaction_.Fail(transaction_.Name() + ": " + *refusal);
      return false;
    }
  }
  return true;
}

void SecurityWriter::AddUser(std::string_view name, std::string_view group) {
  if (!Holds({{SecurityField::User, name}, {SecurityField::Group, group}})) return;
  transaction_.PutUser(StoredKey(name), StoredKey(group));
}

bool SecurityWriter::RemoveUser(std::string_view name) {
  if (!Holds({{SecurityField::User, name}})) return false;
  // The count is taken from the users row; grants left under a name without such a row are deleted
  // too, and the answer is still false.
  const int removed = transaction_.DeleteUser(StoredKey(name));
  transaction_.DeleteGrantsOfUser(StoredKey(name));
  return removed > 0;
}

void SecurityWriter::Grant(std::string_view application, Grantee kind, std::string_view grantee,
                           std::string_view procedure) {
  if (!Holds({{SecurityField::Application, application},
              {GranteeField(kind), grantee},
              {SecurityField::Procedure, procedure}})) {
    return;
  }
  // The grantee need not be in users, and the tables have no foreign keys, so grants may be
  // written before their user.
  transaction_.PutGrant(StoredKey(application), GranteeKindText(kind), StoredKey(grantee), StoredKey(procedure));
}

bool SecurityWriter::Revoke(std::string_view application, Grantee kind, std::string_view grantee,
                            std::string_view procedure) {
  if (!Holds({{SecurityField::Application, application},
              {GranteeField(kind), grantee},
              {SecurityField::Procedure, procedure}})) {
    return false;
  }
  // A failed statement counts 0 rows, so false may also mean a failure; Failed() tells the two
  // apart.
  return transaction_.DeleteGrant(StoredKey(application), GranteeKindText(kind), StoredKey(grantee),
                                  StoredKey(procedure)) > 0;
}

void SecurityWriter::SetReadRights(std::string_view application, std::string_view procedure, std::string_view value) {
  if (!Holds({{SecurityField::Application, application},
              {SecurityField::Procedure, procedure},
              {SecurityField::ReadRights, value}})) {
    return;
  }
  // The limit does not count trailing blanks, so "1  " passes the check; the cut leaves the single
  // character that the table's CHECK asks for.
  transaction_.PutReadRights(StoredKey(application), StoredKey(procedure), StoredText(value.substr(0, 1)));
}

void SecurityWriter::SetControlRights(std::string_view application, std::string_view procedure,
                                      std::string_view control, std::string_view group, std::string_view rights) {
  if (!Holds({{SecurityField::Application, application},
              {SecurityField::Procedure, procedure},
              {SecurityField::Control, control},
              {SecurityField::Group, group},
              {SecurityField::ControlRights, rights}})) {
    return;
  }
  const std::string two = TwoCharacters(rights);
  // Compared after padding, so that an empty text or one blank removes the row just as two blanks
  // do.
  if (two == kNoRights) {
    transaction_.DeleteControlRights(StoredKey(application), StoredKey(procedure), StoredKey(control),
                                     StoredKey(group));
    return;
  }
  transaction_.PutControlRights(StoredKey(application), StoredKey(procedure), StoredKey(control), StoredKey(group),
                                StoredText(two));
}

std::optional<std::string> SecurityWriter::ReadRights(std::string_view application, std::string_view procedure) {
  if (transaction_.Failed()) return std::nullopt;
  std::optional<std::string> value = transaction_.ReadRights(StoredKey(application), StoredKey(procedure));
  if (!value) return std::nullopt;
  return runtime::Utf8ToLatin1(*value).text;
}

// Adds to what the store holds and overwrites rows of the same key; a caller that wants a plain
// copy calls Clear first.
void SecurityWriter::Add(const SecurityContents& contents) {
  for (const SecurityUser& user : contents.users) AddUser(user.name, user.group);
  for (const SecurityGrant& grant : contents.grants)
    Grant(grant.application, grant.kind, grant.grantee, grant.procedure);
  for (const SecurityReadRights& rights : contents.read_rights) {
    SetReadRights(rights.application, rights.procedure, rights.value);
  }
  for (const SecurityControlRights& rights : contents.controls) {
    SetControlRights(rights.application, rights.procedure, rights.control, rights.group, rights.rights);
  }
}

bool SecurityWriter::Empty() { return !transaction_.Failed() && transaction_.Empty(); }

void SecurityWriter::Clear() {
  if (!transaction_.Failed()) transaction_.DeleteEverything();
}

std::string SecurityStore::Write(const std::function<void(SecurityWriter&)>& edits, std::chrono::milliseconds* waited) {
  std::string error = Transact(edits, waited);
  // Moved after the commit: any earlier, another thread could read the old rows again and take
  // them for the new ones.
  if (error.empty()) RightsChanged();
  return error;
}

std::shared_ptr<SecurityStore> OpenSecurityStore(const StoreLocator& locator, Making making, std::string& error) {
  if (locator.IsServer()) return OpenServerStore(locator, making, error);
  return OpenFileStore(locator, making, error);
}

// Pairs with the increment in RightsChanged: a thread that sees the new number also sees what the
// other thread wrote before moving it.
std::uint64_t RightsGeneration() { return generation.load(std::memory_order_acquire); }
void RightsChanged() { generation.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace kvb40
