// The pages' checks of names, position addresses and slots, and the list of used slots.

#include "model/CDeviceLogicItem.h"
#include "model/CMasterLogicItem.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LiveLogicItems.h"
#include "provider/ExportGuard.h"
#include "provider/ExportHostHandles.h"
#include "provider/ExportedFunctions.h"

#include <cstring>
#include <vector>

namespace logic = qx::ecat::configurator::logic;
using namespace qx::ecat::configurator::ov;

namespace {

constexpr std::int32_t kBadItem = static_cast<std::int32_t>(0x80054402);
constexpr std::int32_t kOutOfMemory = static_cast<std::int32_t>(0x80054401);

} // namespace

extern "C" std::int32_t QX_EXPORT_CALL GetUsedSlotNum(std::int32_t slave, HostHandle* slots) noexcept try {
    const auto* const item = logic::ResolveLogicItem<logic::CSlaveLogicItem>(slave);
    if (item == nullptr) {
        return kBadItem;
    }
    // The slots are collected before the page's array is touched, so a failing list is answered as
    // it is and leaves the array alone.
    std::vector<std::uint16_t> used;
    const std::int32_t listed = item->GetModuleSlots(used);
    if (listed != 0) {
        return listed;
    }
    HostHandleOutput array;
    // Three used slots need 4 + 3 * 4 = 16 bytes. A null place is not tested earlier: Prepare
    // answers E_POINTER for it, after the item has been resolved.
    const HRESULT sized = array.Prepare(slots, sizeof(std::int32_t) + used.size() * sizeof(std::int32_t));
    if (FAILED(sized)) {
        return sized;
    }
    SetHostCount(array.Get(), static_cast<std::int32_t>(used.size()));
    std::uint8_t* entry = HostBlock(array.Get()) + sizeof(std::int32_t);
    for (const std::uint16_t slot : used) {
        // Widened from unsigned 16 bits to the array's i32 entries, so slot 40000 stays 40000 and
        // does not turn negative.
        const std::int32_t value = slot;
        std::memcpy(entry, &value, sizeof value);
        entry += sizeof value;
    }
    // A handle that Prepare had to make reaches the page's place only here, once count and entries
    // are filled in.
    array.Commit();
    return 0;
} QX_EXPORT_CATCH_RETURN(kOutOfMemory)

extern "C" std::int32_t QX_EXPORT_CALL CheckNameConflict(std::int32_t device, const char* name) noexcept try {
    const auto* const item = logic::ResolveLogicItem<logic::CDeviceLogicItem>(device);
    if (item == nullptr) {
        return kBadItem;
    }
    // The name is converted from the ANSI code page first, as the model's rule works on wide text;
    // its answer goes back untranslated.
    return item->ValidateName(qx::kfe::StringBase<wchar_t>(name));
} QX_EXPORT_CATCH_RETURN(kOutOfMemory)

extern "C" std::uint8_t QX_EXPORT_CALL IsPositionAvailable(std::int32_t slave, std::uint16_t position) noexcept try {
    const auto* const item = logic::ResolveLogicItem<logic::CSlaveLogicItem>(slave);
    if (item == nullptr) {
        return 0;
    }
    // The slave's present address is accepted before the master is asked, so keeping it is allowed
    // even when the slave has no master.
    if (position == item->GetPositionAddress()) {
        return 1;
    }
    // Without a master there is nothing to check another address against, so the answer is 0.
    const logic::CMasterLogicItem* const master = item->GetMaster();
    return master != nullptr && !master->IsPositionAddressUsed(position) ? 1 : 0;
} catch (...) {
    // A check that cannot be made cannot allow the address.
    return 0;
}

// Same order as IsPositionAvailable, with the module's slave in the master's role: the module's
// own slot passes at once, another slot needs a slave that does not report it used. If a module
// holds slot 3, asking for 3 gives 1 without looking at the slave.
extern "C" std::uint8_t QX_EXPORT_CALL IsSlotAvailable(std::int32_t module, std::uint16_t slot) noexcept try {
    const auto* const item = logic::ResolveLogicItem<logic::CModuleLogicItem>(module);
    if (item == nullptr) {
        return 0;
    }
    if (slot == item->GetSlot()) {
        return 1;
    }
    const logic::CSlaveLogicItem* const slave = item->GetSlave();
    return slave != nullptr && !slave->IsSlotUsed(slot) ? 1 : 0;
} catch (...) {
    // A check that cannot be made cannot allow the slot.
    return 0;
}
