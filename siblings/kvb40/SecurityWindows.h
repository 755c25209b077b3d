#pragma once
// The security definitions open now, so that KILL can ask them to close.

#include "siblings/kit/RunningProcedures.h"

namespace kvb40 {

siblingkit::RunningProcedures& SecurityWindows();

}  // namespace kvb40
