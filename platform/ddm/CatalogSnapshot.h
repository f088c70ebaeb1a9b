// One indexed state of the catalog: the descriptions of the profile folders' files in reading
// order, with the hash tables that look-ups by identity use. Immutable once built; profiles and
// callers keep what they hold when a newer snapshot replaces it.
#pragma once

#include "EsiDescription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qxecatddm {

struct DeviceRef {
    std::shared_ptr<const EsiDescription> file;
    const EsiDevice* device = nullptr;
};

struct ModuleRef {
    std::shared_ptr<const EsiDescription> file;
    const EsiModule* module = nullptr;
};

struct CatalogGroup {
    std::wstring type;
    std::wstring name;
    std::vector<DeviceRef> devices;
};

struct CatalogVendor {
    uint32_t id = 0;
    std::wstring name;
    std::vector<CatalogGroup> groups;
    uint32_t deviceCount = 0;
    uint32_t moduleCount = 0;
};

struct IdentityKey {
    uint32_t vendorId;
    uint32_t code;
    uint32_t revision;

    bool operator==(const IdentityKey&) const = default;
};

struct IdentityKeyHash {
    size_t operator()(const IdentityKey& key) const noexcept {
        uint64_t h = 1469598103934665603ull;
        for (const uint32_t part : {key.vendorId, key.code, key.revision}) {
            h = (h ^ part) * 1099511628211ull;
        }
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

class CatalogSnapshot {
public:
    // Indexes the descriptions in order (null entries are unreadable files and are passed over).
    // Throws only std::bad_alloc.
    explicit CatalogSnapshot(const std::vector<std::shared_ptr<const EsiDescription>>& descriptions);

    const DeviceRef* FindDevice(uint32_t vendorId, uint32_t productCode, uint32_t revision) const;
    // The vendor's device with the product code and revision, else its first with the type name.
    const DeviceRef* FindDeviceLike(uint32_t vendorId, uint32_t productCode, uint32_t revision,
                                    const std::wstring& typeName) const;
    // See ConfDDManager::FindModuleProfile; typeName may be null.
    const ModuleRef* FindModule(uint32_t vendorId, uint32_t ident, const wchar_t* typeName) const;
    const CatalogVendor* FindVendor(uint32_t vendorId) const;
    const std::vector<CatalogVendor>& Vendors() const noexcept { return vendors_; }

private:
    std::vector<CatalogVendor> vendors_;
    std::unordered_map<uint32_t, size_t> vendorIndex_;
    std::unordered_map<IdentityKey, DeviceRef, IdentityKeyHash> devices_;
    // Modules by (vendor, ident, 0); several when one ident has modules of different types.
    std::unordered_map<IdentityKey, std::vector<ModuleRef>, IdentityKeyHash> modules_;
    // The first module of each ident, whatever its vendor, for the idents that a vendor's slots list.
    std::unordered_map<uint32_t, ModuleRef> modulesByIdent_;
    std::unordered_set<IdentityKey, IdentityKeyHash> slotReferences_;
};

} // namespace qxecatddm
