// The master page's check of an adapter index.

#include "model/CMasterLogicItem.h"
#include "model/CTargetLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/ExportGuard.h"
#include "provider/ExportedFunctions.h"

namespace logic = qx::ecat::configurator::logic;

// *usable is cleared before the lookups, so a caller that gets an error code for the master or its
// parent reads 0, not a stale answer.
extern "C" std::int32_t QX_EXPORT_CALL CanUseAdapter(std::int32_t master, std::uint32_t adapterIndex,
                                                     std::uint8_t* usable) noexcept try {
    if (usable == nullptr) {
        return E_POINTER;
    }
    *usable = 0;
    const auto* const item = logic::ResolveLogicItem<logic::CMasterLogicItem>(master);
    if (item == nullptr) {
        return static_cast<std::int32_t>(0x80054402);
    }
    // The master's current index passes without asking the target, so it is usable even when the
    // parent is not a target.
    if (adapterIndex == item->GetAdapterIndex()) {
        *usable = 1;
        return 0;
    }
    // The cast gives null both for a missing parent and for one of another class.
    const auto* const target = dynamic_cast<const logic::CTargetLogicItem*>(item->GetParent());
    if (target == nullptr) {
        return static_cast<std::int32_t>(0x80054402);
    }
    *usable = target->IsAdapterIndexFree(adapterIndex) ? 1 : 0;
    // A taken index also returns 0: the result tells only whether the question could be answered.
    return 0;
} QX_EXPORT_CATCH_RETURN(0x80054401)
