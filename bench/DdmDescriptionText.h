#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct DeviceIdentity {
    uint32_t vendorId;
    uint32_t productCode;
    uint32_t revision;
};

// What one generated file describes.
struct DescriptionContent {
    std::vector<DeviceIdentity> devices;
    std::size_t modules = 0;
    std::size_t pdos = 0;
};

// The EtherCATInfo text of one generated description file, shaped like the files device makers
// publish: multi-language names, groups, devices with sync managers, FMMUs, PDOs and their
// entries, init commands, distributed clocks, watchdog and EEPROM settings, an object
// dictionary with data types, images and configuration blobs that readers pass over, and, for
// modular devices, slots with a range of modules. The same file number always gives the same
// text; identities are distinct across file numbers. Counts go to content.
std::string DescriptionText(unsigned fileNumber, DescriptionContent& content);

} // namespace bench
