/*
 * Lists the devices of the device-description library by walking the vendors, each vendor's groups
 * and each group's devices, and flattens them into one list in which an entry carries its vendor's
 * and group's names. ListAll makes the count and fetch calls at all three levels. A level that
 * fails or is empty adds no devices and does not stop its siblings.
 */
#include "HostDeviceCatalog.h"

#include <ddm/DeviceDescriptionManager.h>

#include <memory>

namespace {

struct FreeLibraryModule {
    void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
};
using LibraryHolder = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeLibraryModule>;

struct ReleaseManager {
    void operator()(ConfDDManager* manager) const noexcept { manager->Release(); }
};
using ManagerHolder = std::unique_ptr<ConfDDManager, ReleaseManager>;

// A whole list through the library's protocol: the count, then the records.
template <typename Record, typename List>
std::vector<Record> ListAll(List&& list) {
    uint32_t count = 0;
    if (list(0u, static_cast<Record*>(nullptr), &count) != kDDOk || count == 0) {
        return {};
    }
    std::vector<Record> records(count);
    if (list(count, records.data(), &count) != kDDOk) {
        return {};
    }
    // The second call may report another count than the first: 5 announced and 3 filled keeps 3,
    // while a report of 7 keeps the 5 that the buffer has room for.
    records.resize(count < records.size() ? count : records.size());
    return records;
}

std::wstring Hex(ULONG value) {
    // A 32-bit value needs at most eight digits and the terminator, so 12 characters are enough.
    wchar_t text[12] = {};
    swprintf(text, 12, L"%lX", value);
    return text;
}

} // namespace

std::vector<HostCatalogDevice> ReadDeviceCatalog() {
    const LibraryHolder library(LoadLibraryW(L"qxecatddm.dll"));
    if (!library) {
        return {};
    }
    const auto create = reinterpret_cast<qxECATCreateConfDDManagerFunction>(
        reinterpret_cast<void*>(GetProcAddress(library.get(), "qxECATCreateConfDDManager")));
    // Declared after the library, so it is destroyed first: Release runs while the DLL that holds
    // its code is still loaded.
    const ManagerHolder manager(create != nullptr ? create() : nullptr);
    if (!manager) {
        return {};
    }
    std::vector<HostCatalogDevice> devices;
    for (const DDVendorRecord& vendor :
         ListAll<DDVendorRecord>([&](uint32_t capacity, DDVendorRecord*buffer, uint32_t*count) {
             return manager->GetVendors(capacity, buffer, count);
         })) {
        for (const DDGroupRecord& group :
             ListAll<DDGroupRecord>([&](uint32_t capacity, DDGroupRecord*buffer, uint32_t*count) {
                 return manager->GetGroups(vendor.vendorId, capacity, buffer, count);
             })) {
            for (const DDDeviceRecord& device :
                 ListAll<DDDeviceRecord>([&](uint32_t capacity, DDDeviceRecord*buffer, uint32_t*count) {
                     return manager->GetDevices(vendor.vendorId, &group, 0, capacity, buffer, count);
                 })) {
                HostCatalogDevice entry;
                entry.vendorName = vendor.name;
                entry.groupName = group.name;
                entry.label = std::wstring(device.name) + L" (" + device.typeName + L"-" +
                              Hex(device.revisionNumber) + L")";
                entry.vendorId = vendor.vendorId;
                entry.productCode = device.productCode;
                entry.revision = device.revisionNumber;
                devices.push_back(std::move(entry));
            }
        }
    }
    return devices;
}

std::wstring DeviceKeyText(const HostCatalogDevice& device) {
    // Vendor 2, product 255 and revision 65536 give "0x2:0xFF:0x10000".
    return L"0x" + Hex(device.vendorId) + L":0x" + Hex(device.productCode) + L":0x" + Hex(device.revision);
}
