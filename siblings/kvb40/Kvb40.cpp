/*
 * Names the fields of the two queue records for readers that know them only by layout, and
 * switches the library on and off, with the lock-wait setting as the state both ends share.
 */
#include "siblings/kvb40/Kvb40.h"

#include "siblings/kit/CallTrace.h"
#include "siblings/kit/RunningProcedures.h"
#include "siblings/kvb40/LockWaits.h"

namespace kvb40 {

const runtime::RecordLayout& KVBQUEUECTLLayout() {
  // Built on the first call and shared by later ones, so the reference stays valid.
  static const runtime::RecordLayout layout = runtime::RecordLayout::Of<KVBQUEUECTLRecord>({
      runtime::Field("NOMBRECONTROL", &KVBQUEUECTLRecord::NOMBRECONTROL),
  });
  return layout;
}

const runtime::RecordLayout& KVBQUEUECMPLayout() {
  static const runtime::RecordLayout layout = runtime::RecordLayout::Of<KVBQUEUECMPRecord>({
      runtime::Field("NOMBRECAMPO", &KVBQUEUECMPRecord::NOMBRECAMPO),
      runtime::Field("ARCHIVO", &KVBQUEUECMPRecord::ARCHIVO),
  });
  return layout;
}

void INIT(classlib::ErrorClass* errors, classlib::INIClass* ini) {
  // Undoes the CutShort of an earlier KILL, so that saves wait for locks again.
  SetLockWaits(LockWaits::Wait);
  siblingkit::TraceInit("KVB40", errors, ini);
}

void KILL() {
  siblingkit::TraceKill("KVB40");
  // First: a save waiting for another program's lock would keep its
  // security definition from closing.
  SetLockWaits(LockWaits::CutShort);
  siblingkit::LibraryProcedures().CloseAll();
}

}  // namespace kvb40
