#pragma once
// The state of one tree window, created by TreeApp and alive until it
// returns. Everything in it belongs to the window's thread.

#include <cstdint>

#include "runtime/text/String.h"
#include "siblings/kvb40/Kvb40.h"
#include "tavrix/menu/MenuEntry.h"

namespace tavrix {

struct LOCGroup {
  runtime::String<255> FIND;  // text of ?LOC:FIND
  std::uint8_t EXACT = 0;     // ?LOC:EXACT: 1 ticked
};

struct ControlRightsGroup {
  runtime::String<1> SCCNOEJEC;
  runtime::String<1> SCCVER;
};

struct TreeState {
  LOCGroup LOC;
  QPRCQueue QPRCQ{&QPRCLayout()};
  QPRCRecord& QPRC = QPRCQ.Buffer();  // the queue's record buffer: the current entry
  std::int32_t SelectedRow = 0;
  std::int32_t ChosenRow = 0;
  std::int32_t LastThread = 0;
  std::uint8_t NotRunning = 0;
  std::int32_t RunningThread = 0;  // the thread of the record FindRunningProcedure found
  runtime::String<1> HideAfterLaunch;
  runtime::String<25> SavedProcess;
  std::uint8_t RightsSum = 0;
  ControlRightsGroup ControlRights;
  runtime::String<1> ReadRights;
  // With their layouts, so the security definition can read them by name.
  kvb40::KVBQUEUECTLQueue KVBQUEUECTL{&kvb40::KVBQUEUECTLLayout()};
  kvb40::KVBQUEUECMPQueue KVBQUEUECMP{&kvb40::KVBQUEUECMPLayout()};
  runtime::String<255> FileSafeKey;
};

}  // namespace tavrix
