#include "TreeSetting.h"

#include "runtime/display/Display.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"
#include "tavrix/module/Exports.h"

namespace bench {

void GrantEverything() {
  rq40::KVB.USUARIO = "ANA";
  rq40::KVB.APLICACION = "TAVRIX";
  rq40::KVB.GRUPO = "ADM";
  rq40::KVB.PROCESO = "";
  rq40::KVB.OCULTAARBOL = "";
  rq40::KVB.A_ADI = 1;
  rq40::KVB.A_MOD = 1;
  rq40::KVB.A_BOR = 1;
  rq40::KVB.A_VERONLY = 1;
  rq40::GLO.BOTON = "";
  kvb40::Configure(kvb40::Answers{});
}

HeadlessScreen::HeadlessScreen() {
  GrantEverything();
  runtime::SetDisplay(&display_);
}

HeadlessScreen::~HeadlessScreen() { runtime::SetDisplay(nullptr); }

runtime::ThreadNumber StartTree() {
  return runtime::Start("TavRIX:TreeApp", [] {
    rq40::GLOBALREQUEST = 0;
    ::TreeApp();
  }, kTreeStack);
}

void CloseWindows(const std::vector<std::uint64_t>& windows) {
  for (std::uint64_t window : windows) {
    runtime::Input close;
    close.kind = runtime::InputKind::CloseRequest;
    runtime::PostInput(window, close);
  }
}

std::vector<std::uint64_t> HeadlessScreen::OpenWindows() const {
  std::vector<std::uint64_t> ids;
  for (const auto& window : driver_.Windows()) ids.push_back(window->id);
  return ids;
}

bool HeadlessScreen::CloseTree(runtime::ThreadNumber thread) {
  auto window = driver_.WindowOf(thread);
  return window != nullptr && !driver_.Close(window->id).has_value();
}

}  // namespace bench
