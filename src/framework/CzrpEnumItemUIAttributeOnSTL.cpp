/*
 * Walks a fixed, shared vector of UI attributes, with a separate position in each enumerator.
 * CreateOver moves the attributes into a constant container, and Clone passes that container on,
 * so no elements are copied. Next and Skip advance the position, which stays between 0 and the
 * container's size.
 */
#include "framework/CzrpEnumItemUIAttributeOnSTL.h"

#include "framework/BoundaryGuard.h"

HRESULT CzrpEnumItemUIAttributeOnSTL::CreateOver(Attributes attributes, IzrEnumItemUIAttributes** out) noexcept try {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // The allocation may throw std::bad_alloc, which ends in QX_CATCH_RETURN; *out is already null
    // by then.
    auto container = std::make_shared<const Attributes>(std::move(attributes));
    CQXComObject<CzrpEnumItemUIAttributeOnSTL>* created = nullptr;
    const HRESULT result = CQXComObject<CzrpEnumItemUIAttributeOnSTL>::CreateInstanceAddRef(&created);
    if (FAILED(result)) {
        return result;
    }
    created->container_ = std::move(container);
    *out = created;
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE CzrpEnumItemUIAttributeOnSTL::Next(ULONG count, IzrItemUIAttribute** attributes,
                                                             ULONG* fetched) noexcept {
    if (count == 0) {
        if (fetched != nullptr) {
            *fetched = 0;
        }
        return S_OK;
    }
    if (attributes == nullptr) {
        return E_POINTER;
    }
    ULONG written = 0;
    // With 5 attributes, position 3 and count 4, two slots are written, the position becomes 5 and
    // the answer is S_FALSE. The last two slots of the caller's array are left untouched.
    while (written < count && current_ < container_->size()) {
        IzrItemUIAttribute* attribute = nullptr;
        const CqxComPtr<IzrItemUIAttribute>& element = (*container_)[current_++].Get();
        // A null element or failed query still takes up a slot, so the slots keep step with the
        // container.
        if (element &&
            FAILED(element->QueryInterface(__uuidof(IzrItemUIAttribute), reinterpret_cast<void**>(&attribute)))) {
            attribute = nullptr;
        }
        attributes[written++] = attribute;
    }
    if (fetched != nullptr) {
        *fetched = written;
    }
    return written == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CzrpEnumItemUIAttributeOnSTL::Skip(ULONG count) noexcept {
    // The position never passes the size, so this cannot wrap, and comparing count with the rest
    // avoids an overflow in current_ + count.
    const size_t left = container_->size() - current_;
    if (count > left) {
        current_ = container_->size();
        return S_FALSE;
    }
    current_ += count;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrpEnumItemUIAttributeOnSTL::Reset() noexcept {
    current_ = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CzrpEnumItemUIAttributeOnSTL::Clone(IzrEnumItemUIAttributes** clone) noexcept {
    if (clone == nullptr) {
        return E_POINTER;
    }
    *clone = nullptr;
    CQXComObject<CzrpEnumItemUIAttributeOnSTL>* created = nullptr;
    const HRESULT result = CQXComObject<CzrpEnumItemUIAttributeOnSTL>::CreateInstanceAddRef(&created);
    if (FAILED(result)) {
        return result;
    }
    // A clone of a clone refers to that clone, which forms a chain back to the first enumerator.
    created->owner_ = static_cast<IzrEnumItemUIAttributes*>(this);
    created->container_ = container_;
    *clone = created;
    return S_OK;
}
