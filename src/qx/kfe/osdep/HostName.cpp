/*
 * Finds this machine's name by asking several sources in turn and taking the first that answers,
 * the registry before the system calls. Registry errors arrive as exceptions and end here: one
 * moves the search on, the other leaves the name without a domain.
 */
#include "qx/kfe/osdep/HostName.h"

#include <winsock2.h>

#include "qx/kfe/Exception.h"
#include "qx/kfe/osdep/RegKey.h"

namespace qx::kfe::osdep {

namespace {

// The answer up to the first blank, tab or NUL after its leading blanks and tabs.
StringBase<wchar_t> FirstWord(const char* answer) {
    while (*answer == ' ' || *answer == '\t') {
        ++answer;
    }
    const char* end = answer;
    while (*end != '\0' && *end != ' ' && *end != '\t') {
        ++end;
    }
    // "  pc lab" gives "pc"; blanks alone give an empty word.
    return StringBase<wchar_t>(answer, static_cast<StringBase<wchar_t>::size_type>(end - answer));
}

} // namespace

StringBase<wchar_t> GetHostName(bool withDomain) {
    StringBase<wchar_t> name;
    // Success means that the read did not throw, so even an empty value ends the search.
    if (ReadMachineNameSetting(name)) {
        return withDomain ? AppendDomainName(name) : name;
    }
    char hostName[261] = {};
    if (::gethostname(hostName, sizeof hostName) == 0) {
        name = FirstWord(hostName);
        return withDomain ? AppendDomainName(name) : name;
    }
    char computerName[16] = {};
    // In: the room including the NUL. The name is cut to its first word but gets no domain.
    DWORD size = sizeof computerName;
    if (::GetComputerNameA(computerName, &size)) {
        return FirstWord(computerName);
    }
    return StringBase<wchar_t>(L"localhost");
}

bool ReadMachineNameSetting(StringBase<wchar_t>& name) {
    try {
        const RegKey key(1, L"Tovric", true, false, nullptr);
        name = key.GetString(L"MachineName");
    } catch (const exception::Exception&) {
        return false;
    }
    return true;
}

StringBase<wchar_t> AppendDomainName(const StringBase<wchar_t>& name) {
    if (name.Find(L'.') != StringBase<wchar_t>::npos) {
        return name;
    }
    StringBase<wchar_t> domain;
    try {
        const RegKey key(1, L"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters", true, false, L"");
        domain = key.GetString(L"Domain");
    } catch (const exception::Exception&) {
        return name;
    }
    StringBase<wchar_t> qualified(name);
    // "pc" becomes "pc.lan" with either "lan" or ".lan". Emptiness is tested first, since an empty
    // domain has no first unit to inspect.
    if (domain.IsEmpty() || *domain.At(0) != L'.') {
        qualified += L".";
    }
    qualified.Append(domain);
    return qualified;
}

} // namespace qx::kfe::osdep
