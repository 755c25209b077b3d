#include "siblings/rq40/Registry.h"

#include <cstring>

namespace rq40 {

const runtime::RecordLayout& QVARIALayout() {
  static const runtime::RecordLayout layout = runtime::RecordLayout::Of<QVARIARecord>({
      runtime::Field("NOMBRE", &QVARIARecord::NOMBRE),
      runtime::Field("PROCEDIMIENTO", &QVARIARecord::PROCEDIMIENTO),
      runtime::Field("HILO", &QVARIARecord::HILO),
      runtime::Field("VALOR", &QVARIARecord::VALOR),
  });
  return layout;
}

Registry::Registry() : queue_(&QVARIALayout()) {}

std::vector<QVARIARecord> Registry::Records() {
  Lock lock = Acquire();
  std::vector<QVARIARecord> records(lock->Records());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Straight from the stored bytes, so that the shared buffer is left as it is.
    std::memcpy(&records[i], lock->RecordBytes(i + 1), sizeof(QVARIARecord));
  }
  return records;
}

}  // namespace rq40
