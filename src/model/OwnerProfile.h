#pragma once

#include "model/ProfileObjects.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

class CCommonLogicItem;

// The device profile of the slave or module that owns a collection, found anew: a slave's by its
// identity record, a module's by its vendor id, identity code and type name. 0 with a profile;
// 0x80054400 for an owner that is neither (or none); otherwise as FindSlaveProfile.
std::int32_t FindOwnerProfile(const CCommonLogicItem* owner, UniqueProfileObject& profile);

} // namespace qx::ecat::configurator::logic
