#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::ecat::configurator::logic {

// The identity of a module, laid out as the EtherCAT server's detected-module record.
struct ModuleIdentity {
    std::uint32_t moduleType;
    std::uint32_t vendorId;
    std::uint32_t productCode;
    std::uint32_t revisionNumber;
    std::uint32_t serialNumber;
};

static_assert(sizeof(ModuleIdentity) == 20);
static_assert(offsetof(ModuleIdentity, vendorId) == 4);
static_assert(offsetof(ModuleIdentity, productCode) == 8);
static_assert(offsetof(ModuleIdentity, revisionNumber) == 12);
static_assert(offsetof(ModuleIdentity, serialNumber) == 16);

} // namespace qx::ecat::configurator::logic
