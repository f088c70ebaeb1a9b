// The catalog records handed out by the manager's list calls.
#pragma once

#include "CatalogSnapshot.h"

#include <ddm/DeviceDescriptionManager.h>

#include <vector>

namespace qxecatddm {

void FillVendorRecord(const CatalogVendor& vendor, DDVendorRecord& record) noexcept;
void FillGroupRecord(uint32_t vendorId, const CatalogGroup& group, DDGroupRecord& record) noexcept;
void FillDeviceRecord(uint32_t vendorId, const EsiDevice& device, DDDeviceRecord& record) noexcept;
void FillModuleRecord(uint32_t vendorId, uint32_t slotGroup, const EsiModule& module, DDModuleRecord& record) noexcept;

// The slot groups of a device's slots, in the order their first slot appears.
struct SlotGroupSummary {
    uint32_t slotGroup = 0;
    uint32_t slotCount = 0;
    std::wstring name;
};
// Throws only std::bad_alloc.
std::vector<SlotGroupSummary> SlotGroupsOf(const EsiDevice& device);
void FillSlotGroupRecord(const SlotGroupSummary& group, DDSlotGroupRecord& record) noexcept;

// The module idents of the slots in a slot group (or, for nullopt, of the slots outside any),
// each once, in slot order. Throws only std::bad_alloc.
std::vector<uint32_t> ModuleIdentsOf(const EsiDevice& device, std::optional<uint32_t> slotGroup);

} // namespace qxecatddm
