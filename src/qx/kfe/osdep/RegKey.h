#pragma once

#include "qx/kfe/StringBase.h"
#include "qx/kfe/UniqueResource.h"

#include <cstdint>
#include <memory>
#include <windows.h>

namespace qx::kfe::osdep {

namespace detail {

inline void CloseKey(HKEY key) noexcept {
    ::RegCloseKey(key);
}

} // namespace detail

using UniqueHKey = UniqueResource<HKEY, &detail::CloseKey>;

// The opened key and the registry view it was opened in.
struct RegKeyRecord {
    HKEY key;
    // 1, or the hive selector 4 or 5 that chose a view.
    std::uint32_t viewSelector;
};

// A registry key, open from construction to destruction, on the local machine or on a remote
// one through its registry service.
class RegKey {
public:
    // Opens (or, with create, creates) basePath + subkey under the root of the hive selector:
    // 0 HKEY_CURRENT_USER, 1 HKEY_LOCAL_MACHINE, 2 HKEY_CLASSES_ROOT, 3 HKEY_USERS,
    // 4 HKEY_LOCAL_MACHINE in its 32-bit view, 5 HKEY_LOCAL_MACHINE in its 64-bit view. A null
    // basePath is "Software\Quorvex\"; a null or empty machine is the local registry. readOnly
    // without create asks for read access only.
    // Throws WinError with the registry's code when the remote registry cannot be reached or
    // the key cannot be opened or created, and exception::InvalidArgument for another selector.
    RegKey(int hiveSelector, const StringBase<wchar_t>& subkey, bool readOnly = true, bool create = false,
           const wchar_t* basePath = nullptr, const wchar_t* machine = nullptr);
    // Never throws: a remote connection that cannot be dropped is left to the system.
    ~RegKey();

    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // A REG_SZ or REG_EXPAND_SZ value up to its first NUL, environment references left as they
    // are. With mustExist, a value that is missing or cannot be read throws WinError and one of
    // another type exception::InvalidOperation; without, each of these gives defaultValue (null:
    // the empty text).
    StringBase<wchar_t> GetString(const wchar_t* valueName, const wchar_t* defaultValue,
                                  bool mustExist) const;
    // The value must exist.
    StringBase<wchar_t> GetString(const wchar_t* valueName) const;

private:
    HKEY root_;
    std::unique_ptr<RegKeyRecord> record_;
    StringBase<wchar_t> machine_;
};

} // namespace qx::kfe::osdep
