#pragma once

#include "provider/NullEndedGuids.h"

#include <host/ItemObject.h>

#include <objbase.h>

namespace qx::ecat::configurator::ov {

// The "new" menu's offers of item class T: its static list kNewMenuTypes, ended by a null GUID.
template <class T>
class IovProjectItemNewMenuImpl : public IovProjectItemNewMenu {
public:
    virtual ~IovProjectItemNewMenuImpl() = default;

    // E_FAIL when either out is null; a null array and 0 for an empty list; E_OUTOFMEMORY, with
    // null and 0, when the array cannot be had.
    HRESULT STDMETHODCALLTYPE GetNewMenuTypes(GUID** types, ULONG* count) noexcept override {
        return CopyNullEndedGuids(T::kNewMenuTypes, types, count);
    }
};

} // namespace qx::ecat::configurator::ov
