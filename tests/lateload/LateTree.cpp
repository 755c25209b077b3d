// A library that a program opens with dlopen long after it started: it links
// the runtime, the module and the sibling stand-ins, so that all of them are
// loaded by that dlopen, and opens one tree window with the headless display.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/display/Driver.h"
#include "runtime/display/HeadlessDisplay.h"
#include "runtime/display/Snapshot.h"
#include "runtime/thread/Thread.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Exports.h"
#include "tavrix/treewindow/Controls.h"

namespace {

constexpr std::chrono::seconds kDeadline{20};
constexpr std::size_t kTreeStack = 25000;

std::string Check() {
  rq40::KVB.USUARIO = "ANA";
  rq40::KVB.APLICACION = "TAVRIX";
  rq40::KVB.GRUPO = "ADM";
  kvb40::Configure(kvb40::Answers{});  // every key granted

  runtime::HeadlessDisplay display;
  runtime::Driver driver(display);
  runtime::SetDisplay(&display);
  struct Unset {
    ~Unset() { runtime::SetDisplay(nullptr); }
  } unset;

  const runtime::ThreadNumber tree = runtime::Start(
      "TavRIX:TreeApp", [] { ::TreeApp(); }, kTreeStack);
  if (tree == runtime::kNoThread) return "the tree's thread did not start";
  if (!driver.WaitIdle(kDeadline)) return "the tree did not settle";
  const std::shared_ptr<const runtime::WindowSnapshot> window = driver.WindowOf(tree);
  if (window == nullptr) return "no tree window";
  if (!window->shown || window->hidden) return "the tree window is not shown";
  const runtime::ControlSnapshot* list = window->Find(tavrix::LIST1);
  if (list == nullptr || list->rows == nullptr || list->rows->empty()) return "the tree has no rows";
  const std::size_t rows = list->rows->size();
  if (driver.Close(window->id).has_value()) return "the tree window could not be closed";
  if (!runtime::WaitEnded(tree, kDeadline)) return "the tree's thread did not end";
  return "ok: tree window shown on thread " + std::to_string(tree) + " with " + std::to_string(rows) + " rows, closed";
}

}  // namespace

// Writes what happened into `report`; 0 for success.
extern "C" int OpenAndCloseOneTree(char* report, int size) {
  const std::string outcome = Check();
  std::snprintf(report, static_cast<std::size_t>(size), "%s", outcome.c_str());
  return outcome.rfind("ok:", 0) == 0 ? 0 : 1;
}
