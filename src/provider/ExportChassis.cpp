// The chassis page's functions: the factory state and the modules that the live target finds.

#include "model/CMasterLogicItem.h"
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
constexpr std::int32_t kOfflineAdapter = static_cast<std::int32_t>(0x80054520);

// The slot that holds the chassis' own controller module; the page lists only slots 1 to 8.
constexpr std::uint16_t kControllerSlot = 9;
// The vendor id under which the page knows the maker's modules.
constexpr std::uint16_t kMakerModuleVendorId = 0x1C47;
// The maker's device whose modules keep their own vendor id; it names its I/O variables by the
// entry alone, too.
constexpr std::uint32_t kOwnVendorIdDeviceProductCode = 7322;

std::uint16_t ListedVendorId(const logic::CSlaveLogicItem& slave, const DetectedModuleRecord& module) noexcept {
    const SlaveInfo& identity = slave.GetIdentity();
    const bool ownVendorIdDevice =
        identity.vendorId == logic::ChassisVendorId && identity.productCode == kOwnVendorIdDeviceProductCode;
    if (module.vendorId == logic::ChassisVendorId && !ownVendorIdDevice) {
        return kMakerModuleVendorId;
    }
    return static_cast<std::uint16_t>(module.vendorId);
}

std::uint16_t ListedProductCode(const DetectedModuleRecord& module) noexcept {
    const std::int32_t code = static_cast<std::int32_t>(module.productCode);
    const std::uint32_t magnitude = code > 0 ? static_cast<std::uint32_t>(code) : 0u - static_cast<std::uint32_t>(code);
    return static_cast<std::uint16_t>(magnitude);
}

// An array of at least the eight entries, its count at least 8: one the page holds with more
// is kept as it is, a smaller one grows, a missing one is made.
HRESULT PrepareModuleArray(HostHandle* place, HostHandleOutput& array) noexcept {
    if (place != nullptr && HostCount(*place) >= kModuleListEntries) {
        return array.Keep(place);
    }
    return array.Prepare(place, sizeof(std::int32_t) + kModuleListEntries * sizeof(std::int16_t));
}

void SetEntry(HostHandle array, std::size_t index, std::uint16_t value) noexcept {
    std::memcpy(HostBlock(array) + sizeof(std::int32_t) + index * sizeof value, &value, sizeof value);
}

} // namespace

extern "C" std::int32_t QX_EXPORT_CALL IsFactoryFresh(std::int32_t slave, std::uint8_t* fresh) noexcept try {
    logic::CSlaveLogicItem* const item = logic::ResolveLogicItem<logic::CSlaveLogicItem>(slave);
    const logic::CMasterLogicItem* const master = item != nullptr ? item->GetMaster() : nullptr;
    if (master == nullptr) {
        return kBadItem;
    }
    if (master->GetAdapterIndex() == logic::OfflineAdapterIndex) {
        return kOfflineAdapter;
    }
    if (fresh == nullptr) {
        return E_POINTER;
    }
    bool answer = *fresh != 0;
    const std::int32_t asked = item->IsFactoryFresh(answer);
    // Only a chassis answers; any other slave leaves the page's value as it was, to the byte.
    const SlaveInfo& identity = item->GetIdentity();
    if (asked == 0 && identity.vendorId == logic::ChassisVendorId &&
        logic::CSlaveLogicItem::IsChassisProduct(identity.productCode)) {
        *fresh = answer ? 1 : 0;
    }
    return asked;
} QX_EXPORT_CATCH_RETURN(kOutOfMemory)

extern "C" std::int32_t QX_EXPORT_CALL GetModuleList(std::int32_t slave, HostHandle* vendors,
                                                     HostHandle* products) noexcept try {
    logic::CSlaveLogicItem* const item = logic::ResolveLogicItem<logic::CSlaveLogicItem>(slave);
    // The modules are asked of the target through the master.
    if (item == nullptr || item->GetMaster() == nullptr) {
        return kBadItem;
    }
    bool fresh = true;
    const std::int32_t asked = item->IsFactoryFresh(fresh);
    if (asked != 0) {
        return asked;
    }
    // A chassis that left the factory state runs its modules through the FPGA.
    std::vector<DetectedModuleRecord> modules;
    std::vector<std::uint16_t> slots;
    const std::int32_t detected = item->DetectModules(!fresh, modules, slots);
    if (detected != 0) {
        return detected;
    }
    HostHandleOutput productArray;
    HostHandleOutput vendorArray;
    for (const HRESULT prepared : {PrepareModuleArray(products, productArray), PrepareModuleArray(vendors, vendorArray)}) {
        if (FAILED(prepared)) {
            return prepared == E_POINTER ? E_POINTER : E_OUTOFMEMORY;
        }
    }
    for (const HostHandle array : {productArray.Get(), vendorArray.Get()}) {
        if (HostCount(array) < kModuleListEntries) {
            SetHostCount(array, kModuleListEntries);
        }
        for (std::int32_t i = 0; i < kModuleListEntries; ++i) {
            SetEntry(array, i, 0);
        }
    }
    for (std::size_t i = 0; i < modules.size() && i < slots.size(); ++i) {
        const std::uint16_t slot = slots[i];
        if (slot == kControllerSlot || slot < 1 || slot > kModuleListEntries) {
            continue;
        }
        SetEntry(vendorArray.Get(), slot - 1, ListedVendorId(*item, modules[i]));
        SetEntry(productArray.Get(), slot - 1, ListedProductCode(modules[i]));
    }
    productArray.Commit();
    vendorArray.Commit();
    return 0;
} QX_EXPORT_CATCH_RETURN(kOutOfMemory)
