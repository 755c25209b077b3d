#include "tavrix/services/Siblings.h"

#include <array>

#include "siblings/berko/Berko.h"
#include "siblings/kvb40/Kvb40.h"
#include "siblings/nux/Nux.h"
#include "siblings/padreno/Dreno.h"
#include "siblings/rq40/Rq40.h"
#include "siblings/wupa/Wupa.h"
#include "siblings/zept9/Zept9.h"

namespace tavrix::services {
namespace {

// The shared data library comes first: the others keep their state in it.
constexpr std::array<SiblingLibrary, 7> kManagedSiblings{{
    {"RQ40", &rq40::INIT, &rq40::KILL},
    {"KVB40", &kvb40::INIT, &kvb40::KILL},
    {"BERKO", &berko::INIT, &berko::KILL},
    {"WUPA", &wupa::INIT, &wupa::KILL},
    {"ZEPT9", &zept9::INIT, &zept9::KILL},
    {"PADRENO", &padreno::INIT, &padreno::KILL},
    {"NUX", &nux::INIT, &nux::KILL},
}};

}  // namespace

std::span<const SiblingLibrary> ManagedSiblings() { return kManagedSiblings; }

}  // namespace tavrix::services
