// Test helpers for the device-description manager library: the library loaded by name as the
// module loads it, managers and profiles that release themselves, and the fixture folders.
#pragma once

#include "support/TemporaryFolder.h"

#include <ddm/DeviceDescriptionManager.h>

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace ddmtest {

struct ReleaseObject {
    template <typename T>
    void operator()(T* object) const noexcept {
        object->Release();
    }
};
using ManagerPtr = std::unique_ptr<ConfDDManager, ReleaseObject>;
using ProfilePtr = std::unique_ptr<DeviceProfile, ReleaseObject>;
using SectionPtr = std::unique_ptr<ProfileSection, ReleaseObject>;

// qxecatddm.dll, loaded with LoadLibrary and kept for the object's life.
class DdmLibrary {
public:
    DdmLibrary();
    DdmLibrary(const DdmLibrary&) = delete;
    DdmLibrary& operator=(const DdmLibrary&) = delete;
    ~DdmLibrary();

    // A new manager from the export.
    ManagerPtr Create() const;
    // The second export, what the index read and refused.
    qxECATGetProfileReportFunction Report() const noexcept { return report_; }

private:
    HMODULE module_;
    qxECATCreateConfDDManagerFunction create_;
    qxECATGetProfileReportFunction report_;
};

// The fixture folders: data/ddm/<name>.
std::wstring FixtureFolder(const std::wstring& name);

// A manager on the two fixture folders "shared" and "user".
ManagerPtr FixtureManager(const DdmLibrary& library);

// A whole list through the library's list protocol: list(capacity, records, &count) asked once
// for the count and once for the records.
template <typename Record, typename List>
std::vector<Record> ListAll(List&& list) {
    uint32_t count = 0;
    EXPECT_EQ(kDDOk, list(0u, static_cast<Record*>(nullptr), &count));
    std::vector<Record> records(count);
    if (count > 0) {
        EXPECT_EQ(kDDOk, list(count, records.data(), &count));
    }
    records.resize(count);
    return records;
}

SlaveInfo Identity(uint32_t vendorId, uint32_t productCode, uint32_t revision);
ProfilePtr FindSlave(ConfDDManager& manager, uint32_t vendorId, uint32_t productCode, uint32_t revision);
ProfilePtr FindModule(ConfDDManager& manager, uint32_t vendorId, uint32_t ident, const wchar_t* typeName = nullptr);
SectionPtr Section(DeviceProfile& profile, uint32_t kind);

// A text property read with room for capacityBytes; the result code goes to *result.
std::wstring TextProperty(DeviceProfile& profile, uint32_t id, int32_t* result = nullptr, uint32_t capacityBytes = 1024,
                          const std::vector<uint32_t>& indices = {});
// A one-byte (boolean or u8) property; -1 when it is not delivered.
int ByteProperty(DeviceProfile& profile, uint32_t id, const std::vector<uint32_t>& indices = {});
// A u16 or u32 property with the type it reports; -1 when it is not delivered.
int64_t NumberProperty(DeviceProfile& profile, uint32_t id, const std::vector<uint32_t>& indices = {},
                       uint32_t* type = nullptr);

using paxum::test::TemporaryFolder;

// The bytes of a fixture file.
std::string ReadFixture(const std::wstring& folder, const std::wstring& name);

} // namespace ddmtest
