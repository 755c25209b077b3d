// KVB045: the security definition of the procedure in hand, over the controls
// and fields it is handed.

#include <cstring>
#include <string>
#include <vector>

#include "siblings/kit/CallTrace.h"
#include "siblings/kit/RunningProcedures.h"
#include "siblings/kit/SmallWindow.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/rq40/Rq40.h"

namespace kvb40 {
namespace {

constexpr const char* kHeading = "Definicion de Seguridad";

// Each stored record of `queue` as a Record, when the queue holds records of
// that size; nothing otherwise. The queue and its buffer are left as they are.
template <class Record>
std::vector<Record> RecordsOf(const runtime::QueueBase& queue) {
  std::vector<Record> records;
  if (queue.RecordSize() != sizeof(Record)) return records;
  records.resize(queue.Records());
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::memcpy(&records[i], queue.RecordBytes(i + 1), sizeof(Record));
  }
  return records;
}

}  // namespace

void KVB045(runtime::QueueBase& controls, runtime::QueueBase& fields) {
  if (runtime::Tracing()) {
    siblingkit::TraceCall("KVB045", {siblingkit::QueueArg(controls), siblingkit::QueueArg(fields)});
  }
  const runtime::String<25> procedure = rq40::KVB.PROCESO;
  siblingkit::SmallWindowContent content;
  content.name = "KVB40$KVB045";
  content.title = procedure.Str();
  content.lines = {kHeading};
  content.list = siblingkit::WithList::Yes;
  for (const KVBQUEUECTLRecord& control : RecordsOf<KVBQUEUECTLRecord>(controls)) {
    content.rows.push_back(control.NOMBRECONTROL.Str());
  }
  for (const KVBQUEUECMPRecord& field : RecordsOf<KVBQUEUECMPRecord>(fields)) {
    content.rows.push_back(field.NOMBRECAMPO.Str() + " (" + field.ARCHIVO.Str() + ")");
  }
  siblingkit::SmallWindow window(std::move(content));
  window.Show();
  auto open = siblingkit::LibraryProcedures().Enter();
  window.Run();
}

}  // namespace kvb40
