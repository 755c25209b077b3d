#include "siblings/rq40/Rq40.h"

namespace rq40 {

// The process-wide values, one instance for every thread and module.
KVBGroup KVB;
GLOGroup GLO;

}  // namespace rq40
