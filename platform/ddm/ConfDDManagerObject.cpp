/*
 * Implements the manager's calls on top of the shared ProfileCatalog. A lookup or list call takes
 * the current snapshot into a local shared pointer and works on that one alone, so a rescan
 * meanwhile cannot pull the data from under it. The list calls build on each other: vendor ids
 * lead to groups, a group record to devices, and a device record to slot groups, module codes and
 * modules. As each call takes the snapshot anew, a record from an earlier call is looked up again
 * rather than trusted to match. Calls that reach the catalog are function try blocks, whose
 * handlers come from QX_DDM_CATCH_RETURN.
 */
#include "ConfDDManagerObject.h"

#include "CatalogRecords.h"
#include "DdmCallGuard.h"
#include "ListReply.h"
#include "ProfileCatalog.h"
#include "ProfileValidator.h"
#include "PropertyValue.h"
#include "UnitProfile.h"

namespace qxecatddm {

namespace {

// The device that a record handed back by a caller names; null when it names none.
const EsiDevice* DeviceOfRecord(const CatalogSnapshot& catalog, uint32_t vendorId, const DDDeviceRecord& record) {
    std::wstring_view typeName;
    // If the text cannot be read, the name is left empty, and FindDeviceLike then accepts only an
    // exact match of product code and revision.
    if (!ReadText(record.typeName, 256, typeName)) {
        typeName = {};
    }
    const DeviceRef* device =
        catalog.FindDeviceLike(vendorId, record.productCode, record.revisionNumber, std::wstring(typeName));
    // The pointer leads into the snapshot, so the caller must hold on to that snapshot while using
    // it.
    return device != nullptr ? device->device : nullptr;
}

} // namespace

// Pairs with Release; a caller that keeps the object longer needs a count of its own.
uint32_t QX_DDM_CALL ConfDDManagerObject::AddRef() noexcept {
    return ++count_;
}

uint32_t QX_DDM_CALL ConfDDManagerObject::Release() noexcept {
    // The new count is kept in a local, because the member is gone once the object has deleted
    // itself.
    const uint32_t left = --count_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Needs an exact match of vendor, product code and revision; there is no fallback to the type name
// here. The output is set to null before the lookup, so a caller that gets kDDNotFound is not left
// with an old pointer.
int32_t QX_DDM_CALL ConfDDManagerObject::FindSlaveProfile(SlaveInfo identity, DeviceProfile** profile) noexcept try {
    if (profile == nullptr) {
        return kDDInvalidArgument;
    }
    *profile = nullptr;
    // Held by value for the whole call: the device found below is a pointer into this snapshot.
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    const DeviceRef* device = catalog->FindDevice(identity.vendorId, identity.productCode, identity.revisionNumber);
    if (device == nullptr) {
        return kDDNotFound;
    }
    *profile = UnitProfile::ForDevice(device->file, *device->device);
    return kDDOk;
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::FindModuleProfile(uint32_t vendorId, uint32_t identityCode,
                                                           const wchar_t* typeName, uint32_t,
                                                           DeviceProfile** profile) noexcept try {
    // Checked before the output is cleared, since clearing writes through this pointer.
    if (profile == nullptr) {
        return kDDInvalidArgument;
    }
    *profile = nullptr;
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    // With a null or unmatched type name this still finds the first module of the ident, so
    // kDDNotFound means that the ident itself led nowhere.
    const ModuleRef* module = catalog->FindModule(vendorId, identityCode, typeName);
    if (module == nullptr) {
        return kDDNotFound;
    }
    *profile = UnitProfile::ForModule(module->file, *module->module);
    return kDDOk;
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::GetVendors(uint32_t capacity, DDVendorRecord* buffer,
                                                    uint32_t* count) noexcept try {
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    const std::vector<CatalogVendor>& vendors = catalog->Vendors();
    // The list calls share this form: ReplyList gets the total, the caller's buffer and a callback
    // that fills the record at index i.
    return ReplyList(static_cast<uint32_t>(vendors.size()), capacity, buffer, count,
                     [&](uint32_t i, DDVendorRecord& record) { FillVendorRecord(vendors[i], record); });
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::GetGroups(uint32_t vendorId, uint32_t capacity, DDGroupRecord* buffer,
                                                   uint32_t* count) noexcept try {
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    const CatalogVendor* vendor = catalog->FindVendor(vendorId);
    // An unknown vendor gives an empty list instead of an error. The callback uses vendor
    // unchecked, which holds because no index lies below a total of 0.
    const uint32_t total = vendor != nullptr ? static_cast<uint32_t>(vendor->groups.size()) : 0;
    return ReplyList(total, capacity, buffer, count, [&](uint32_t i, DDGroupRecord& record) {
        FillGroupRecord(vendorId, vendor->groups[i], record);
    });
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::GetDevices(uint32_t vendorId, const DDGroupRecord* group, uint32_t,
                                                    uint32_t capacity, DDDeviceRecord* buffer,
                                                    uint32_t* count) noexcept try {
    // Only the type of the group record picks the group; its name and counts are not looked at. A
    // missing record or unreadable type is an invalid argument, whereas a type the vendor does not
    // have gives an empty list.
    std::wstring_view groupType;
    if (group == nullptr || !ReadText(group->groupType, 256, groupType)) {
        return kDDInvalidArgument;
    }
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    const CatalogVendor* vendor = catalog->FindVendor(vendorId);
    const CatalogGroup* found = nullptr;
    // The loop condition covers an unknown vendor too, and it stops at the first match, the only
    // one there is, as group types are unique within a vendor.
    for (size_t i = 0; vendor != nullptr && i < vendor->groups.size() && found == nullptr; ++i) {
        if (vendor->groups[i].type == groupType) {
            found = &vendor->groups[i];
        }
    }
    const uint32_t total = found != nullptr ? static_cast<uint32_t>(found->devices.size()) : 0;
    return ReplyList(total, capacity, buffer, count, [&](uint32_t i, DDDeviceRecord& record) {
        FillDeviceRecord(vendorId, *found->devices[i].device, record);
    });
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::GetSlotGroupModules(uint32_t vendorId, const DDDeviceRecord* device,
                                                             const DDSlotGroupRecord* slotGroup, uint32_t capacity,
                                                             DDModuleRecord* buffer, uint32_t* count) noexcept try {
    if (device == nullptr || slotGroup == nullptr) {
        return kDDInvalidArgument;
    }
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    // The two lists run in parallel: entry i of the second is the vendor of module i in the first.
    std::vector<const EsiModule*> modules;
    std::vector<uint32_t> moduleVendors;
    if (const EsiDevice* slave = DeviceOfRecord(*catalog, vendorId, *device)) {
        // Passing the plain number selects the slots of exactly that group; slots outside any
        // group are served by GetModuleCodes.
        for (const uint32_t ident : ModuleIdentsOf(*slave, slotGroup->slotGroup)) {
            // An ident that the catalog has no module for is left out, so the list can be shorter
            // than the slots' idents. With no type name given, each ident yields one module at
            // most.
            if (const ModuleRef* module = catalog->FindModule(vendorId, ident, nullptr)) {
                modules.push_back(module->module);
                // FindModule may answer with another vendor's module, so the vendor is taken from
                // the module's file and not from the argument.
                moduleVendors.push_back(module->file->vendorId);
            }
        }
    }
    return ReplyList(static_cast<uint32_t>(modules.size()), capacity, buffer, count,
                     [&](uint32_t i, DDModuleRecord& record) {
                         // The record carries the slot group that was asked for, as a module does
                         // not know which groups list it.
                         FillModuleRecord(moduleVendors[i], slotGroup->slotGroup, *modules[i], record);
                     });
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::GetModuleCodes(uint32_t vendorId, const DDDeviceRecord* device,
                                                        uint32_t capacity, uint32_t* buffer,
                                                        uint32_t* count) noexcept try {
    if (device == nullptr) {
        return kDDInvalidArgument;
    }
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    std::vector<uint32_t> codes;
    if (const EsiDevice* slave = DeviceOfRecord(*catalog, vendorId, *device)) {
        // These are the bare idents from the slots without a group. Unlike in GetSlotGroupModules,
        // they are not looked up, so one without a known module is listed too.
        codes = ModuleIdentsOf(*slave, std::nullopt);
    }
    return ReplyList(static_cast<uint32_t>(codes.size()), capacity, buffer, count,
                     [&](uint32_t i, uint32_t& code) { code = codes[i]; });
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::GetSlotGroups(uint32_t vendorId, const DDDeviceRecord* device,
                                                       uint32_t capacity, DDSlotGroupRecord* buffer,
                                                       uint32_t* count) noexcept try {
    if (device == nullptr) {
        return kDDInvalidArgument;
    }
    const std::shared_ptr<const CatalogSnapshot> catalog = ProfileCatalog::Instance().Current();
    // Stays empty when the record names no known device, and the caller gets an empty list; the
    // same holds for a device whose slots all lie outside groups.
    std::vector<SlotGroupSummary> groups;
    if (const EsiDevice* slave = DeviceOfRecord(*catalog, vendorId, *device)) {
        groups = SlotGroupsOf(*slave);
    }
    return ReplyList(static_cast<uint32_t>(groups.size()), capacity, buffer, count,
                     [&](uint32_t i, DDSlotGroupRecord& record) { FillSlotGroupRecord(groups[i], record); });
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::SetProfileFolders(const wchar_t* sharedFolder,
                                                           const wchar_t* moduleFolder) noexcept try {
    // The folders belong to the one shared catalog, so the change reaches every manager object in
    // the process.
    ProfileCatalog::Instance().SetFolders(sharedFolder, moduleFolder);
    return kDDOk;
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::RescanProfiles() noexcept try {
    ProfileCatalog::Instance().Rescan();
    return kDDOk;
} QX_DDM_CATCH_RETURN()

int32_t QX_DDM_CALL ConfDDManagerObject::ValidateProfiles(ProfileValidationRecord* records,
                                                          uint32_t count) noexcept try {
    // A null pointer is accepted with a count of 0; the loop then does nothing and the call
    // succeeds.
    if (records == nullptr && count > 0) {
        return kDDInvalidArgument;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // The records are handled one after another in the caller's array. kDDOk says only that
        // all of them were gone through, since nothing that ValidateProfile returns is looked at
        // here.
        ValidateProfile(records[i]);
    }
    return kDDOk;
} QX_DDM_CATCH_RETURN()

} // namespace qxecatddm
