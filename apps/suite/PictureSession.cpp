#include "apps/suite/PictureSession.h"

#include <memory>
#include <utility>

#include "apps/host/Host.h"
#include "apps/host/TreeHost.h"
#include "apps/suite/ConsoleMode.h"
#include "apps/suite/Exit.h"
#include "runtime/display/HeadlessDisplay.h"

namespace suite {
namespace {

// The console's host: the trees it opens are remembered, and the picture is
// taken once, at the first KILL.
class PictureHost final : public hostkit::TreeHost {
 public:
  PictureHost(hostkit::Host& host, TakePicture take) : host_(host), take_(std::move(take)) {}

  runtime::ThreadNumber OpenTree() override {
    const runtime::ThreadNumber thread = host_.OpenTree();
    if (thread != runtime::kNoThread) trees_.push_back(thread);
    return thread;
  }

  // The flag is set before the call, so a kill arriving from within it takes no second picture.
  void Kill() override {
    if (!taken_) {
      taken_ = true;
      error_ = take_(trees_);
    }
    host_.Kill();
  }

  // Empty when the picture was saved.
  const std::string& Error() const { return error_; }

 private:
  hostkit::Host& host_;
  TakePicture take_;
  std::vector<runtime::ThreadNumber> trees_;
  bool taken_ = false;
  std::string error_;
};

// The console drives what the screen draws: every window goes to both, the
// screen that the picture is taken of and the headless display whose
// snapshots the console reads and acts on.
class ScreenAndConsole final : public runtime::Display {
 public:
  ScreenAndConsole(runtime::Display& screen, runtime::Display& console) : screen_(screen), console_(console) {}

  void WindowOpened(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    screen_.WindowOpened(snapshot);
    console_.WindowOpened(std::move(snapshot));
  }
  void WindowChanged(std::shared_ptr<const runtime::WindowSnapshot> snapshot) override {
    screen_.WindowChanged(snapshot);
    console_.WindowChanged(std::move(snapshot));
  }
  void WindowClosed(std::uint64_t window) override {
    screen_.WindowClosed(window);
    console_.WindowClosed(window);
  }
  void MessageOpened(std::shared_ptr<const runtime::MessageRequest> request) override {
    screen_.MessageOpened(request);
    console_.MessageOpened(std::move(request));
  }
  void MessageClosed(runtime::MessageId id) override {
    screen_.MessageClosed(id);
    console_.MessageClosed(id);
  }

 private:
  runtime::Display& screen_;
  runtime::Display& console_;
};

}  // namespace

int RunPictureSession(const Settings& settings, runtime::Display& screen, TakePicture take, std::ostream& out,
                      std::ostream& err) {
  runtime::HeadlessDisplay headless;
  ScreenAndConsole both(screen, headless);
  runtime::SetDisplay(&both);
  int code = 0;
  hostkit::Ended ended = hostkit::Ended::All;
  {
    hostkit::Host host(settings);
    PictureHost pictures(host, std::move(take));
    const std::unique_ptr<console::LineSource> input = StandardInput(settings);
    code = RunConsoleSession(host, pictures, headless, settings, *input, out, err, ended);
    if (code == 0 && !pictures.Error().empty()) {
      err << "tavrix-suite: " << pictures.Error() << '\n';
      code = kExitNoPicture;
    }
  }
  if (ended == hostkit::Ended::NotAll) {
    LeaveWithThreadsRunning(err, out);
  }
  runtime::SetDisplay(nullptr);
  return code;
}

}  // namespace suite
