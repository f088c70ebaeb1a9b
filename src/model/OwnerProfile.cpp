/*
 * Picks the profile search that fits the owner's run-time class and feeds it the identity the
 * owner holds.
 */
#include "model/OwnerProfile.h"

#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "model/ModelDeviceManager.h"

namespace qx::ecat::configurator::logic {

std::int32_t FindOwnerProfile(const CCommonLogicItem* owner, UniqueProfileObject& profile) {
    // Needed for the last return, where no search runs to empty the profile.
    profile.Reset();
    // A null owner fails both casts and ends at LogicNotAvailable.
    if (const auto* const slave = dynamic_cast<const CSlaveLogicItem*>(owner)) {
        return FindSlaveProfile(slave->GetIdentity(), profile);
    }
    if (const auto* const module = dynamic_cast<const CModuleLogicItem*>(owner)) {
        return FindModuleProfile(module->GetIdentity().vendorId, module->GetIdentityCode(),
                                 module->GetModuleTypeName(), profile);
    }
    return LogicNotAvailable;
}

} // namespace qx::ecat::configurator::logic
