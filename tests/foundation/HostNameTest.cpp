/*
 * Checks how the machine name and the domain name are put together from three sources: the
 * MachineName value in the registry, the system's host name and the Domain value of the Tcpip key.
 * Each test writes or removes registry values under HKEY_LOCAL_MACHINE and then asks the library,
 * so it needs the right to change that part of the registry.
 */
#include "qx/kfe/osdep/HostName.h"
#include "qx/kfe/osdep/SocketInit.h"

#include "support/ScopedRegistryKey.h"
#include "support/StringText.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <algorithm>
#include <cwctype>
#include <string>

using paxum::test::ScopedRegistryKey;
using WString = qx::kfe::StringBase<wchar_t>;
using qx::kfe::osdep::AppendDomainName;
using qx::kfe::osdep::GetHostName;
using qx::kfe::osdep::ReadMachineNameSetting;
using qx::test::Text;

namespace {

const wchar_t kTovricKey[] = L"Software\\Quorvex\\Tovric";
const wchar_t kTcpipKey[] = L"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";

std::wstring SystemHostName() {
    // gethostname needs Winsock to be started, so a caller must hold a SocketInit, as the first
    // test below does.
    char name[256] = {};
    EXPECT_EQ(0, ::gethostname(name, sizeof name));
    const std::string text(name);
    return std::wstring(text.begin(), text.end());
}

// Other test processes may build their host information while the setting is in place and then
// resolve it: it must stay a name of this machine, here in other letter case.
std::wstring OwnNameInCapitals() {
    std::wstring name = SystemHostName();
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t unit) { return std::towupper(unit); });
    return name;
}

TEST(HostNameTest, MachineNameSettingComesFirst) {
    const qx::kfe::osdep::SocketInit sockets;
    ScopedRegistryKey tovric(HKEY_LOCAL_MACHINE, kTovricKey);

    tovric.Remove(L"MachineName");
    // The marker text shows that a failed read leaves the caller's string alone.
    WString name(L"untouched");
    EXPECT_FALSE(ReadMachineNameSetting(name));
    EXPECT_EQ(L"untouched", Text(name));
    EXPECT_EQ(SystemHostName(), Text(GetHostName(false)));

    // A value of another type is no setting.
    tovric.SetDword(L"MachineName", 7);
    EXPECT_FALSE(ReadMachineNameSetting(name));
    EXPECT_EQ(L"untouched", Text(name));

    const std::wstring setting = OwnNameInCapitals();
    tovric.SetString(L"MachineName", setting);
    EXPECT_TRUE(ReadMachineNameSetting(name));
    EXPECT_EQ(setting, Text(name));
    EXPECT_EQ(setting, Text(GetHostName(false)));

    ScopedRegistryKey tcpip(HKEY_LOCAL_MACHINE, kTcpipKey);
    tcpip.SetString(L"Domain", L"example.test");
    EXPECT_EQ(setting + L".example.test", Text(GetHostName(true)));
    // With the setting gone the name falls back to the system's host name, while the domain is
    // still appended.
    tovric.Remove(L"MachineName");
    EXPECT_EQ(SystemHostName() + L".example.test", Text(GetHostName(true)));
}

TEST(HostNameTest, AppendDomainNameFromTheTcpipSetting) {
    ScopedRegistryKey tcpip(HKEY_LOCAL_MACHINE, kTcpipKey);
    struct Row {
        const wchar_t* domain; // null: no value
        const wchar_t* name;
        const wchar_t* expected;
    };
    // An empty domain is not the same as none: "" still adds the dot and gives "box.", whereas a
    // missing value leaves "box".
    const Row rows[] = {
        {L"example.test", L"box", L"box.example.test"},
        {L".example.test", L"box", L"box.example.test"},
        {L"", L"box", L"box."},
        {nullptr, L"box", L"box"},
        // A name that holds a "." is taken as qualified already.
        {L"example.test", L"box.lan", L"box.lan"},
        {nullptr, L"box.lan", L"box.lan"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << (row.domain != nullptr ? row.domain : L"(none)") << " " << row.name);
        if (row.domain != nullptr) {
            tcpip.SetString(L"Domain", row.domain);
        } else {
            // The value must be removed here, since the row before may have left its own domain in
            // the key.
            tcpip.Remove(L"Domain");
        }
        EXPECT_EQ(row.expected, Text(AppendDomainName(WString(row.name))));
    }
}

} // namespace
