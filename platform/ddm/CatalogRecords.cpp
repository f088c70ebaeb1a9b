/*
 * Turns catalog entries into the fixed-layout records that the list calls hand out, and condenses
 * a device's slots into slot groups and module idents. Each fill function clears the whole record
 * before setting its fields, so a caller's buffer keeps nothing from earlier use. The two slot
 * functions walk the same slot list: one sums up the slots that have a group, the other gathers
 * the idents for one group or for the slots outside any.
 */
#include "CatalogRecords.h"

#include "PropertyValue.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qxecatddm {

void FillVendorRecord(const CatalogVendor& vendor, DDVendorRecord& record) noexcept {
    std::memset(&record, 0, sizeof record);
    record.vendorId = vendor.id;
    FillText(record.name, vendor.name);
    record.deviceCount = vendor.deviceCount;
    record.moduleCount = vendor.moduleCount;
}

void FillGroupRecord(uint32_t vendorId, const CatalogGroup& group, DDGroupRecord& record) noexcept {
    std::memset(&record, 0, sizeof record);
    FillText(record.groupType, group.type);
    FillText(record.name, group.name);
    record.vendorId = vendorId;
    record.deviceCount = static_cast<uint32_t>(group.devices.size());
}

void FillDeviceRecord(uint32_t vendorId, const EsiDevice& device, DDDeviceRecord& record) noexcept {
    std::memset(&record, 0, sizeof record);
    FillText(record.physics, device.physics);
    FillText(record.typeName, device.typeName);
    record.productCode = device.productCode;
    record.revisionNumber = device.revisionNumber;
    FillText(record.name, device.name);
    record.vendorId = vendorId;
    FillText(record.groupType, device.groupType);
    // Tells whether the description has a slots part at all, not whether any slot is listed in it.
    record.modular = device.slots.present;
    record.dcSupported = device.dcSupported;
}

void FillModuleRecord(uint32_t vendorId, uint32_t slotGroup, const EsiModule& module, DDModuleRecord& record) noexcept {
    std::memset(&record, 0, sizeof record);
    record.identityCode = module.ident;
    record.slotGroup = slotGroup;
    record.identity.vendorId = vendorId;
    // The ident appears twice in the record, as the identity code and as the product code of the
    // identity.
    record.identity.productCode = module.ident;
    FillText(record.typeName, module.typeName);
    // A module without a name is shown by its type name.
    FillText(record.name, module.name.empty() ? module.typeName : module.name);
    record.pdoGroup = module.modulePdoGroup;
}

std::vector<SlotGroupSummary> SlotGroupsOf(const EsiDevice& device) {
    std::vector<SlotGroupSummary> groups;
    for (const EsiSlot& slot : device.slots.slots) {
        // Slots outside any group are left to ModuleIdentsOf with nullopt.
        if (!slot.slotGroup) {
            continue;
        }
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const SlotGroupSummary& group) { return group.slotGroup == *slot.slotGroup; });
        if (found == groups.end()) {
            SlotGroupSummary& group = groups.emplace_back();
            group.slotGroup = *slot.slotGroup;
            // The first slot of a group names it; if that slot has no name, group 3 becomes "Slot
            // group 3", even when a later slot of the group has one.
            group.name = slot.name.empty() ? L"Slot group " + std::to_wstring(*slot.slotGroup) : slot.name;
            // emplace_back may have moved the elements, so the iterator is taken anew before it is
            // used below.
            found = groups.end() - 1;
        }
        // Counts places rather than slot entries: two entries of one group with at most 4 and 2
        // instances give 6.
        found->slotCount += slot.maxInstances;
    }
    return groups;
}

void FillSlotGroupRecord(const SlotGroupSummary& group, DDSlotGroupRecord& record) noexcept {
    std::memset(&record, 0, sizeof record);
    record.slotGroup = group.slotGroup;
    record.slotCount = group.slotCount;
    FillText(record.name, group.name);
}

std::vector<uint32_t> ModuleIdentsOf(const EsiDevice& device, std::optional<uint32_t> slotGroup) {
    std::vector<uint32_t> idents;
    for (const EsiSlot& slot : device.slots.slots) {
        // Compares optionals, so nullopt matches only slots without a group, and group 0 is a
        // group like any other.
        if (slot.slotGroup != slotGroup) {
            continue;
        }
        for (const uint32_t ident : slot.moduleIdents) {
            // A linear search keeps the idents in slot order, which a set would lose.
            if (std::find(idents.begin(), idents.end(), ident) == idents.end()) {
                idents.push_back(ident);
            }
        }
    }
    return idents;
}

} // namespace qxecatddm
