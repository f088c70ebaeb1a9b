/*
 * Detects the modules behind a newly added modular slave and creates their model and project
 * items. DiscoverModulesOfNewSlave picks the generic or the chassis path, and the chassis path
 * builds on the generic one, adding PDO items and, when the host option is set, an FPGA target
 * with its modules. Detection results travel as two parallel lists, records and slots, so whatever
 * filters one must filter the other at the same index. The caller's answerForAll and goOn carry
 * the user's decision from one slave to the next.
 */
#include "discovery/DiscoveredModules.h"

#include "discovery/ChassisPDOItems.h"
#include "discovery/CreateChassisFpgaTarget.h"
#include "discovery/DiscoveryWarnings.h"
#include "discovery/ProjectItemsForLogicItems.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "framework/HostServicesAccess.h"
#include "model/CModuleLogicItem.h"
#include "model/CSlaveLogicItem.h"
#include "model/LogicResult.h"
#include "provider/COVProvider.h"
#include "provider/HostService.h"
#include "provider/ItemTypes.h"

#include <host/CopyFramework.h>
#include <host/Project.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace qx::ecat::configurator::ov {
namespace {

// The slot that DetectModulesOfSlave takes out of a chassis' results, so no module is created for
// it.
constexpr std::uint16_t kChassisConfigurationSlot = 9;
// The maker's PCI vendor id, under which the host lists its Modrix modules.
constexpr std::uint32_t kMakerPciVendorId = 0x1C47;
// Marks an entry in the host's module list that KeepHostSupportedModules passes over.
constexpr USHORT kNoProductCode = 0xFFFF;

// The module list's arrays come from the COM task allocator, so unique_ptr needs this deleter in
// place of delete.
struct TaskMemoryFree {
    void operator()(void* block) const noexcept { ::CoTaskMemFree(block); }
};

logic::ModuleIdentity IdentityOf(const DetectedModuleRecord& record) noexcept {
    return logic::ModuleIdentity{record.moduleType, record.vendorId, record.productCode, record.revisionNumber,
                                 record.serialNumber};
}

} // namespace

HRESULT DiscoverModulesOfNewSlave(COVProvider* provider, logic::CSlaveLogicItem* slave, bool several,
                                  bool* answerForAll, bool* goOn) noexcept try {
    if (provider == nullptr || slave == nullptr || answerForAll == nullptr || goOn == nullptr) {
        return E_POINTER;
    }
    // A slave without modules is a success, and the caller's two flags stay untouched.
    if (!slave->IsModularDevice()) {
        return S_OK;
    }
    return slave->IsChassis() ? DiscoverChassisModules(provider, slave, several, answerForAll, goOn)
                              : DiscoverGenericModules(provider, slave);
}
QX_CATCH_RETURN()

HRESULT DiscoverChassisModules(COVProvider* provider, logic::CSlaveLogicItem* slave, bool several,
                               bool* answerForAll, bool* goOn) noexcept try {
    if (provider == nullptr || slave == nullptr || answerForAll == nullptr || goOn == nullptr) {
        return E_POINTER;
    }
    // An earlier refusal given for all slaves holds here too, so this chassis is skipped before it
    // is even queried.
    if (*answerForAll && !*goOn) {
        return S_OK;
    }
    bool fresh = false;
    HRESULT result = slave->IsFactoryFresh(fresh);
    if (FAILED(result)) {
        return result;
    }
    // A factory-fresh chassis gets only the generic discovery: no warning, no PDO upload and no
    // FPGA target.
    if (fresh) {
        return DiscoverGenericModules(provider, slave);
    }
    if (!provider->GetHostOptionFlag()) {
        // The order matters: the upload fills the records that CreateChassisPDOItems reads at the
        // end, and the short-circuit stops at the first failure with its code in result.
        if (FAILED(result = ShowPartialDiscoveryWarning(provider)) || FAILED(result = slave->UploadChassisPDOs()) ||
            FAILED(result = DiscoverGenericModules(provider, slave))) {
            return result;
        }
        return CreateChassisPDOItems(provider, slave);
    }
    if (!*answerForAll) {
        result = ShowHaltCustomFpgaWarning(provider, !several, goOn, answerForAll);
        if (FAILED(result)) {
            return result;
        }
    }
    // Refusing is no error. It leaves the chassis without uploaded PDOs or modules, and the flags
    // tell the caller what was chosen.
    if (!*goOn) {
        return S_OK;
    }
    if (FAILED(result = slave->UploadChassisPDOs()) || FAILED(result = DiscoverGenericModules(provider, slave)) ||
        FAILED(result = DiscoverChassisModulesFpgaMode(provider, slave))) {
        return result;
    }
    return CreateChassisPDOItems(provider, slave);
}
QX_CATCH_RETURN()

HRESULT DiscoverGenericModules(COVProvider* provider, logic::CSlaveLogicItem* slave) noexcept try {
    if (provider == nullptr || slave == nullptr) {
        return E_POINTER;
    }
    DetectedModules records;
    DetectedSlots slots;
    const HRESULT detected = DetectModulesOfSlave(slave, false, records, slots);
    if (FAILED(detected)) {
        return detected;
    }
    // The old modules go only after detection has succeeded, so a slave that cannot be reached
    // keeps the children it had.
    slave->DeleteAllChildren();
    // The modules come in as far as they can; what kept one with a profile out is answered.
    HRESULT firstFailure = S_OK;
    for (std::size_t i = 0; i < records.size() && i < slots.size(); ++i) {
        logic::CModuleLogicItem* const module = slave->CreateModuleForSlot(IdentityOf(records[i]), slots[i]);
        if (module == nullptr) {
            // Only the first failure is kept, while the loop goes on with the remaining modules.
            // If the second and fourth of five fail, the other three stay and the second's code is
            // returned.
            firstFailure = SUCCEEDED(firstFailure) ? logic::LogicCreationFailed : firstFailure;
            continue;
        }
        // Without Keep the holder removes the module again when this pass ends. That happens both
        // for a module without a profile, which is not counted as a failure, and for one whose
        // project item could not be made.
        NewLogicItemHolder holder(module);
        if (!module->IsProfileAvailable()) {
            continue;
        }
        const HRESULT added = CreateModuleProjectItems(provider, slave, module);
        if (SUCCEEDED(added)) {
            holder.Keep();
        } else if (SUCCEEDED(firstFailure)) {
            firstFailure = added;
        }
    }
    return firstFailure;
}
QX_CATCH_RETURN()

HRESULT DiscoverChassisModulesFpgaMode(COVProvider* provider, logic::CSlaveLogicItem* slave) noexcept try {
    if (provider == nullptr || slave == nullptr) {
        return E_POINTER;
    }
    QXIM chassis;
    // The id is enough, because CreateChassisFpgaTarget looks the item up and reads its full
    // record itself.
    chassis.id = slave->GetHostItemId();
    QXIM fpgaTarget;
    HRESULT result = CreateChassisFpgaTarget(provider, &chassis, &fpgaTarget);
    if (FAILED(result)) {
        return result;
    }
    DetectedModules plain;
    DetectedSlots plainSlots;
    DetectedModules fpga;
    DetectedSlots fpgaSlots;
    // The slave is scanned twice, first in plain mode and then in FPGA mode, so that the two
    // results can be compared.
    if (FAILED(result = DetectModulesOfSlave(slave, false, plain, plainSlots)) ||
        FAILED(result = DetectModulesOfSlave(slave, true, fpga, fpgaSlots))) {
        return result;
    }
    // What the plain scan also finds is already handled by the generic discovery. With plain slots
    // 1 and 2 and FPGA slots 1, 2 and 3, only slot 3 is left for the FPGA target.
    for (const std::uint16_t slot : plainSlots) {
        RemoveSlotEntry(slot, fpga, fpgaSlots);
    }
    KeepHostSupportedModules(provider, fpga, fpgaSlots);
    return CreateFpgaModuleItems(provider, &fpgaTarget, fpga, fpgaSlots);
}
QX_CATCH_RETURN()

HRESULT DetectModulesOfSlave(logic::CSlaveLogicItem* slave, bool fpgaMode, DetectedModules& records,
                             DetectedSlots& slots) noexcept try {
    if (slave == nullptr) {
        return E_POINTER;
    }
    const std::int32_t detected = slave->DetectModules(fpgaMode, records, slots);
    // The entry is removed for both scan modes, so neither the generic nor the FPGA path sees it.
    if (slave->IsChassis()) {
        RemoveSlotEntry(kChassisConfigurationSlot, records, slots);
    }
    return detected;
}
QX_CATCH_RETURN()

void RemoveSlotEntry(std::uint16_t slot, DetectedModules& records, DetectedSlots& slots) noexcept {
    const auto found = std::find(slots.begin(), slots.end(), slot);
    if (found == slots.end()) {
        return;
    }
    // The index is taken before the erase, which invalidates the iterator. It then removes the
    // matching record, if the record list reaches that far.
    const auto index = found - slots.begin();
    slots.erase(found);
    if (static_cast<std::size_t>(index) < records.size()) {
        records.erase(records.begin() + index);
    }
}

HRESULT KeepHostSupportedModules(COVProvider* provider, DetectedModules& records, DetectedSlots& slots) noexcept try {
    if (provider == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovModuleListService> service;
    HRESULT result = GetHostService(provider, reinterpret_cast<void**>(service.Receive()),
                                    __uuidof(IovModuleListService));
    if (FAILED(result)) {
        return result;
    }
    ULONG count = 0;
    USHORT* vendorIds = nullptr;
    USHORT* productCodes = nullptr;
    result = service->GetModuleList(&count, &vendorIds, &productCodes);
    // Ownership is taken before the result is checked, so arrays handed out along with a failure
    // are freed as well.
    const std::unique_ptr<USHORT, TaskMemoryFree> vendorsHeld(vendorIds);
    const std::unique_ptr<USHORT, TaskMemoryFree> productsHeld(productCodes);
    if (FAILED(result)) {
        return result;
    }
    std::vector<std::uint32_t> listed;
    // If either array is missing nothing counts as listed, and the filter below then drops every
    // module.
    for (ULONG i = 0; vendorIds != nullptr && productCodes != nullptr && i < count; ++i) {
        if (vendorIds[i] == kMakerPciVendorId && productCodes[i] != kNoProductCode) {
            listed.push_back(productCodes[i]);
        }
    }
    DetectedModules keptRecords;
    DetectedSlots keptSlots;
    for (std::size_t i = 0; i < records.size() && i < slots.size(); ++i) {
        DetectedModuleRecord record = records[i];
        // A code that is zero or negative as a signed number is compared by its magnitude:
        // 0xFFFFFFFF reads as -1 and becomes 1. Widening to long long keeps the smallest 32-bit
        // value from overflowing in abs. The changed code is also what the kept record carries on.
        const auto code = static_cast<std::int32_t>(record.productCode);
        if (code <= 0) {
            record.productCode = static_cast<std::uint32_t>(std::abs(static_cast<long long>(code)));
        }
        if (std::find(listed.begin(), listed.end(), record.productCode) != listed.end()) {
            keptRecords.push_back(record);
            keptSlots.push_back(slots[i]);
        }
    }
    // The caller's lists are replaced only here, so a failure further up leaves them unfiltered.
    records = std::move(keptRecords);
    slots = std::move(keptSlots);
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT CreateFpgaModuleItems(COVProvider* provider, const QXIM* fpgaTarget, const DetectedModules& records,
                              const DetectedSlots& slots) noexcept try {
    if (provider == nullptr || fpgaTarget == nullptr) {
        return E_POINTER;
    }
    for (std::size_t i = 0; i < records.size() && i < slots.size(); ++i) {
        CqxComPtr<IUnknown> created;
        // No logic item is passed: these modules exist only as host items below the FPGA target.
        // The first failure ends the loop, and modules created before it remain.
        const HRESULT made = CreateModuleItemForLogicItem(provider, fpgaTarget, records[i].productCode, slots[i],
                                                          nullptr, created.Receive());
        if (FAILED(made)) {
            return made;
        }
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT CreateModuleProjectItems(COVProvider* provider, logic::CSlaveLogicItem* slave,
                                 logic::CModuleLogicItem* module) noexcept try {
    if (provider == nullptr || slave == nullptr || module == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IUnknown> found;
    // The slave's project item must already exist, since its record becomes the parent of the new
    // module item.
    HRESULT result = HostServicesFindItem(provider->GetHostSite(), &slave->GetHostItemId(), found.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> slaveItem;
    result = slaveItem.QueryFrom(found.Get());
    if (FAILED(result)) {
        return result;
    }
    QXIM slaveRecord;
    result = slaveItem->GetQXIM(&slaveRecord);
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IUnknown> created;
    // Modules of a chassis are made by the host's Modrix service from identity code and slot.
    // Modules of other slaves become plain project items of kModuleType under the name that the
    // model gave them.
    if (slave->IsChassis()) {
        return CreateModuleItemForLogicItem(provider, &slaveRecord, module->GetIdentityCode(), module->GetSlot(),
                                            module, created.Receive());
    }
    QXIM moduleRecord;
    const qx::kfe::StringBase<wchar_t> name = module->GetName();
    return AddItemForLogicItem(provider, module, &slaveRecord, &kModuleType, name.c_str(), &moduleRecord,
                               created.Receive());
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
