#pragma once

#include "qx/kfe/osdep/RegKey.h"
#include "support/ObjectHandle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace paxum::test {

// A registry key that a test writes values into, in the test prefix, and that is left as it
// was found when the fixture goes: values it set or removed get their earlier contents back
// (or go again), and the keys it had to create are deleted, deepest first, each only while
// nothing else lives in it.
//
// Test cases run as parallel processes. A fixture holds a named mutex, one per key path, for
// its whole life, so tests that use the same key (for instance
// HKEY_LOCAL_MACHINE\Software\Quorvex\Common\Installer, whose name the product fixes) take
// turns, whichever test executable they are in. Failures of the registry fail the test.
class ScopedRegistryKey {
public:
    ScopedRegistryKey(HKEY root, std::wstring path);
    ~ScopedRegistryKey();

    ScopedRegistryKey(const ScopedRegistryKey&) = delete;
    ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;

    // The units as stored, with one NUL after them unless withTerminator is false.
    void SetString(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ,
                   bool withTerminator = true);
    void SetDword(const wchar_t* name, DWORD value);
    void Remove(const wchar_t* name);

    HKEY Get() const { return key_.Get(); }

private:
    struct SavedValue {
        std::wstring name;
        bool existed;
        DWORD type;
        std::vector<BYTE> data;
    };

    void Save(const wchar_t* name);
    void Set(const wchar_t* name, DWORD type, const void* data, DWORD bytes);
    void Restore() noexcept;

    ObjectHandle mutex_;
    HKEY root_;
    std::wstring path_;
    qx::kfe::osdep::UniqueHKey key_;
    // The keys this fixture created, outermost first.
    std::vector<std::wstring> created_;
    std::vector<SavedValue> saved_;
};

} // namespace paxum::test
