// (a) From a process's start to the first painted frame of its window: the
// suite with --gui, asked by TAVRIX_REPORT_FIRST_FRAME to open a tree at once
// and report its first frame, next to tavrix-bench-plainqt. Each reports the
// steady clock (CLOCK_MONOTONIC, the same in every process) when the frame is
// painted; the time counts from just before the process is spawned. The two
// alternate, the first of each pair taking turns.
//
// (b) One more tree window in a running application: TreeApp started on a
// new thread as the suite's "Administración" does, its snapshots through the
// suite's pair of displays (Qt and headless), the window built, shown and
// painted, then closed with its close box as a person closes it, until the
// view is gone and the thread has ended; next to a plain window with the same
// widgets built, shown, painted, closed and deleted. Both in one child
// process with its own QApplication, warmed up first, alternating.

#include "QtTreeWindow.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "TreeSetting.h"
#include "apps/host/Host.h"
#include "display/qt/ImageLibrary.h"
#include "display/qt/QtDisplay.h"
#include "display/qt/WindowView.h"
#include "plainqt/FirstPaint.h"
#include "plainqt/PlainTreeWindow.h"
#include "runtime/display/Display.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/thread/Message.h"
#include "runtime/thread/Thread.h"

extern char** environ;

namespace bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kChildDeadline = 30s;
constexpr auto kStepDeadline = 10s;
constexpr const char* kMarker = "first_frame_ns=";
constexpr int kStartPairs = 4;   // pairs of processes in one repetition
constexpr int kWarmWindows = 3;  // of each side, before the timed ones
constexpr int kTimedPairs = 20;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

std::string ProgramFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string text(path, static_cast<std::size_t>(length));
  return text.substr(0, text.find_last_of('/'));
}

// This process's environment with `extra` ("NAME=value") in place of any
// variable of the same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text(*variable);
    const bool replaced = std::any_of(extra.begin(), extra.end(), [&text](const std::string& wanted) {
      const std::size_t name = wanted.find('=') + 1;
      return text.compare(0, name, wanted, 0, name) == 0;
    });
    if (!replaced) result.push_back(text);
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A child process whose standard output and error come back on one pipe.
class Child {
 public:
  Child(std::vector<std::string> arguments, std::vector<std::string> environment)
      : arguments_(std::move(arguments)), environment_(std::move(environment)) {}
  ~Child() {
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Spawn() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    std::vector<char*> arguments = Pointers(arguments_);
    std::vector<char*> environment = Pointers(environment_);
    const int spawned = posix_spawn(&pid_, arguments[0], &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    out_ = pipe_ends[0];
    if (spawned != 0) pid_ = 0;
    return spawned == 0;
  }

  // Reads until `found` holds for what came so far, the output ends or the
  // deadline passes; whether `found` held.
  bool ReadUntil(const std::function<bool(const std::string&)>& found, Clock::time_point deadline) {
    char buffer[4096];
    while (!found(text_)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd ready{out_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
      const ssize_t got = read(out_, buffer, sizeof buffer);
      if (got <= 0) return found(text_);
      text_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  // Waits for the end of the output and the process: whether it exited with 0.
  bool Finish(Clock::time_point deadline) {
    ReadUntil([](const std::string&) { return false; }, deadline);
    if (Clock::now() >= deadline) return false;
    int status = 0;
    const bool reaped = waitpid(pid_, &status, 0) == pid_;
    pid_ = 0;
    return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  const std::string& Text() const { return text_; }

 private:
  std::vector<std::string> arguments_;
  std::vector<std::string> environment_;
  pid_t pid_ = 0;
  int out_ = -1;
  std::string text_;  // what the child wrote so far
};

// The child's last line, which says why it failed; Qt's warnings come before it.
std::string LastLine(const std::string& text) {
  std::string line = text.substr(0, text.find_last_not_of('\n') + 1);
  return line.substr(line.find_last_of('\n') + 1);
}

std::optional<long long> MarkerIn(const std::string& text) {
  const std::size_t at = text.find(kMarker);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t end = text.find('\n', at);
  if (end == std::string::npos) return std::nullopt;
  return std::stoll(text.substr(at + std::strlen(kMarker), end - at));
}

// Milliseconds from the spawn to the child's first frame; nullopt with `error`.
std::optional<double> TimeToFirstFrame(const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& environment, std::string& error) {
  Child child(arguments, environment);
  const auto start = Clock::now();
  const auto deadline = start + kChildDeadline;
  if (!child.Spawn()) {
    error = "cannot start " + arguments[0];
    return std::nullopt;
  }
  if (!child.ReadUntil([](const std::string& text) { return MarkerIn(text).has_value(); }, deadline)) {
    error = arguments[0] + " painted no frame: " + LastLine(child.Text());
    return std::nullopt;
  }
  const long long painted = *MarkerIn(child.Text());
  if (!child.Finish(deadline)) {
    error = arguments[0] + " did not end well: " + LastLine(child.Text());
    return std::nullopt;
  }
  const long long started = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
  return static_cast<double>(painted - started) / 1e6;
}

void FirstFrame(benchmark::State& state) {
  const std::string folder = ProgramFolder();
  const std::vector<std::string> suite = {folder + "/tavrix-suite", "--gui"};
  const std::vector<std::string> plain = {folder + "/tavrix-bench-plainqt"};
  const std::vector<std::string> environment =
      EnvironmentWith({"QT_QPA_PLATFORM=offscreen", "TAVRIX_REPORT_FIRST_FRAME=1"});
  double ours_total = 0;
  double reference_total = 0;
  int pairs = 0;
  for (auto _ : state) {
    std::string error;
    std::optional<double> ours;
    std::optional<double> reference;
    if (pairs % 2 == 0) {
      ours = TimeToFirstFrame(suite, environment, error);
      if (ours) reference = TimeToFirstFrame(plain, environment, error);
    } else {
      reference = TimeToFirstFrame(plain, environment, error);
      if (reference) ours = TimeToFirstFrame(suite, environment, error);
    }
    if (!ours || !reference) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime((*ours + *reference) / 1e3);
    ours_total += *ours;
    reference_total += *reference;
    ++pairs;
  }
  state.counters["ours_ms"] = ours_total / pairs;
  state.counters["reference_ms"] = reference_total / pairs;
}

struct WindowFigures {
  double ours_ms = 0;
  double reference_ms = 0;
  double ours_paint_ms = 0;  // of those, until the first frame
  double reference_paint_ms = 0;
};

void OpenAndCloseInChild(benchmark::State& state) {
  const std::vector<std::string> arguments = {"/proc/self/exe", kQtWindowChildFlag};
  const std::vector<std::string> environment = EnvironmentWith({"QT_QPA_PLATFORM=offscreen"});
  WindowFigures total;
  int rounds = 0;
  for (auto _ : state) {
    Child child(arguments, environment);
    const auto deadline = Clock::now() + kChildDeadline * 4;
    WindowFigures figures;
    if (!child.Spawn() || !child.Finish(deadline) || child.Text().find("ours_ms=") == std::string::npos ||
        std::sscanf(child.Text().c_str() + child.Text().find("ours_ms="),
                    "ours_ms=%lf reference_ms=%lf ours_paint_ms=%lf reference_paint_ms=%lf", &figures.ours_ms,
                    &figures.reference_ms, &figures.ours_paint_ms, &figures.reference_paint_ms) != 4) {
      state.SkipWithError(("the window round failed: " + LastLine(child.Text())).c_str());
      return;
    }
    state.SetIterationTime((figures.ours_ms + figures.reference_ms) / 1e3);
    total.ours_ms += figures.ours_ms;
    total.reference_ms += figures.reference_ms;
    total.ours_paint_ms += figures.ours_paint_ms;
    total.reference_paint_ms += figures.reference_paint_ms;
    ++rounds;
  }
  state.counters["ours_ms"] = total.ours_ms / rounds;
  state.counters["reference_ms"] = total.reference_ms / rounds;
  state.counters["ours_paint_ms"] = total.ours_paint_ms / rounds;
  state.counters["reference_paint_ms"] = total.reference_paint_ms / rounds;
}

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("qt/first_frame", FirstFrame)
      ->Iterations(kStartPairs)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("qt/window", OpenAndCloseInChild)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

// The child's side of (b).

// Runs the event loop until `done` holds; `wire` connects what ends a turn of
// the loop. False when the deadline passed first.
bool LoopUntil(const std::function<bool()>& done, const std::function<void(QEventLoop&)>& wire) {
  const auto deadline = Clock::now() + kStepDeadline;
  QEventLoop loop;
  wire(loop);
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    timer.start(static_cast<int>(left));
    loop.exec();
  }
  return true;
}

struct Cycle {
  double total_ms = 0;
  double paint_ms = 0;
};

// Waits for the first frame of the window that `accepts` takes, closes it
// with `close` and waits until the widget is gone.
std::optional<Cycle> PaintAndClose(plainqt::FirstPaint& first_paint, Clock::time_point start,
                                   const std::function<void(QWidget*)>& close) {
  QPointer<QWidget> painted;
  bool seen = false;
  const QMetaObject::Connection noted =
      QObject::connect(&first_paint, &plainqt::FirstPaint::Painted, &first_paint, [&](QWidget* window) {
        painted = window;
        seen = true;
      });
  const bool shown =
      LoopUntil([&seen] { return seen; },
                [&first_paint](QEventLoop& loop) {
                  QObject::connect(&first_paint, &plainqt::FirstPaint::Painted, &loop, &QEventLoop::quit);
                });
  QObject::disconnect(noted);
  if (!shown || !painted) return std::nullopt;
  Cycle cycle;
  cycle.paint_ms = Milliseconds(Clock::now() - start);
  QWidget* window = painted;
  // From the event loop, as a click on the close box comes.
  QMetaObject::invokeMethod(
      window, [window, &close] { close(window); }, Qt::QueuedConnection);
  if (!LoopUntil(
          [&painted] { return painted.isNull(); },
          [window](QEventLoop& loop) { QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit); })) {
    return std::nullopt;
  }
  cycle.total_ms = Milliseconds(Clock::now() - start);
  return cycle;
}

std::optional<Cycle> OursCycle(plainqt::FirstPaint& first_paint) {
  first_paint.Rearm([](QWidget* window) { return qobject_cast<qtdisplay::WindowView*>(window) != nullptr; });
  const auto start = Clock::now();
  const runtime::ThreadNumber thread = StartTree();
  if (thread == runtime::kNoThread) return std::nullopt;
  // The close box: the window's thread decides and closes it.
  std::optional<Cycle> cycle = PaintAndClose(first_paint, start, [](QWidget* window) { window->close(); });
  if (!cycle || !runtime::WaitEnded(thread, kStepDeadline)) return std::nullopt;
  cycle->total_ms = Milliseconds(Clock::now() - start);
  // The tree's notices to thread 1, which the frame window would list.
  while (runtime::TryMessage()) {
  }
  return cycle;
}

std::optional<Cycle> PlainCycle(plainqt::FirstPaint& first_paint) {
  const auto start = Clock::now();
  auto* window = new plainqt::PlainTreeWindow;
  window->setAttribute(Qt::WA_DeleteOnClose);
  first_paint.Rearm([window](QWidget* painted) { return painted == window; });
  window->show();
  return PaintAndClose(first_paint, start, [](QWidget* painted) { painted->close(); });
}

}  // namespace

int RunQtWindowChild() {
  runtime::AdoptMainThread();
  int argc = 1;
  char name[] = "tavrix-bench";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);  // as the suite: the trees do not end it
  GrantEverything();
  WindowFigures figures;
  bool all = true;
  {
    // The suite's displays under --gui.
    qtdisplay::QtDisplay display;
    app.setWindowIcon(display.Images().Icon("tavrix.ico"));
    runtime::SetDisplay(&display);
    plainqt::FirstPaint first_paint([](QWidget*) { return false; });
    for (int i = 0; i < kWarmWindows && all; ++i) all = OursCycle(first_paint) && PlainCycle(first_paint);
    for (int i = 0; i < kTimedPairs && all; ++i) {
      std::optional<Cycle> ours;
      std::optional<Cycle> reference;
      if (i % 2 == 0) {
        ours = OursCycle(first_paint);
        reference = PlainCycle(first_paint);
      } else {
        reference = PlainCycle(first_paint);
        ours = OursCycle(first_paint);
      }
      all = ours && reference;
      if (!all) break;
      figures.ours_ms += ours->total_ms / kTimedPairs;
      figures.reference_ms += reference->total_ms / kTimedPairs;
      figures.ours_paint_ms += ours->paint_ms / kTimedPairs;
      figures.reference_paint_ms += reference->paint_ms / kTimedPairs;
    }
    // The suite's end: whatever is still open is asked to close.
    all = hostkit::Shutdown(kStepDeadline) == hostkit::Ended::All && all;
    runtime::SetDisplay(nullptr);
    display.Flush();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (!all) {
    std::printf("not every window opened, painted and closed\n");
    return 1;
  }
  std::printf("ours_ms=%.6f reference_ms=%.6f ours_paint_ms=%.6f reference_paint_ms=%.6f\n", figures.ours_ms,
              figures.reference_ms, figures.ours_paint_ms, figures.reference_paint_ms);
  return 0;
}

}  // namespace bench
