#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One device of the device-profile catalog, as a create-new row may name it: under its
// vendor's and group's names, labelled "NAME (TYPE-REVISION)" with the revision in upper-case
// hexadecimal without leading zeros.
struct HostCatalogDevice {
    std::wstring vendorName;
    std::wstring groupName;
    std::wstring label;
    ULONG vendorId = 0;
    ULONG productCode = 0;
    ULONG revision = 0;
};

// The catalog as the host's own manager of the device-description library (qxecatddm.dll)
// lists it. Every manager of a process answers from one catalog, so the host sees the devices
// of the folders that the provider set. Empty when the library cannot be loaded. Throws
// std::bad_alloc.
std::vector<HostCatalogDevice> ReadDeviceCatalog();

// "0xVENDOR:0xPRODUCT:0xREVISION", each in upper-case hexadecimal without leading zeros: how
// ovhost names a device row. Throws std::bad_alloc.
std::wstring DeviceKeyText(const HostCatalogDevice& device);
