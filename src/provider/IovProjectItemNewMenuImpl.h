#pragma once

#include <host/Chassis.h>

#include <objbase.h>

#include <cstring>

namespace qx::ecat::configurator::ov {

// The "new" menu's offers of item class T: its static list kNewMenuTypes, ended by a null GUID.
template <class T>
class IovProjectItemNewMenuImpl : public IovProjectItemNewMenu {
public:
    virtual ~IovProjectItemNewMenuImpl() = default;

    // E_FAIL when either out is null; a null array and 0 for an empty list; E_OUTOFMEMORY, with
    // null and 0, when the array cannot be had.
    HRESULT STDMETHODCALLTYPE GetNewMenuTypes(GUID** types, ULONG* count) noexcept override {
        if (types == nullptr || count == nullptr) {
            return E_FAIL;
        }
        *types = nullptr;
        *count = 0;
        ULONG listed = 0;
        while (!::IsEqualGUID(T::kNewMenuTypes[listed], GUID_NULL)) {
            ++listed;
        }
        if (listed == 0) {
            return S_OK;
        }
        auto* const block = static_cast<GUID*>(::CoTaskMemAlloc(listed * sizeof(GUID)));
        if (block == nullptr) {
            return E_OUTOFMEMORY;
        }
        std::memcpy(block, T::kNewMenuTypes, listed * sizeof(GUID));
        *types = block;
        *count = listed;
        return S_OK;
    }
};

} // namespace qx::ecat::configurator::ov
