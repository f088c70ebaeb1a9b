/*
 * Manages the memory that identity records own: the name is a BSTR and the further types a COM
 * task allocation, each freed by its own allocator's function.
 */
#include "HostItemRecord.h"

#include <objbase.h>

#include <cstring>

HostItemRecord::HostItemRecord() noexcept : record_{} {
    record_.cbSize = HostQXIM::kSize;
}

void HostItemRecord::Clear() noexcept {
    HostClearRecord(record_);
}

HRESULT HostItemRecord::CopyFrom(const HostQXIM& source) noexcept {
    // The source must be another record, since this blanks the fields before they are read.
    Clear();
    if (source.name != nullptr && SysStringLen(source.name) != 0) {
        record_.name = SysAllocStringLen(source.name, SysStringLen(source.name));
        if (record_.name == nullptr) {
            return E_OUTOFMEMORY;
        }
    }
    if (source.furtherTypes != nullptr && source.furtherTypeCount != 0) {
        const size_t bytes = static_cast<size_t>(source.furtherTypeCount) * sizeof(GUID);
        record_.furtherTypes = static_cast<GUID*>(CoTaskMemAlloc(bytes));
        if (record_.furtherTypes == nullptr) {
            // Also frees the name copied above.
            Clear();
            return E_OUTOFMEMORY;
        }
        std::memcpy(record_.furtherTypes, source.furtherTypes, bytes);
        // Set only once the array is filled, so a count never stands without its array.
        record_.furtherTypeCount = source.furtherTypeCount;
    }
    record_.id = source.id;
    record_.number = source.number;
    record_.type = source.type;
    return S_OK;
}

void HostClearRecord(HostQXIM& record) noexcept {
    SysFreeString(record.name);
    CoTaskMemFree(record.furtherTypes);
    // Overwriting the freed pointers makes a second clear harmless.
    record = HostQXIM{};
    record.cbSize = HostQXIM::kSize;
}

HRESULT HostWriteIdentity(HostQXIM& record, const std::wstring& name, const GUID& id, LONG number,
                          const GUID& type) noexcept {
    // The record must come in with a null name or a BSTR it owns, because whatever is there is
    // freed.
    SysFreeString(record.name);
    record.name = nullptr;
    record.id = id;
    record.number = number;
    record.type = type;
    if (name.empty()) {
        return S_OK;
    }
    record.name = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    return record.name != nullptr ? S_OK : E_OUTOFMEMORY;
}
