// Access properties over random allow and deny sets, random control rights
// and random sequences of what a person does, through the headless display
// and its driver:
//   - no procedure whose key was refused is ever started, and every started
//     procedure belongs to an entry the user was granted (or is the one the
//     button "Definidos por Usuario" starts, only while that button is usable);
//   - the security definition and the help generator run only when granted;
//   - the controls under rights open hidden, disabled or untouched as the
//     rights say;
//   - no hidden or disabled control ever acts: the driver refuses the person,
//     and input sent for such a control past the driver changes nothing;
//   - the tree never shows an entry that was refused, and shows exactly the
//     granted ones and the separator when it opens.
// Each property holds with the answers given as the suite's options and with
// the same answers written into a security database, each tree's user in a
// group and an application of its own.
//
// Trees run in batches: each tree of a batch opens under answers of its own
// (the tree asks for them while it opens), then all of them are driven at
// once. The seed is printed; TAVRIX_SEED runs another. A seed replays the same
// actions, except where trees of a batch race for the policies tree, whose
// winner may differ from run to run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/thread/Input.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"
#include "runtime/window/Events.h"
#include "runtime/window/Keys.h"
#include "siblings/kvb40/SecurityStore.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Interface.h"
#include "tavrix/treewindow/Controls.h"
#include "tavrix/treewindow/TreeWindowDescription.h"
#include "tests/stress/AccessModel.h"
#include "tests/stress/AccessWatch.h"
#include "tests/stress/StressSupport.h"
#include "tests/tavrix/LaunchFixture.h"

namespace stress {
namespace {

using tavrix::test::kDeadline;
using tavrix::test::TreeRun;

constexpr int kBatches = 100;
constexpr int kTreesPerBatch = 10;  // 1,000 allow and deny sets
constexpr int kSteps = 16;          // actions of each tree
constexpr unsigned kFixedSeed = 20240607;

constexpr int kButtons[] = {tavrix::BUTTON1, tavrix::BUTTON7, tavrix::BUTTON8, tavrix::BUTTON4};

// Whether the person can reach the control: it and what it lies on shown
// and enabled.
bool Usable(const runtime::WindowSnapshot& window, int number) {
  const runtime::ControlSnapshot* at = window.Find(number);
  for (std::size_t depth = 0; at != nullptr && depth <= window.controls.size(); ++depth) {
    if (at->hidden || at->disabled) return false;
    at = at->parent == 0 || at->parent == at->number ? nullptr : window.Find(at->parent);
  }
  return true;
}

struct TreeCase {
  kvb40::Answers answers;
  std::uint8_t request = 0;
  TreeRun run;
  std::uint64_t window = 0;  // 0: the tree never opened
  bool button1_usable = false;
  std::vector<std::string> log;  // what was done, for a failure's message
};

// An attempt past the driver, checked once every thread is idle.
struct Attempt {
  TreeCase* tree = nullptr;
  int activity = 0;
  std::uint64_t version = 0;
  std::string what;
};

// Where the services' answers come from.
enum class Store { Options, Database };

// The keys a tree asks the services about: its entries', its own and the
// security definition's.
std::vector<std::string> AskedKeys() {
  std::vector<std::string> keys = {kTreeKey, kSecurityKey};
  for (const ModelEntry& entry : ModelCatalogue()) {
    if (std::string_view(entry.key) != kSeparatorKey) keys.push_back(entry.key);
  }
  return keys;
}

// The same answers as grants and rights of a database: the user's, or the
// user's group's, grant of each key granted (of every key, "*", when
// nothing is refused), the procedure's read rights and each control's.
void WriteAnswers(kvb40::SecurityWriter& writer, const kvb40::Answers& answers, const std::string& application,
                  const std::string& user, const std::string& group, std::mt19937& random) {
  writer.AddUser(user, group);
  const bool to_user = random() % 2 == 0;
  const auto grant = [&](const std::string& key) {
    writer.Grant(application, to_user ? kvb40::Grantee::User : kvb40::Grantee::Group, to_user ? user : group, key);
  };
  if (!answers.allow && answers.deny.empty()) {
    grant(kvb40::kEveryProcedure);
  } else if (answers.allow) {
    // As spelled in the allow list: the database compares them as keys.
    for (const std::string& key : *answers.allow) {
      if (ModelGrants(answers, key)) grant(key);
    }
  } else {
    for (const std::string& key : AskedKeys()) {
      if (ModelGrants(answers, key)) grant(key);
    }
  }
  writer.SetReadRights(application, kTreeKey, answers.read_rights);
  for (const auto& [control, rights] : answers.controls) {
    writer.SetControlRights(application, kTreeKey, control, group, rights);
  }
}

class AccessProperty : public tavrix::test::LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    runtime::SetDisplay(&watch_);
    runtime::AddTraceSink(&watch_);
  }
  void TearDown() override {
    LaunchFixture::TearDown();
    runtime::RemoveTraceSink(&watch_);
    kvb40::Configure({});
    if (!database_path_.empty()) std::filesystem::remove(database_path_);
  }

  void Run(Store store);

  std::string database_path_;

  void Violation(const TreeCase* tree, const std::string& what) {
    ++violations_;
    if (violations_ > 20) return;
    std::ostringstream message;
    message << what;
    if (tree != nullptr) {
      message << "\n  tree of thread " << tree->run.thread << ", allow ";
      if (!tree->answers.allow) {
        message << "every key";
      } else {
        for (const std::string& key : *tree->answers.allow) message << "[" << key << "]";
      }
      message << ", deny ";
      for (const std::string& key : tree->answers.deny) message << "[" << key << "]";
      message << ", rights " << tree->answers.read_rights;
      for (const auto& [control, rights] : tree->answers.controls) message << " " << control << "=[" << rights << "]";
      message << ", request " << int{tree->request} << "\n  did:";
      for (const std::string& line : tree->log) message << " " << line << ";";
    }
    ADD_FAILURE() << message.str();
  }

  // The driver must refuse the person a control that is not usable.
  void Tried(TreeCase& tree, const runtime::WindowSnapshot& window, int control, const runtime::ActionResult& result,
             const std::string& what) {
    tree.log.push_back(what + (result ? " (refused)" : ""));
    if (Usable(window, control)) return;
    ++refused_controls_;
    if (!result) Violation(&tree, "the driver let the person use control " + std::to_string(control) + ": " + what);
  }

  std::string SearchText(std::mt19937& random) {
    const auto& catalogue = ModelCatalogue();
    std::string caption = catalogue[random() % catalogue.size()].caption;
    switch (random() % 4) {
      case 0: return caption;
      case 1: return caption.substr(random() % caption.size(), 1 + random() % 6);
      case 2: return "zzz";
      default: return std::string(1 + random() % 3, static_cast<char>('a' + random() % 26));
    }
  }

  // One random action of a person on the tree, or of the suite around it.
  void Act(TreeCase& tree, std::mt19937& random, std::vector<Attempt>& attempts) {
    const auto window = driver_.Window(tree.window);
    if (window == nullptr) return;
    const std::uint64_t id = tree.window;
    const auto message = driver_.MessageOver(id);
    const auto top = driver_.WindowOf(tree.run.thread);
    const std::int32_t rows = [&] {
      const runtime::ControlSnapshot* list = window->Find(tavrix::LIST1);
      return list == nullptr || list->rows == nullptr ? 0 : static_cast<std::int32_t>(list->rows->size());
    }();
    const auto row = [&] { return static_cast<std::int32_t>(random() % (rows + 2)); };

    if (window->hidden && random() % 2 == 0) {
      tree.log.push_back("show again");
      runtime::Post(tavrix::kShowTreeEvent, 0, tree.run.thread);
      return;
    }
    if ((message != nullptr || (top != nullptr && top->id != id)) && random() % 2 == 0) {
      if (message != nullptr) {
        std::vector<runtime::Button> offered;
        for (unsigned bit = 1; bit <= unsigned(runtime::Button::Help); bit <<= 1) {
          if (message->buttons & bit) offered.push_back(static_cast<runtime::Button>(bit));
        }
        const runtime::Button button = offered[random() % offered.size()];
        tree.log.push_back(std::string("answer ") + runtime::Name(button));
        driver_.Answer(message->id, button);
      } else {
        tree.log.push_back("close " + top->name);
        driver_.Close(top->id);
      }
      return;
    }

    switch (random() % 12) {
      case 0: {
        const std::int32_t r = row();
        tree.log.push_back("highlight " + std::to_string(r));
        driver_.Highlight(id, tavrix::LIST1, r);
        break;
      }
      case 1:
      case 2: {
        const std::int32_t r = row();
        tree.log.push_back("choose " + std::to_string(r));
        driver_.Confirm(id, tavrix::LIST1, r);
        break;
      }
      case 3: {
        const std::int32_t r = row();
        tree.log.push_back("pick " + std::to_string(r));
        driver_.Confirm(id, tavrix::LIST2, r);
        break;
      }
      case 4: {
        const std::string text = SearchText(random);
        Tried(tree, *window, tavrix::LOC_FIND, driver_.Type(id, tavrix::LOC_FIND, text), "find " + text);
        break;
      }
      case 5: {
        const bool on = random() % 2 == 0;
        tree.log.push_back(std::string("exact ") + (on ? "on" : "off"));
        driver_.Tick(id, tavrix::LOC_EXACT, on);
        break;
      }
      case 6:
      case 7: {
        const int button = kButtons[random() % std::size(kButtons)];
        Tried(tree, *window, button, driver_.Press(id, button), "press " + std::to_string(button));
        break;
      }
      case 8: {
        const std::int32_t r = row();
        const bool fold = random() % 2 == 0;
        tree.log.push_back((fold ? "fold " : "unfold ") + std::to_string(r));
        driver_.Fold(id, tavrix::LIST1, r, fold);
        break;
      }
      case 9: {
        static const int kKeys[] = {runtime::key::kAlt | runtime::key::kF11, runtime::key::kAlt | runtime::key::kF12,
                                    'A', runtime::key::kF1 + 4};
        const int key = kKeys[random() % std::size(kKeys)];
        tree.log.push_back("key " + runtime::key::Name(key));
        driver_.PressKey(id, key);
        break;
      }
      case 10: {
        // Input for a control the person cannot use, sent past the driver as
        // a broken display might: the window must drop it.
        std::vector<int> unusable;
        for (const ModelRightsControl& control : kModelRightsControls) {
          if (!Usable(*window, control.number)) unusable.push_back(control.number);
        }
        if (unusable.empty() || message != nullptr) break;
        const int control = unusable[random() % unusable.size()];
        runtime::Input input;
        input.kind = runtime::InputKind::Accept;
        input.control = control;
        if (control == tavrix::LOC_FIND) input.value = SearchText(random);
        Attempt attempt{&tree, watch_.Activity(tree.run.thread), window->version,
                        "input for unusable control " + std::to_string(control)};
        tree.log.push_back(attempt.what);
        runtime::PostInput(id, input);
        attempts.push_back(attempt);
        break;
      }
      default: {
        // The person closes one of the procedures this tree started, so that
        // a batch keeps to a bounded number of threads. Chosen among this
        // tree's own, in the order it started them, so that the seed
        // replays the same choice.
        std::vector<std::shared_ptr<const runtime::WindowSnapshot>> own;
        for (const AccessWatch::Start& start : watch_.Starts()) {
          if (start.from != tree.run.thread) continue;
          if (auto procedure = driver_.WindowOf(start.thread)) own.push_back(procedure);
        }
        if (own.empty()) break;
        const auto& procedure = own[random() % own.size()];
        tree.log.push_back("close " + procedure->name);
        driver_.Close(procedure->id);
        break;
      }
    }
  }

  // Answers, shows and closes whatever is left, as the suite does at its end.
  void EndBatch() {
    for (int round = 0; round < 20 && (!driver_.Windows().empty() || !driver_.Messages().empty()); ++round) {
      for (const auto& message : driver_.Messages()) driver_.CloseMessage(message->id);
      Idle();
      for (const auto& window : driver_.Windows()) {
        if (window->hidden) runtime::Post(tavrix::kShowTreeEvent, 0, window->thread);
      }
      Idle();
      for (const auto& window : driver_.Windows()) driver_.Close(window->id);
      Idle();
    }
    ASSERT_TRUE(runtime::WaitAllEnded(kDeadline)) << "a thread of the batch did not end";
    ASSERT_TRUE(rq40::GLO.QVARIA.Records().empty());
    while (runtime::TryMessage()) {
    }
  }

  // What the batch did, against the model.
  void CheckBatch(std::vector<TreeCase>& trees, bool security) {
    std::map<runtime::ThreadNumber, TreeCase*> by_thread;
    for (TreeCase& tree : trees) by_thread[tree.run.thread] = &tree;
    for (TreeCase& tree : trees) {
      for (const std::string& key : watch_.ShownKeys(tree.run.thread)) {
        if (key != kSeparatorKey && !ModelGrants(tree.answers, key)) {
          Violation(&tree, "the tree showed the refused entry " + key);
        }
      }
    }
    for (const AccessWatch::Start& start : watch_.Starts()) {
      if (start.from == runtime::kMainThread && start.procedure == tavrix::kTreeProcedure) continue;
      const auto found = by_thread.find(start.from);
      if (found == by_thread.end()) {
        Violation(nullptr,
                  start.procedure + " was started by thread " + std::to_string(start.from) + ", which is no tree");
        continue;
      }
      TreeCase& tree = *found->second;
      ++started_;
      if (start.procedure == kButtonProcedure) {
        if (!tree.button1_usable) Violation(&tree, "the hidden or disabled ?Button1 started " + start.procedure);
        continue;
      }
      const std::string key = ModelKey(start.procedure);
      const auto& catalogue = ModelCatalogue();
      const bool in_catalogue =
          std::any_of(catalogue.begin(), catalogue.end(), [&](const ModelEntry& entry) { return key == entry.key; });
      if (!in_catalogue) {
        Violation(&tree, "started " + start.procedure + ", which belongs to no entry");
      } else if (!ModelGrants(tree.answers, key)) {
        Violation(&tree, "started " + start.procedure + ", whose key was refused");
      }
    }
    for (const AccessWatch::Call& call : watch_.Calls()) {
      const auto found = by_thread.find(call.thread);
      if (found == by_thread.end()) continue;
      const bool granted = call.name == "KVB045" ? security : ModelGrants(found->second->answers, "NUX:GENAYUDA");
      if (!granted) Violation(found->second, call.name + " ran without being granted");
    }
  }

  AccessWatch watch_{recording_};
  int violations_ = 0;
  int refused_controls_ = 0;  // attempts on unusable controls through the driver
  int started_ = 0;
};

void AccessProperty::Run(Store store) {
  std::shared_ptr<kvb40::SecurityStore> database;
  std::optional<kvb40::StoreLocator> locator;
  if (store == Store::Database) {
    database_path_ =
        (std::filesystem::temp_directory_path() / ("tavrix-access-" + std::to_string(std::random_device()()) + "-" +
                                                   std::to_string(runtime::ThisThread()) + ".db"))
            .string();
    std::filesystem::remove(database_path_);
    std::string error;
    locator = kvb40::StoreLocator::Parse(database_path_, error);
    ASSERT_TRUE(locator.has_value()) << error;
    database = kvb40::OpenSecurityStore(*locator, kvb40::Making::Yes, error);
    ASSERT_NE(database, nullptr) << error;
  }
  const Stopwatch watch;
  std::mt19937 seeds(Seed(kFixedSeed));
  int opened = 0;
  int restricted = 0;  // trees with a hidden or disabled control
  int past_driver = 0;
  for (int batch = 0; batch < kBatches && violations_ == 0; ++batch) {
    SCOPED_TRACE("batch " + std::to_string(batch));
    std::mt19937 random(seeds());
    const bool security = std::bernoulli_distribution(0.5)(random);
    watch_.Clear();
    std::vector<TreeCase> trees(kTreesPerBatch);

    for (TreeCase& tree : trees) {
      tree.answers = RandomAnswers(random, security);
      tree.request = random() % 3 == 0 ? 2 : 0;
    }
    std::vector<tavrix::test::TreeSettings> settings(trees.size());
    for (std::size_t i = 0; i < trees.size(); ++i) {
      settings[i].answers = trees[i].answers;
      settings[i].request = trees[i].request;
    }
    if (store == Store::Database) {
      // Each tree's user, group and application are its own, so that the
      // trees of a batch read their own answers from the one file.
      const std::string error = database->Write([&](kvb40::SecurityWriter& writer) {
        std::mt19937 grants(static_cast<unsigned>(batch));
        for (std::size_t i = 0; i < trees.size(); ++i) {
          settings[i].user = "U" + std::to_string(batch) + "-" + std::to_string(i);
          settings[i].application = "A" + std::to_string(batch) + "-" + std::to_string(i);
          settings[i].group = "G" + std::to_string(i);
          WriteAnswers(writer, trees[i].answers, settings[i].application, settings[i].user, settings[i].group, grants);
          settings[i].group.clear();  // the host takes it from the user's record
          settings[i].answers = {};
          settings[i].security_db = locator;
        }
      });
      ASSERT_EQ(error, "");
    }

    for (std::size_t i = 0; i < trees.size(); ++i) {
      TreeCase& tree = trees[i];
      tree.run = Open(settings[i]);
      const auto window = driver_.WindowOf(tree.run.thread);
      if (!ModelGrants(tree.answers, kTreeKey)) {
        if (window != nullptr) Violation(&tree, "a user refused the tree saw it");
        EXPECT_TRUE(runtime::WaitEnded(tree.run.thread, kDeadline));
        continue;
      }
      if (window == nullptr) {
        Violation(&tree, "the tree did not open");
        continue;
      }
      ++opened;
      tree.window = window->id;
      for (const ModelRightsControl& control : kModelRightsControls) {
        const ModelRight right = ModelControlRight(tree.answers, control.name, tree.request);
        const runtime::ControlSnapshot* shown = window->Find(control.number);
        if (shown == nullptr || shown->hidden != (right == ModelRight::Hidden) ||
            shown->disabled != (right == ModelRight::Disabled)) {
          Violation(&tree, std::string(control.name) + " did not open as its rights say");
        }
      }
      tree.button1_usable = Usable(*window, tavrix::BUTTON1);
      if (std::any_of(std::begin(kModelRightsControls), std::end(kModelRightsControls),
                      [&](const ModelRightsControl& control) { return !Usable(*window, control.number); })) {
        ++restricted;
      }
      std::vector<std::string> keys;
      for (const auto& row : *window->Find(tavrix::LIST1)->rows)
        keys.push_back(tavrix::test::RowText(row, "PROCEDIMIENTO"));
      if (keys != ModelShownKeys(tree.answers))
        Violation(&tree, "the tree did not open with exactly the granted entries");
    }

    for (int step = 0; step < kSteps; ++step) {
      std::vector<Attempt> attempts;
      for (TreeCase& tree : trees) Act(tree, random, attempts);
      Idle();
      for (const Attempt& attempt : attempts) {
        ++past_driver;
        const auto window = driver_.Window(attempt.tree->window);
        if (watch_.Activity(attempt.tree->run.thread) != attempt.activity ||
            (window != nullptr && window->version != attempt.version)) {
          Violation(attempt.tree, attempt.what + " acted");
        }
      }
    }
    EndBatch();
    CheckBatch(trees, security);
  }
  EXPECT_EQ(violations_, 0);
  EXPECT_GT(restricted, 0) << "no tree had a control hidden or disabled: the property was not tried";
  EXPECT_GT(refused_controls_, 0);
  EXPECT_GT(past_driver, 0);
  watch.Report(std::to_string(kBatches * kTreesPerBatch) + " allow and deny sets (" + std::to_string(opened) +
               " trees opened, " + std::to_string(restricted) + " with controls hidden or disabled), " +
               std::to_string(kSteps) + " actions each, " + std::to_string(started_) + " procedures started, " +
               std::to_string(refused_controls_) + " unusable controls refused by the driver, " +
               std::to_string(past_driver) + " inputs for them past the driver" +
               (store == Store::Database ? ", from a security database" : ""));
}

TEST_F(AccessProperty, RefusedEntriesAndUnusableControlsNeverActAndAreNeverShown) { Run(Store::Options); }

TEST_F(AccessProperty, TheSameHoldsWithTheAnswersInASecurityDatabase) { Run(Store::Database); }

}  // namespace
}  // namespace stress
