/*
 * Builds the catalog's indexes from the parsed files in one pass and then answers lookups from
 * them. The pass fills the vendor list with its groups, the device and module tables and the set
 * of idents that slots refer to; a second step names the groups once every file's declarations are
 * known. Entries point into a description and hold a share of it, so they stay valid as long as
 * the entry does. Where files repeat an identity, reading order decides which comes first.
 */
#include "CatalogSnapshot.h"

#include <cwchar>

namespace qxecatddm {

namespace {

// Finds the vendor's group by its type or appends one, named by the type until a declared name
// replaces it. The reference holds only until the next group is added to the vendor.
CatalogGroup& GroupOf(CatalogVendor& vendor, const std::wstring& type) {
    for (CatalogGroup& group : vendor.groups) {
        if (group.type == type) {
            return group;
        }
    }
    CatalogGroup& group = vendor.groups.emplace_back();
    group.type = type;
    group.name = type;
    return group;
}

} // namespace

CatalogSnapshot::CatalogSnapshot(const std::vector<std::shared_ptr<const EsiDescription>>& descriptions) {
    // Group names are declared per file; a group is named by the first file that declares it.
    std::unordered_map<uint32_t, std::vector<EsiGroup>> declaredGroups;
    for (const auto& file : descriptions) {
        if (!file) {
            continue;
        }
        // Collected before the test for an empty file, so a file that only declares groups still
        // supplies names without making a vendor appear in the list.
        std::vector<EsiGroup>& declared = declaredGroups[file->vendorId];
        declared.insert(declared.end(), file->groups.begin(), file->groups.end());
        if (file->devices.empty() && file->modules.empty()) {
            continue;
        }
        // The table holds positions rather than pointers, because vendors_ may move its elements
        // as it grows.
        auto [at, added] = vendorIndex_.try_emplace(file->vendorId, vendors_.size());
        if (added) {
            CatalogVendor& vendor = vendors_.emplace_back();
            vendor.id = file->vendorId;
        }
        CatalogVendor& vendor = vendors_[at->second];
        // The first file with a vendor name that is not empty names the vendor.
        if (vendor.name.empty()) {
            vendor.name = file->vendorName;
        }
        for (const EsiDevice& device : file->devices) {
            const IdentityKey key{file->vendorId, device.productCode, device.revisionNumber};
            // The first description of a vendor, product code and revision wins. A later one is
            // neither listed nor counted, and its slots add no references.
            if (!devices_.try_emplace(key, DeviceRef{file, &device}).second) {
                continue;
            }
            GroupOf(vendor, device.groupType).devices.push_back(DeviceRef{file, &device});
            ++vendor.deviceCount;
            for (const EsiSlot& slot : device.slots.slots) {
                for (const uint32_t ident : slot.moduleIdents) {
                    // Recorded under the vendor of the device, not of the module, so that
                    // FindModule can tell which foreign idents this vendor's slots accept.
                    slotReferences_.insert(IdentityKey{file->vendorId, ident, 0});
                }
            }
        }
        for (const EsiModule& module : file->modules) {
            // Unlike devices, modules with the same ident are all kept and counted, since
            // FindModule can tell them apart by type name.
            modules_[IdentityKey{file->vendorId, module.ident, 0}].push_back(ModuleRef{file, &module});
            modulesByIdent_.try_emplace(module.ident, ModuleRef{file, &module});
            ++vendor.moduleCount;
        }
    }
    for (CatalogVendor& vendor : vendors_) {
        for (CatalogGroup& group : vendor.groups) {
            // Takes the first name that is not empty in reading order; without one the group keeps
            // its type as its name.
            for (const EsiGroup& declared : declaredGroups[vendor.id]) {
                if (declared.type == group.type && !declared.name.empty()) {
                    group.name = declared.name;
                    break;
                }
            }
        }
    }
}

const DeviceRef* CatalogSnapshot::FindDevice(uint32_t vendorId, uint32_t productCode, uint32_t revision) const {
    const auto found = devices_.find(IdentityKey{vendorId, productCode, revision});
    return found == devices_.end() ? nullptr : &found->second;
}

const DeviceRef* CatalogSnapshot::FindDeviceLike(uint32_t vendorId, uint32_t productCode, uint32_t revision,
                                                 const std::wstring& typeName) const {
    if (const DeviceRef* device = FindDevice(vendorId, productCode, revision)) {
        return device;
    }
    const CatalogVendor* vendor = FindVendor(vendorId);
    // An empty type name would match any device that has none, so it ends the search here.
    if (vendor == nullptr || typeName.empty()) {
        return nullptr;
    }
    for (const CatalogGroup& group : vendor->groups) {
        for (const DeviceRef& device : group.devices) {
            if (device.device->typeName == typeName) {
                return &device;
            }
        }
    }
    return nullptr;
}

// Looks for the vendor's own module first and turns to other vendors' modules only for idents that
// this vendor's slots list.
const ModuleRef* CatalogSnapshot::FindModule(uint32_t vendorId, uint32_t ident, const wchar_t* typeName) const {
    const auto found = modules_.find(IdentityKey{vendorId, ident, 0});
    if (found != modules_.end()) {
        if (typeName != nullptr && *typeName != L'\0') {
            for (const ModuleRef& module : found->second) {
                if (_wcsicmp(module.module->typeName.c_str(), typeName) == 0) {
                    return &module;
                }
            }
        }
        // A type name that matches none, or none given, leads to the first module read. The list
        // cannot be empty, as an entry is made only together with its first module.
        return &found->second.front();
    }
    // Without this condition, any vendor's module with the same number would answer for an ident
    // that this vendor never mentions. The type name plays no part in this step.
    if (slotReferences_.count(IdentityKey{vendorId, ident, 0}) != 0) {
        const auto byIdent = modulesByIdent_.find(ident);
        if (byIdent != modulesByIdent_.end()) {
            return &byIdent->second;
        }
    }
    return nullptr;
}

const CatalogVendor* CatalogSnapshot::FindVendor(uint32_t vendorId) const {
    const auto found = vendorIndex_.find(vendorId);
    return found == vendorIndex_.end() ? nullptr : &vendors_[found->second];
}

} // namespace qxecatddm
