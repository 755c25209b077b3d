// The suite's profile: the reader against its model (ProfileModel.h), its
// entries read back the same from their own rendering, and the whole path of
// a profile file through the suite's options: a malformed file stops the
// program with code 2 and an error naming the file and the line, and the
// settings of a file that is accepted are what its lines say.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/host/ProfileReader.h"
#include "apps/suite/Options.h"
#include "display/console/Utf8.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ProfileModel.h"
#include "runtime/text/Latin1.h"
#include "tavrix/module/Interface.h"

namespace {

using Entries = std::vector<hostkit::ProfileEntry>;

// One profile file for the process, rewritten for every input and removed at
// the end.
class ProfileFile {
 public:
  ProfileFile() : path_((Folder() / ("tavrix-fuzz-profile-" + std::to_string(::getpid()) + ".ini")).string()) {}
  ~ProfileFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::string& Path() const { return path_; }
  void Write(std::string_view text) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    FUZZ_CHECK(out.good());
  }

 private:
  // A file in memory where there is such a folder: the file is rewritten for
  // every input, and a disk would make that the slowest part of the run.
  static std::filesystem::path Folder() {
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
  }

  std::string path_;
};

const std::set<std::string>& SettingNames() {
  static const std::set<std::string> names = {
      "user",    "application",   "group", "process",   "hide-after-launch", "boton",   "flags",
      "request", "suite-version", "allow", "deny",      "read-rights",       "control", "console",
      "json",    "no-open",       "gui",   "screenshot"};
  return names;
}

bool Truthy(const hostkit::ProfileEntry& entry) {
  if (!entry.value) return true;
  std::string lower;
  for (const char c : *entry.value) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
  return lower == "1" || lower == "true" || lower == "yes" || lower == "on";
}

std::string BlanksOff(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

bool SameEntries(const Entries& a, const Entries& b, bool same_lines) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].value != b[i].value) return false;
    if (same_lines && a[i].line != b[i].line) return false;
  }
  return true;
}

void CheckReader(std::string_view text, const std::string& file, const hostkit::ProfileResult& read) {
  const auto model = fuzz::ParseProfileModel(text);
  FUZZ_CHECK(read.index() == model.index());
  if (const auto* error = std::get_if<hostkit::ProfileError>(&read)) {
    FUZZ_CHECK(error->file == file);
    FUZZ_CHECK(error->line == std::get<fuzz::ProfileModelError>(model).line);
    FUZZ_CHECK(!error->reason.empty());
    FUZZ_CHECK(console::CountIllFormedUtf8(error->Text()) == 0);
    FUZZ_CHECK(error->Text() == file + ":" + std::to_string(error->line) + ": " + error->reason);
    return;
  }
  const Entries& entries = std::get<Entries>(read);
  FUZZ_CHECK(SameEntries(entries, std::get<Entries>(model), true));

  const hostkit::ProfileResult again = hostkit::ParseProfile(fuzz::RenderProfile(entries), file);
  FUZZ_CHECK(std::holds_alternative<Entries>(again));
  FUZZ_CHECK(SameEntries(entries, std::get<Entries>(again), false));
}

// What the settings of an accepted profile must hold, for the settings whose
// value can be read straight off the lines.
void CheckSettings(const Entries& entries, const suite::Settings& settings) {
  const std::pair<const char*, const std::string*> texts[] = {
      {"user", &settings.user},   {"application", &settings.application},
      {"group", &settings.group}, {"process", &settings.process},
      {"boton", &settings.boton}, {"suite-version", &settings.suite_version},
  };
  for (const auto& [name, field] : texts) {
    std::string expected;
    for (const hostkit::ProfileEntry& entry : entries) {
      if (entry.key == name) expected = runtime::Utf8ToLatin1(*entry.value).text;
    }
    FUZZ_CHECK(*field == expected);
  }
  const auto any_true = [&](const char* name) {
    for (const hostkit::ProfileEntry& entry : entries) {
      if (entry.key == name && Truthy(entry)) return true;
    }
    return false;
  };
  FUZZ_CHECK((settings.hide_after_launch == tavrix::kHideAfterLaunch) == any_true("hide-after-launch"));
  FUZZ_CHECK((settings.format == treeconsole::OutputFormat::Json) == any_true("json"));
  FUZZ_CHECK((settings.open == treeconsole::OpenAtStart::No) == any_true("no-open"));
  std::string screenshot;
  for (const hostkit::ProfileEntry& entry : entries) {
    if (entry.key == "screenshot") screenshot = *entry.value;
  }
  FUZZ_CHECK(settings.screenshot == screenshot);
  // The modes it names agree (the console goes with its JSON only), and the
  // display is the one named; where none is, the program chooses later.
  std::set<std::string> modes;
  for (const hostkit::ProfileEntry& entry : entries) {
    if ((entry.key == "console" || entry.key == "gui" || entry.key == "json") && Truthy(entry)) modes.insert(entry.key);
    if (entry.key == "screenshot") modes.insert(entry.key);
  }
  const bool console = modes.count("console") + modes.count("json") == modes.size();
  FUZZ_CHECK(modes.size() <= 1 || (modes.size() == 2 && console));
  suite::DisplayMode display = suite::DisplayMode::Default;
  if (modes.count("console") == 1) display = suite::DisplayMode::Console;
  if (modes.count("gui") == 1) display = suite::DisplayMode::Gui;
  if (modes.count("screenshot") == 1) display = suite::DisplayMode::Screenshot;
  FUZZ_CHECK(settings.display == display);
  std::set<std::string> denied;
  for (const hostkit::ProfileEntry& entry : entries) {
    if (entry.key == "deny") denied.insert(runtime::Utf8ToLatin1(BlanksOff(*entry.value)).text);
  }
  FUZZ_CHECK(settings.answers.deny == denied);
}

void CheckOptions(const std::string& path, const hostkit::ProfileResult& read) {
  const char* argv[] = {"tavrix-suite", "--profile", path.c_str()};
  const auto options = suite::ParseOptions(3, argv);
  constexpr std::string_view kProgram = "tavrix-suite: ";

  if (const auto* error = std::get_if<hostkit::ProfileError>(&read)) {
    const auto* exit = std::get_if<suite::OptionsExit>(&options);
    FUZZ_CHECK(exit != nullptr);
    FUZZ_CHECK(exit->code == 2);
    FUZZ_CHECK(exit->text == std::string(kProgram) + error->Text() + "\n");
    return;
  }
  const Entries& entries = std::get<Entries>(read);
  if (const auto* exit = std::get_if<suite::OptionsExit>(&options)) {
    // The first entry that cannot be applied stops it, named by its line.
    FUZZ_CHECK(exit->code == 2);
    FUZZ_CHECK(console::CountIllFormedUtf8(exit->text) == 0);
    const std::string head = std::string(kProgram) + path + ":";
    FUZZ_CHECK(exit->text.starts_with(head));
    const int line = std::stoi(exit->text.substr(head.size()));
    bool found = false;
    for (const hostkit::ProfileEntry& entry : entries) {
      if (entry.line == line) {
        found = true;
        break;
      }
      FUZZ_CHECK(SettingNames().count(entry.key) == 1);
    }
    FUZZ_CHECK(found);
    return;
  }
  for (const hostkit::ProfileEntry& entry : entries) FUZZ_CHECK(SettingNames().count(entry.key) == 1);
  CheckSettings(entries, std::get<suite::Settings>(options));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const ProfileFile file;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);

  const hostkit::ProfileResult read = hostkit::ParseProfile(text, file.Path());
  CheckReader(text, file.Path(), read);

  file.Write(text);
  const hostkit::ProfileResult from_file = hostkit::ReadProfileFile(file.Path());
  FUZZ_CHECK(from_file.index() == read.index());
  CheckOptions(file.Path(), read);
  return 0;
}
