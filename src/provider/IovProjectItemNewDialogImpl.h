#pragma once

#include "framework/BoundaryGuard.h"
#include "framework/CzrProvider.h"
#include "provider/NullEndedGuids.h"
#include "qx/kfe/StringBase.h"

#include <host/ItemObject.h>

#include <objbase.h>
#include <oleauto.h>

namespace qx::ecat::configurator::ov {

// The "new" dialog's offers of item class T: the entry's text is the owner provider's string N
// (none for a negative N), "Targets and Devices..." when that is empty; the types are T's static
// list kNewDialogTypes, ended by a null GUID.
template <class T, int N>
class IovProjectItemNewDialogImpl : public IovProjectItemNewDialog {
public:
    virtual ~IovProjectItemNewDialogImpl() = default;

    // E_POINTER for a null out; E_OUTOFMEMORY when the text cannot be made.
    HRESULT STDMETHODCALLTYPE GetNewDialogText(BSTR* text) noexcept override try {
        if (text == nullptr) {
            return E_POINTER;
        }
        *text = nullptr;
        qx::kfe::StringBase<wchar_t> found;
        if (CzrProvider* const owner = static_cast<T*>(this)->GetOwner(); owner != nullptr && N >= 0) {
            found = owner->GetStringById(N);
        }
        *text = ::SysAllocString(found.IsEmpty() ? L"Targets and Devices..." : found.c_str());
        return *text != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    QX_CATCH_RETURN()

    // E_FAIL when either out is null; E_OUTOFMEMORY, with null and 0, when the array cannot be
    // had.
    HRESULT STDMETHODCALLTYPE GetNewDialogTypes(GUID** types, ULONG* count) noexcept override {
        return CopyNullEndedGuids(T::kNewDialogTypes, types, count);
    }
};

} // namespace qx::ecat::configurator::ov
