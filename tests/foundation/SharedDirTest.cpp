#include "qx/kfe/osdep/Path.h"
#include "qx/kfe/osdep/SharedDir.h"
#include "support/ScopedRegistryKey.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <string>
#include <windows.h>

namespace {

using paxum::test::ScopedRegistryKey;
using WString = qx::kfe::StringBase<wchar_t>;
namespace osdep = qx::kfe::osdep;
using qx::test::Text;

// The installer's key is fixed by the product; the fixture makes every test that uses it,
// in any test executable, take its turn.
constexpr const wchar_t* kInstallerKey = L"Software\\Quorvex\\Common\\Installer";

std::wstring ProgramFilesFolder() {
    wchar_t folder[MAX_PATH];
    EXPECT_EQ(S_OK, ::SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, folder));
    return folder;
}

// What the installer may have left: a value, of a type, or none.
struct Value {
    DWORD type;
    std::wstring text;
};

void Apply(ScopedRegistryKey& key, const wchar_t* name, const Value* value) {
    if (value == nullptr) {
        key.Remove(name);
    } else if (value->type == REG_DWORD) {
        key.SetDword(name, 1);
    } else {
        key.SetString(name, value->text, value->type);
    }
}

TEST(SharedDirTest, EachSourceHandsOnToTheNextWhenItCannotAnswer) {
    const Value sharedDir{REG_SZ, L"D:\\Q\\SharedHere"};
    const Value sharedDirExpandable{REG_EXPAND_SZ, L"%QXROOT%\\Shared"};
    const Value sharedDirNumber{REG_DWORD, L""};
    const Value qxDir{REG_SZ, L"D:\\Q"};
    const Value qxDirWithSeparator{REG_SZ, L"D:\\Q\\"};
    const Value qxDirNumber{REG_DWORD, L""};
    const std::wstring programFiles = ProgramFilesFolder() + L"\\Quorvex\\Shared";

    const struct {
        const char* what;
        const Value* sharedDir;
        const Value* qxDir;
        std::wstring expected;
    } cases[] = {
        // Returned as stored: no separator added, nothing expanded.
        {"QXSHAREDDIR wins", &sharedDir, &qxDir, L"D:\\Q\\SharedHere"},
        {"QXSHAREDDIR expandable", &sharedDirExpandable, nullptr, L"%QXROOT%\\Shared"},
        {"only QXDIR", nullptr, &qxDir, L"D:\\Q\\Shared"},
        {"only QXDIR, with separator", nullptr, &qxDirWithSeparator, L"D:\\Q\\Shared"},
        {"QXSHAREDDIR of another type", &sharedDirNumber, &qxDir, L"D:\\Q\\Shared"},
        {"neither", nullptr, nullptr, programFiles},
        {"neither of text type", &sharedDirNumber, &qxDirNumber, programFiles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRegistryKey installer(HKEY_LOCAL_MACHINE, kInstallerKey);
        Apply(installer, L"QXSHAREDDIR", c.sharedDir);
        Apply(installer, L"QXDIR", c.qxDir);
        EXPECT_EQ(c.expected, Text(osdep::GetQXSharedDir()));
    }
}

// The device-profile folder lies below the shared folder whether or not the installer wrote a
// separator at its end.
TEST(SharedDirTest, ProfileFolderBelowTheSharedFolderHasOneSeparator) {
    for (const wchar_t* stored : {L"D:\\Q\\Shared", L"D:\\Q\\Shared\\"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(stored)));
        ScopedRegistryKey installer(HKEY_LOCAL_MACHINE, kInstallerKey);
        installer.SetString(L"QXSHAREDDIR", stored);
        EXPECT_EQ(L"D:\\Q\\Shared\\PaxumECAT\\DD",
                  Text(osdep::CombinePath(osdep::GetQXSharedDir(), L"PaxumECAT\\DD")));
    }
}

} // namespace
