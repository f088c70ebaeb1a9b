/*
 * Opens or creates a registry key, keeps it open for the object's lifetime and reads text values
 * from it. The constructor turns the selector into a root and a view, connects to another machine
 * if one is named, and opens the path below that root; GetString then works on the opened key. A
 * non-empty machine_ marks root_ as a handle this object must close, whereas a local root is a
 * predefined key that is left alone. Release runs from the key to the root to the network
 * connection.
 */
#include "qx/kfe/osdep/RegKey.h"

#include "qx/kfe/Throw.h"
#include "qx/kfe/osdep/SharedLibrary.h"
#include "qx/kfe/osdep/WinError.h"

#include <exception>

namespace qx::kfe::osdep {

namespace {

// Built from single rights rather than KEY_READ, which would also ask for KEY_NOTIFY: 0x20000 + 1
// + 8 gives 0x20009, and 2 + 4 more gives 0x2000F.
constexpr REGSAM kReadAccess = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
constexpr REGSAM kWriteAccess = kReadAccess | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
static_assert(kReadAccess == 0x20009 && kWriteAccess == 0x2000F);

struct Hive {
    HKEY root;
    REGSAM viewAccess;
};

// Selectors 1, 4 and 5 share one root, so the view can only travel as a bit in the access mask of
// the later open call.
Hive HiveOf(int selector) {
    switch (selector) {
    case 0:
        return {HKEY_CURRENT_USER, 0};
    case 1:
        return {HKEY_LOCAL_MACHINE, 0};
    case 2:
        return {HKEY_CLASSES_ROOT, 0};
    case 3:
        return {HKEY_USERS, 0};
    case 4:
        return {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY};
    case 5:
        return {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY};
    default:
        QX_THROW(exception::InvalidArgument());
    }
}

using CancelConnectionFunction = DWORD(WINAPI*)(LPCWSTR name, DWORD flags, BOOL force);

// Closes the root key of a remote registry, then drops the connection to the machine's
// "\ipc$" share that connecting opened. When mpr.dll or its function cannot be had, or an
// allocation fails, the connection is left for the system to drop.
void DisconnectRemote(HKEY root, const StringBase<wchar_t>& machine) noexcept {
    ::RegCloseKey(root);
    try {
        SharedLibrary mpr(L"mpr.dll", true, false);
        const auto cancel =
            reinterpret_cast<CancelConnectionFunction>(mpr.GetSymbol("WNetCancelConnection2W", true));
        // A failed load and a missing export both arrive here as null, because GetSymbol is asked
        // not to throw.
        if (cancel != nullptr) {
            const StringBase<wchar_t> share = machine + L"\\ipc$";
            cancel(share.c_str(), 0, FALSE);
        }
    } catch (const std::exception&) {
        // Only allocations can fail here; nothing may leave a destructor.
    }
}

// What GetString answers when the value cannot be read.
StringBase<wchar_t> Fallback(const wchar_t* defaultValue, bool mustExist, LONG error) {
    if (mustExist) {
        QX_THROW(WinError(static_cast<std::uint32_t>(error)));
    }
    return StringBase<wchar_t>(defaultValue);
}

} // namespace

RegKey::RegKey(int hiveSelector, const StringBase<wchar_t>& subkey, bool readOnly, bool create,
               const wchar_t* basePath, const wchar_t* machine)
    : root_(nullptr), record_(std::make_unique<RegKeyRecord>(RegKeyRecord{nullptr, 1})), machine_(machine) {
    // An unknown selector throws here, before a connection exists that would need undoing.
    const Hive hive = HiveOf(hiveSelector);
    if (hive.viewAccess != 0) {
        record_->viewSelector = static_cast<std::uint32_t>(hiveSelector);
    }
    const StringBase<wchar_t> path =
        StringBase<wchar_t>(basePath != nullptr ? basePath : L"Software\\Quorvex\\") + subkey;
    // create overrides readOnly. Selector 5 opened read-only gives 0x20009 | 0x100 = 0x20109.
    const REGSAM access = ((readOnly && !create) ? kReadAccess : kWriteAccess) | hive.viewAccess;

    root_ = hive.root;
    if (!machine_.IsEmpty()) {
        const LONG error = ::RegConnectRegistryW(machine_.c_str(), hive.root, &root_);
        if (error != ERROR_SUCCESS) {
            QX_THROW(WinError(static_cast<std::uint32_t>(error)));
        }
    }

    const LONG error = create ? ::RegCreateKeyExW(root_, path.c_str(), 0, nullptr, 0, access, nullptr,
                                                  &record_->key, nullptr)
                              : ::RegOpenKeyExW(root_, path.c_str(), 0, access, &record_->key);
    if (error != ERROR_SUCCESS) {
        // No destructor will run: undo the connection here.
        if (!machine_.IsEmpty()) {
            DisconnectRemote(root_, machine_);
        }
        QX_THROW(WinError(static_cast<std::uint32_t>(error)));
    }
}

// The key goes first because it was opened through root_, which DisconnectRemote closes before it
// drops the connection.
RegKey::~RegKey() {
    ::RegCloseKey(record_->key);
    record_.reset();
    if (!machine_.IsEmpty()) {
        DisconnectRemote(root_, machine_);
    }
}

StringBase<wchar_t> RegKey::GetString(const wchar_t* valueName, const wchar_t* defaultValue,
                                      bool mustExist) const {
    DWORD bytes = 0;
    // Without a buffer the call only reports the size in bytes, which sizes the allocation below.
    LONG error = ::RegQueryValueExW(record_->key, valueName, nullptr, nullptr, nullptr, &bytes);
    if (error != ERROR_SUCCESS) {
        return Fallback(defaultValue, mustExist, error);
    }
    // One unit more than the value holds, for the NUL that a stored text may lack.
    const std::unique_ptr<wchar_t[]> units(new wchar_t[bytes / 2 + 1]);
    DWORD type = 0;
    error = ::RegQueryValueExW(record_->key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(units.get()),
                               &bytes);
    // A value that grew since the size was asked ends here with ERROR_MORE_DATA and is treated as
    // unreadable.
    if (error != ERROR_SUCCESS) {
        return Fallback(defaultValue, mustExist, error);
    }
    // bytes now holds what the second call stored. "Ab" without a NUL is 4 bytes: 3 units were
    // allocated and units[2] becomes the NUL. With its own NUL it is 6 bytes, and the extra one at
    // units[3] does no harm.
    units[bytes / 2] = L'\0';
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        if (mustExist) {
            QX_THROW(exception::InvalidOperation());
        }
        return StringBase<wchar_t>(defaultValue);
    }
    return StringBase<wchar_t>(units.get());
}

StringBase<wchar_t> RegKey::GetString(const wchar_t* valueName) const {
    return GetString(valueName, nullptr, true);
}

} // namespace qx::kfe::osdep
