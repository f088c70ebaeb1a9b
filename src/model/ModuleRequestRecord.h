#pragma once

#include "model/ModuleIdentity.h"

#include <cstddef>
#include <cstdint>

namespace qx::ecat::configurator::logic {

// One module that module discovery found in a slot of a slave, as discovery hands it to the
// slave for comparison with the project. Discovery zero-fills it before use; the model reads
// only the slot and the vendor id, product code and revision of the identity.
struct ModuleRequestRecord {
    std::uint32_t productCode;
    std::uint32_t reserved4;
    std::uint16_t slot;
    std::uint16_t slotAgain;
    ModuleIdentity identity;
    std::uint8_t discoveryData[2052];
};

static_assert(sizeof(ModuleRequestRecord) == 2084);
static_assert(offsetof(ModuleRequestRecord, slot) == 8);
static_assert(offsetof(ModuleRequestRecord, slotAgain) == 10);
static_assert(offsetof(ModuleRequestRecord, identity) == 12);
static_assert(offsetof(ModuleRequestRecord, identity.vendorId) == 16);
static_assert(offsetof(ModuleRequestRecord, identity.productCode) == 20);
static_assert(offsetof(ModuleRequestRecord, identity.revisionNumber) == 24);

} // namespace qx::ecat::configurator::logic
