/*
 * Loads the device description library at run time and gives the tests short ways to ask it
 * things. DdmLibrary resolves the two exports and makes managers; the Find helpers and Section
 * wrap what a manager or profile hands out in pointers that release it. The property helpers fold
 * the result code into the value they return, so a test can compare in one line. A DdmLibrary has
 * to outlive the managers, profiles and sections that came from it, because releasing them calls
 * into the DLL.
 */
#include "DdmTestLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ddmtest {

// Either both exports are resolved or the constructor throws. The module is freed by hand before
// the second throw, because the destructor does not run for an object whose constructor failed.
DdmLibrary::DdmLibrary() : module_(LoadLibraryW(L"qxecatddm.dll")), create_(nullptr), report_(nullptr) {
    if (module_ == nullptr) {
        throw std::runtime_error("qxecatddm.dll cannot be loaded");
    }
    create_ = reinterpret_cast<qxECATCreateConfDDManagerFunction>(
        reinterpret_cast<void*>(GetProcAddress(module_, "qxECATCreateConfDDManager")));
    report_ = reinterpret_cast<qxECATGetProfileReportFunction>(
        reinterpret_cast<void*>(GetProcAddress(module_, "qxECATGetProfileReport")));
    if (create_ == nullptr || report_ == nullptr) {
        FreeLibrary(module_);
        throw std::runtime_error("qxecatddm.dll lacks one of its exports");
    }
}

DdmLibrary::~DdmLibrary() {
    FreeLibrary(module_);
}

// The returned pointer owns the manager and releases it; a null from the export becomes an
// exception, so callers need no check.
ManagerPtr DdmLibrary::Create() const {
    ManagerPtr manager(create_());
    if (!manager) {
        throw std::runtime_error("no manager");
    }
    return manager;
}

// The data directory comes from the build as a narrow string and is widened one char at a time,
// which is right for ASCII paths only.
std::wstring FixtureFolder(const std::wstring& name) {
    const std::string root = PAXUM_TEST_DATA_DIR;
    return std::wstring(root.begin(), root.end()) + L"\\ddm\\" + name;
}

ManagerPtr FixtureManager(const DdmLibrary& library) {
    ManagerPtr manager = library.Create();
    // EXPECT and not ASSERT, since googletest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_EQ(kDDOk, manager->SetProfileFolders(FixtureFolder(L"shared").c_str(), FixtureFolder(L"user").c_str()));
    return manager;
}

SlaveInfo Identity(uint32_t vendorId, uint32_t productCode, uint32_t revision) {
    SlaveInfo identity{};
    identity.vendorId = vendorId;
    identity.productCode = productCode;
    identity.revisionNumber = revision;
    return identity;
}

// Gives a null pointer when nothing is found, which tests use to check absence. It also checks at
// each call that kDDOk and a non-null profile come together. The profile is taken over without
// AddRef, so the reference handed out is the one released later.
ProfilePtr FindSlave(ConfDDManager& manager, uint32_t vendorId, uint32_t productCode, uint32_t revision) {
    DeviceProfile* profile = nullptr;
    const int32_t result = manager.FindSlaveProfile(Identity(vendorId, productCode, revision), &profile);
    EXPECT_EQ(result == kDDOk, profile != nullptr);
    return ProfilePtr(profile);
}

ProfilePtr FindModule(ConfDDManager& manager, uint32_t vendorId, uint32_t ident, const wchar_t* typeName) {
    DeviceProfile* profile = nullptr;
    const int32_t result = manager.FindModuleProfile(vendorId, ident, typeName, 0, &profile);
    EXPECT_EQ(result == kDDOk, profile != nullptr);
    return ProfilePtr(profile);
}

// Drops the result code: a section that is not there shows only as a null pointer.
SectionPtr Section(DeviceProfile& profile, uint32_t kind) {
    ProfileSection* section = nullptr;
    profile.GetSection(kind, &section);
    return SectionPtr(section);
}

std::wstring TextProperty(DeviceProfile& profile, uint32_t id, int32_t* result, uint32_t capacityBytes,
                          const std::vector<uint32_t>& indices) {
    // One element more than the capacity holds, so that there is a buffer even for a capacity of
    // one byte: 1 / 2 + 1 gives 1.
    std::vector<wchar_t> buffer(capacityBytes / 2 + 1, L'?');
    uint32_t type = 0;
    uint32_t capacity = capacityBytes;
    const int32_t answer = profile.GetProperty(id, static_cast<uint32_t>(indices.size()),
                                               indices.empty() ? nullptr : indices.data(), &type, &capacity,
                                               buffer.data());
    if (result != nullptr) {
        *result = answer;
    }
    if (answer != kDDOk) {
        // A failure becomes a text such as the code in angle brackets, so a comparison with the
        // expected text fails and shows the reason.
        return L"<" + std::to_wstring(answer) + L">";
    }
    EXPECT_EQ(kDDValueText, type);
    // On success the capacity comes back as the bytes used, the NUL included: KK gives (2 + 1) * 2
    // = 6.
    EXPECT_EQ((wcslen(buffer.data()) + 1) * 2, capacity);
    return buffer.data();
}

int ByteProperty(DeviceProfile& profile, uint32_t id, const std::vector<uint32_t>& indices) {
    uint8_t value = 0xCC;
    uint32_t capacity = 1;
    if (profile.GetProperty(id, static_cast<uint32_t>(indices.size()), indices.empty() ? nullptr : indices.data(),
                            nullptr, &capacity, &value) != kDDOk) {
        return -1;
    }
    EXPECT_EQ(1u, capacity);
    return value;
}

// The 64-bit result leaves room for -1 beside the full range of uint32_t. The value is always read
// with room for four bytes, and a property that reports itself as 16 bits is reduced to its low
// half.
int64_t NumberProperty(DeviceProfile& profile, uint32_t id, const std::vector<uint32_t>& indices, uint32_t* type) {
    uint32_t value = 0;
    uint32_t capacity = sizeof value;
    uint32_t reported = 0;
    if (profile.GetProperty(id, static_cast<uint32_t>(indices.size()), indices.empty() ? nullptr : indices.data(),
                            &reported, &capacity, &value) != kDDOk) {
        return -1;
    }
    if (type != nullptr) {
        *type = reported;
    }
    return reported == kDDValueUInt16 ? (value & 0xFFFF) : value;
}

// Reads the file as raw bytes, without any conversion, because the tests damage single bytes of
// it. The string is cut to what ReadFile delivered.
std::string ReadFixture(const std::wstring& folder, const std::wstring& name) {
    const std::wstring path = FixtureFolder(folder) + L"\\" + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot read a fixture");
    }
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

} // namespace ddmtest
