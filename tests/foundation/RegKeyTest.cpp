/*
 * Tests reading through RegKey against the live registry. A fixture first puts values under a key
 * addressed by its full path; RegKey then opens the same key by hive selector and subkey, adding
 * its base path itself, and reads the values back. The fixture has to come first, because RegKey
 * throws for a missing key unless asked to create it. Further tests cover the hive selectors,
 * other base paths and the route through a machine name. Writing below HKEY_LOCAL_MACHINE normally
 * needs an elevated process.
 */
#include "qx/kfe/Exception.h"
#include "qx/kfe/osdep/RegKey.h"
#include "qx/kfe/osdep/WinError.h"
#include "support/ScopedRegistryKey.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {

using paxum::test::ScopedRegistryKey;
using WString = qx::kfe::StringBase<wchar_t>;
namespace osdep = qx::kfe::osdep;
using qx::test::Text;
namespace exception = qx::kfe::exception;

// These are the numbers RegKey's constructor takes to choose a root; 1 and 4 both lead to
// HKEY_LOCAL_MACHINE.
constexpr int kCurrentUser = 0;
constexpr int kLocalMachine = 1;
constexpr int kLocalMachine32 = 4;

// Each test has a key of its own below the default base path, so that parallel tests never
// share one.
std::wstring TestSubkey() {
    // Must be called while a test is running, since current_test_info() is null otherwise. Copying
    // char by char into a wide string is enough because test names are plain ASCII identifiers.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    return L"PaxumTests\\RegKeyTest." + std::wstring(name.begin(), name.end());
}

// The prefix has to equal the base path RegKey uses when given none; if the two differ, the
// fixture and RegKey work on different keys and the reads fail.
std::wstring UnderBasePath(const std::wstring& subkey) {
    return L"Software\\Quorvex\\" + subkey;
}

TEST(RegKeyTest, GetStringReadsTextValuesUpToTheirFirstNul) {
    const std::wstring subkey = TestSubkey();
    ScopedRegistryKey fixture(HKEY_LOCAL_MACHINE, UnderBasePath(subkey));
    fixture.SetString(L"Plain", L"D:\\Quorvex\\Shared");
    fixture.SetString(L"Expandable", L"%ProgramFiles%\\Quorvex", REG_EXPAND_SZ);
    fixture.SetString(L"Unterminated", L"abc", REG_SZ, false);
    // The explicit length carries the text past its inner null; built from the literal alone, the
    // string would end after "ab" and the case would test nothing.
    fixture.SetString(L"Embedded", std::wstring(L"ab\0cd", 5));
    fixture.SetString(L"Empty", L"");
    fixture.SetString(L"NoBytes", L"", REG_SZ, false);
    // An empty name addresses the key's default value; the table reads it back through both an
    // empty and a null name.
    fixture.SetString(L"", L"the default value");

    const osdep::RegKey key(kLocalMachine, subkey.c_str());
    const struct {
        const wchar_t* name;
        const wchar_t* text;
    } cases[] = {
        {L"Plain", L"D:\\Quorvex\\Shared"},
        // Environment references stay as they are stored.
        {L"Expandable", L"%ProgramFiles%\\Quorvex"},
        {L"Unterminated", L"abc"},
        {L"Embedded", L"ab"},
        {L"Empty", L""},
        {L"NoBytes", L""},
        {L"", L"the default value"},
        {nullptr, L"the default value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name != nullptr ? c.name : L"(null)")));
        EXPECT_EQ(c.text, Text(key.GetString(c.name)));
        // A value that exists must win over the supplied default, even when that value is empty.
        EXPECT_EQ(c.text, Text(key.GetString(c.name, L"unused", false)));
    }
}

// A value whose byte count is odd ends with half a unit, which is dropped.
TEST(RegKeyTest, GetStringDropsAHalfUnitAtTheEnd) {
    const std::wstring subkey = TestSubkey();
    ScopedRegistryKey fixture(HKEY_LOCAL_MACHINE, UnderBasePath(subkey));
    const wchar_t units[] = L"xyz";
    // Written through the API directly to control the byte count: with two bytes per wchar_t, five
    // bytes hold x, y and the first half of z.
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegSetValueExW(fixture.Get(), L"Odd", 0, REG_SZ, reinterpret_cast<const BYTE*>(units), 5));

    const osdep::RegKey key(kLocalMachine, subkey.c_str());
    EXPECT_EQ(L"xy", Text(key.GetString(L"Odd")));
}

// A wrong type is reported as InvalidOperation, not as the WinError used for a missing value. The
// last argument decides: with true it throws although a default is given, with false the default
// is returned, and a null default becomes empty text.
TEST(RegKeyTest, GetStringOfAValueOfAnotherTypeThrowsOrGivesTheDefault) {
    const std::wstring subkey = TestSubkey();
    ScopedRegistryKey fixture(HKEY_LOCAL_MACHINE, UnderBasePath(subkey));
    fixture.SetDword(L"Number", 7);
    fixture.SetString(L"List", std::wstring(L"a\0b\0", 4), REG_MULTI_SZ);

    const osdep::RegKey key(kLocalMachine, subkey.c_str());
    for (const wchar_t* name : {L"Number", L"List"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_THROW(key.GetString(name), exception::InvalidOperation);
        EXPECT_THROW(key.GetString(name, L"fallback", true), exception::InvalidOperation);
        EXPECT_EQ(L"fallback", Text(key.GetString(name, L"fallback", false)));
        EXPECT_EQ(L"", Text(key.GetString(name, nullptr, false)));
    }
}

TEST(RegKeyTest, GetStringOfAMissingValueThrowsTheRegistryErrorOrGivesTheDefault) {
    const std::wstring subkey = TestSubkey();
    ScopedRegistryKey fixture(HKEY_LOCAL_MACHINE, UnderBasePath(subkey));
    const osdep::RegKey key(kLocalMachine, subkey.c_str());

    // A try block is used instead of EXPECT_THROW because the codes inside the exception are
    // checked too. The failure line is reached only when GetString returns normally.
    try {
        key.GetString(L"Missing");
        ADD_FAILURE() << "no exception";
    } catch (const osdep::WinError& error) {
        EXPECT_EQ(static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND), error.GetOSErrorCode());
        EXPECT_EQ(7, error.GetErrorCode());
    }
    EXPECT_EQ(L"fallback", Text(key.GetString(L"Missing", L"fallback", false)));
    EXPECT_EQ(L"", Text(key.GetString(L"Missing", nullptr, false)));
}

TEST(RegKeyTest, OpeningAMissingKeyThrowsAndCreateMakesIt) {
    const std::wstring subkey = TestSubkey();
    ScopedRegistryKey fixture(HKEY_LOCAL_MACHINE, UnderBasePath(subkey));
    const std::wstring child = subkey + L"\\Created";

    // Neither access mode may create the key on its own; only the last argument, set to true
    // further down, does that.
    for (const bool readOnly : {true, false}) {
        try {
            const osdep::RegKey key(kLocalMachine, child.c_str(), readOnly, false);
            ADD_FAILURE() << "no exception";
        } catch (const osdep::WinError& error) {
            EXPECT_EQ(static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND), error.GetOSErrorCode());
        }
    }

    {
        // The inner block ends this object's life before the key is reopened and deleted below.
        // The new key is empty, so reading any value from it throws.
        const osdep::RegKey created(kLocalMachine, child.c_str(), true, true);
        EXPECT_THROW(created.GetString(L"Anything"), osdep::WinError);
    }
    HKEY opened = nullptr;
    // Opening the key through the API shows that it outlives the RegKey that made it. ASSERT stops
    // the test here on failure, so the null handle is never passed to RegCloseKey.
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, UnderBasePath(child).c_str(), 0, KEY_READ, &opened));
    ::RegCloseKey(opened);
    EXPECT_EQ(ERROR_SUCCESS, ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, UnderBasePath(child).c_str()));
}

// Each selector opens its own root; the 32-bit and 64-bit views of this 32-bit prefix are both
// the one machine hive.
TEST(RegKeyTest, HiveSelectorsChooseTheirRoots) {
    const std::wstring subkey = TestSubkey();
    const struct {
        int selector;
        HKEY root;
        // Null stands for the default base path. HKEY_USERS needs one of its own because its first
        // level names a user profile, here .DEFAULT, before Software begins.
        const wchar_t* basePath;
        std::wstring path;
    } cases[] = {
        {0, HKEY_CURRENT_USER, nullptr, UnderBasePath(subkey)},
        {1, HKEY_LOCAL_MACHINE, nullptr, UnderBasePath(subkey)},
        {2, HKEY_CLASSES_ROOT, L"", L"Paxum.RegKeyTest.HiveSelectors"},
        {3, HKEY_USERS, L".DEFAULT\\Software\\Quorvex\\", L".DEFAULT\\" + UnderBasePath(subkey)},
        {4, HKEY_LOCAL_MACHINE, nullptr, UnderBasePath(subkey)},
        {5, HKEY_LOCAL_MACHINE, nullptr, UnderBasePath(subkey)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        ScopedRegistryKey fixture(c.root, c.path);
        // The selector number is part of the marker, so a value left over from another row can't
        // pass for this one.
        const std::wstring marker = L"selector " + std::to_wstring(c.selector);
        fixture.SetString(L"Marker", marker);
        // Selector 2 runs with an empty base path, so its subkey must be the whole path below the
        // root.
        const std::wstring relative = c.selector == 2 ? c.path : subkey;
        const osdep::RegKey key(c.selector, relative.c_str(), true, false, c.basePath);
        EXPECT_EQ(marker, Text(key.GetString(L"Marker")));
    }

    // The nearest numbers on either side of the valid range 0 to 5.
    for (const int selector : {-1, 6}) {
        EXPECT_THROW(osdep::RegKey(selector, subkey.c_str()), exception::InvalidArgument);
    }
}

// With an empty base path the subkey is the whole path below the root.
TEST(RegKeyTest, AnEmptyBasePathTakesTheSubkeyAsIs) {
    const std::wstring subkey = TestSubkey();
    ScopedRegistryKey fixture(HKEY_CURRENT_USER, L"Software\\" + subkey);
    fixture.SetString(L"Marker", L"outside the maker's key");

    const osdep::RegKey key(kCurrentUser, (L"Software\\" + subkey).c_str(), true, false, L"");
    EXPECT_EQ(L"outside the maker's key", Text(key.GetString(L"Marker")));
    // The same subkey with the default base path points below Software\\Quorvex, where the fixture
    // made nothing, so opening it fails.
    EXPECT_THROW(osdep::RegKey(kCurrentUser, subkey.c_str(), true, false), osdep::WinError);
}

std::wstring ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    // Going in, the length counts the terminating null; coming back, it doesn't, so it fits the
    // string constructor. EXPECT is used because ASSERT can't appear in a function that returns a
    // value.
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    EXPECT_TRUE(::GetComputerNameW(name, &length));
    return std::wstring(name, length);
}

// The registry service of this very machine, reached by name, takes the remote path:
// connecting, closing both keys and dropping the connection on destruction.
TEST(RegKeyTest, ARemoteRegistryIsReachedByMachineName) {
    const std::wstring subkey = TestSubkey();
    ScopedRegistryKey fixture(HKEY_LOCAL_MACHINE, UnderBasePath(subkey));
    fixture.SetString(L"Marker", L"remote");

    const std::wstring machine = L"\\\\" + ComputerName();
    {
        const osdep::RegKey key(kLocalMachine32, subkey.c_str(), true, false, nullptr, machine.c_str());
        EXPECT_EQ(L"remote", Text(key.GetString(L"Marker")));
    }
    // A key that cannot be opened on the remote machine undoes the connection before it throws.
    EXPECT_THROW(
        osdep::RegKey(kLocalMachine, (subkey + L"\\Missing").c_str(), true, false, nullptr, machine.c_str()),
        osdep::WinError);
    // An empty machine name is the local registry.
    const osdep::RegKey local(kLocalMachine, subkey.c_str(), true, false, nullptr, L"");
    EXPECT_EQ(L"remote", Text(local.GetString(L"Marker")));
}

TEST(RegKeyTest, AnUnreachableMachineThrowsTheRegistryError) {
    const std::wstring machine = L"\\\\paxum-no-such-host";
    HKEY unused = nullptr;
    // The error for an unknown host can depend on the system's network setup, so it is measured
    // with a direct call instead of being written down as a constant.
    const LONG expected = ::RegConnectRegistryW(machine.c_str(), HKEY_LOCAL_MACHINE, &unused);
    ASSERT_NE(ERROR_SUCCESS, expected);
    try {
        const osdep::RegKey key(kLocalMachine, L"Common\\Installer", true, false, nullptr, machine.c_str());
        ADD_FAILURE() << "no exception";
    } catch (const osdep::WinError& error) {
        EXPECT_EQ(static_cast<std::uint32_t>(expected), error.GetOSErrorCode());
    }
}

} // namespace
