/*
 * Runs the console session on a real host wrapped in a second one, so that the picture is taken
 * from inside the console's own kill. The wrapper gathers thread numbers as trees open, hands them
 * to the picture function and keeps its error text. The session function reads that text once the
 * console returns and turns it into an exit code.
 */
#include "apps/suite/PictureSession.h"

#include <memory>
#include <utility>

#include "apps/host/Host.h"
#include "apps/host/TreeHost.h"
#include "apps/suite/ConsoleMode.h"
#include "apps/suite/Exit.h"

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

}  // namespace

int RunPictureSession(const Settings& settings, runtime::HeadlessDisplay& headless, TakePicture take, std::ostream& out,
                      std::ostream& err) {
  int code = 0;
  hostkit::Ended ended = hostkit::Ended::All;
  {
    hostkit::Host host(settings);
    PictureHost pictures(host, std::move(take));
    const std::unique_ptr<console::LineSource> input = StandardInput(settings);
    code = RunConsoleSession(host, pictures, headless, settings, *input, out, err, ended);
    // A failed session keeps its own code, and the picture's error is then left unsaid.
    if (code == 0 && !pictures.Error().empty()) {
      err << "tavrix-suite: " << pictures.Error() << '\n';
      code = kExitNoPicture;
    }
  }
  // After the block, so that input, wrapper and host are already destroyed, in that order.
  if (ended == hostkit::Ended::NotAll) {
    LeaveWithThreadsRunning(err, out);
  }
  return code;
}

}  // namespace suite
