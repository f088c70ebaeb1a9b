// The slave's modules: creating one for a slot, finding modules and free slots, and matching a
// discovered module against the project.
#include "model/CSlaveLogicItem.h"

#include "model/CModuleLogicItem.h"
#include "model/LogicResult.h"
#include "model/PlacedChild.h"

#include <memory>

namespace qx::ecat::configurator::logic {

using qx::kfe::StringBase;

// Manages the modules among a slave's children, each identified by its slot number. Creation first
// looks the slot up and refuses a taken one, handing back the module found there, which keeps
// slots unique for modules made this way. The slot queries share one search over the children that
// skips those of other types. Matching compares a requested module with the one that the project
// has in the same slot.
std::int32_t CSlaveLogicItem::CreateModule(const ModuleIdentity& identity, const StringBase<wchar_t>& typeName,
                                           std::uint16_t slot, CModuleLogicItem** module) {
    if (module != nullptr) {
        *module = nullptr;
    }
    CModuleLogicItem* existing = nullptr;
    if (FindModuleBySlot(slot, &existing)) {
        if (module != nullptr) {
            *module = existing;
        }
        return LogicPlaceTaken;
    }
    CModuleLogicItem* created = nullptr;
    const std::int32_t result = CreatePlacedChild(
        *this, created, [&] { return std::make_unique<CModuleLogicItem>(identity, typeName, slot, this); });
    if (result == LogicOk && module != nullptr) {
        *module = created;
    }
    return result;
}

// The result code is dropped: for a taken slot the caller receives the existing module, whose
// identity may differ from the one requested. Null means that creation failed.
CModuleLogicItem* CSlaveLogicItem::CreateModuleForSlot(const ModuleIdentity& identity, std::uint16_t slot) {
    CModuleLogicItem* module = nullptr;
    CreateModule(identity, StringBase<wchar_t>(), slot, &module);
    return module;
}

// The output is written only on success, and may be null when just the answer matters, as in
// IsSlotUsed.
bool CSlaveLogicItem::FindModuleBySlot(std::uint16_t slot, CModuleLogicItem** module) const {
    for (const auto& child : GetChildren()) {
        auto* const candidate = dynamic_cast<CModuleLogicItem*>(child.get());
        if (candidate != nullptr && candidate->GetSlot() == slot) {
            if (module != nullptr) {
                *module = candidate;
            }
            return true;
        }
    }
    return false;
}

bool CSlaveLogicItem::IsSlotUsed(const std::uint16_t& slot) const {
    return FindModuleBySlot(slot, nullptr);
}

// Slots count from 1: with 1, 2 and 4 in use the result is 3.
std::uint16_t CSlaveLogicItem::NextFreeSlot() const {
    std::uint16_t slot = 1;
    // After 65535 the 16-bit counter wraps to 0, which ends the loop; a result of 0 therefore
    // means that no slot is free.
    while (slot != 0 && IsSlotUsed(slot)) {
        ++slot;
    }
    return slot;
}

// Slots come in the order of the children, not sorted by number.
std::int32_t CSlaveLogicItem::GetModuleSlots(std::vector<std::uint16_t>& slots) const {
    slots.clear();
    for (const auto& child : GetChildren()) {
        if (const auto* const module = dynamic_cast<const CModuleLogicItem*>(child.get())) {
            slots.push_back(module->GetSlot());
        }
    }
    return LogicOk;
}

// Fills typeName only for ModuleDiffers, with the type of the project's module; the other answers
// leave it untouched.
std::uint32_t CSlaveLogicItem::MatchModuleInSlot(const ModuleRequestRecord& request,
                                                 StringBase<wchar_t>& typeName) const {
    if (!IsModularDevice()) {
        return ModuleSlaveNotModular;
    }
    CModuleLogicItem* module = nullptr;
    if (!FindModuleBySlot(request.slot, &module)) {
        return ModuleSlotEmpty;
    }
    const ModuleIdentity& identity = module->GetIdentity();
    if (identity.vendorId == request.identity.vendorId && identity.productCode == request.identity.productCode &&
        identity.revisionNumber == request.identity.revisionNumber) {
        return ModuleMatches;
    }
    typeName = module->GetProfileTypeName();
    return ModuleDiffers;
}

} // namespace qx::ecat::configurator::logic
