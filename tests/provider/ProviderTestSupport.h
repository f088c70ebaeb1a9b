#pragma once

// What the provider's tests share: the item types as the host knows them, written out here
// instead of taken from the module, so that a wrong constant in the module shows; and a
// provider made the way the host makes one.

#include "framework/CqxComPtr.h"
#include "provider/ProviderEntry.h"

#include <host/ProviderFramework.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>

namespace provider_test {

// The GUID of its registry text form; a malformed text fails the test.
inline GUID GuidOf(const wchar_t* text) {
    GUID guid{};
    EXPECT_EQ(S_OK, ::IIDFromString(text, &guid)) << "not a GUID text";
    return guid;
}

inline const GUID kProviderId = GuidOf(L"{785D6F61-0860-4416-AFD4-BB889C5AAA64}");
inline const GUID kMasterType = GuidOf(L"{930930C7-8CCC-4DD5-B8BF-A75A93EFD48E}");
inline const GUID kEnetSlaveType = GuidOf(L"{597AA874-DB67-4CBB-919A-B0F023951241}");
inline const GUID kChassisSlaveType = GuidOf(L"{C87283E4-33B8-4A58-86C3-F65FFFC63D9F}");
inline const GUID kEbusSlaveType = GuidOf(L"{3F1EC7A2-05CB-48A0-A327-4DBC8C38C7A3}");
inline const GUID kModuleType = GuidOf(L"{148C421A-8A71-4535-ABAF-9149CA719D05}");
inline const GUID kChassisModulePeekType = GuidOf(L"{305F45FE-A073-4761-80F9-BAED2D98EABE}");
inline const GUID kIOVariableType = GuidOf(L"{9BA597C5-4996-4622-B9BB-444431834D0D}");
inline const GUID kProviderNodeType = GuidOf(L"{8DF12EF0-9B63-4346-99D9-34B3172FFFBA}");
// A type no component of the module knows.
inline const GUID kForeignType = GuidOf(L"{0D3F6A52-7E14-4B9C-A1D8-5C2E90B7F463}");

// The host's real-time target types, under which masters stand.
inline const GUID kTargetTypes[] = {
    GuidOf(L"{65C03125-DF71-4D3D-B4EF-78B43D8C9BA4}"), GuidOf(L"{52045053-EDC8-4725-8CA1-5D5066C31748}"),
    GuidOf(L"{543173B0-BE8A-4424-BAEE-999C21A82EB1}"), GuidOf(L"{EE650BC5-1F11-4C54-928E-28DCC6FD16D5}"),
    GuidOf(L"{4BBDEBB5-00E6-4628-984D-0D0FDC46BD1D}"), GuidOf(L"{72428088-61C7-48B7-90EE-43C0A4FF0E08}"),
    GuidOf(L"{2922C011-2033-4AEB-A388-4A0A01C8A679}"), GuidOf(L"{C549507B-9917-4BB8-81DC-426A6959D58E}"),
    GuidOf(L"{4474943B-8F58-46AD-A8F7-AD1344F4EB40}"), GuidOf(L"{0E97D49C-AB72-475C-A9D4-8851D3D28C5B}"),
};

// A GUID in its registry text form, for messages.
inline std::wstring TextOf(const GUID& guid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

// A system string's units; empty for null.
inline std::wstring TextOf(BSTR text) {
    return std::wstring(text != nullptr ? text : L"", ::SysStringLen(text));
}

// The five own item types.
inline const GUID kOwnTypes[] = {kMasterType, kEnetSlaveType, kChassisSlaveType, kEbusSlaveType, kModuleType};

// A provider's IzrProvider from the host entry; null (and a failed test) when there is none.
inline CqxComPtr<IzrProvider> NewProvider(BOOL createNew = TRUE) {
    CqxComPtr<IUnknown> provider;
    EXPECT_EQ(S_OK, zrGetProvider(createNew, provider.Receive()));
    CqxComPtr<IzrProvider> typed;
    if (provider) {
        EXPECT_EQ(S_OK, typed.QueryFrom(provider.Get()));
    }
    return typed;
}

// The object's interface I; null (and a failed test) when it does not answer it.
template <class I>
CqxComPtr<I> Part(IUnknown* object) {
    CqxComPtr<I> part;
    EXPECT_EQ(S_OK, part.QueryFrom(object)) << "interface not answered";
    return part;
}

} // namespace provider_test
