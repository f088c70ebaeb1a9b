// Test helpers for the device-description manager library: the library loaded by name as the
// module loads it, managers and profiles that release themselves, and the fixture folders.
#pragma once

#include <ddm/DeviceDescriptionManager.h>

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

private:
    HMODULE module_;
    qxECATCreateConfDDManagerFunction create_;
};

// The fixture folders: data/ddm/<name>.
std::wstring FixtureFolder(const std::wstring& name);

// A manager on the two fixture folders "shared" and "user".
ManagerPtr FixtureManager(const DdmLibrary& library);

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

// A fresh folder in the temporary folder, removed with what it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::wstring& Path() const noexcept { return path_; }
    std::wstring Write(const std::wstring& name, const std::string& bytes) const;
    void Remove(const std::wstring& name) const;

private:
    std::wstring path_;
};

// The bytes of a fixture file.
std::string ReadFixture(const std::wstring& folder, const std::wstring& name);

} // namespace ddmtest
