/*
 * Climbs from a project item through its parents until one meets a condition: its item object
 * answers an interface, or its type is in a list. Both loops step with GetParentItem and end at
 * the first match or when no parent is left. The interface searches ask each parent's item object
 * through FindRelatedProjectItem, while the type searches read only the identity record.
 */
#include "framework/ProjectItemAncestors.h"

#include "framework/CqxComPtr.h"
#include "framework/ProjectItemObjects.h"
#include "framework/QXIM.h"

#include <algorithm>
#include <new>

CqxComPtr<IovProjectItem> GetParentItem(IovProjectItem* item) noexcept {
    CqxComPtr<IovProjectItem> parent;
    // Whatever a failed call may have left in the pointer is dropped, so callers need to test only
    // for null.
    if (item != nullptr && FAILED(item->GetParent(parent.Receive()))) {
        parent.Reset();
    }
    return parent;
}

HRESULT WalkParents(IovProjectItem* item, const IID* iid, IovProjectItem** out) noexcept {
    if (out != nullptr) {
        *out = nullptr;
    }
    if (item == nullptr) {
        return S_FALSE;
    }
    for (CqxComPtr<IovProjectItem> parent = GetParentItem(item); parent; parent = GetParentItem(parent.Get())) {
        CqxComPtr<IUnknown> related;
        // The interface pointer serves only as a test and is released at the end of each turn. It
        // is declared inside the loop because FindRelatedProjectItem refuses an out pointer that
        // is already set.
        if (FindRelatedProjectItem(iid, parent.Get(), reinterpret_cast<void**>(related.Receive())) == S_OK) {
            if (out != nullptr) {
                // Gives the caller a reference of its own, since parent releases its one on
                // return.
                parent->QueryInterface(__uuidof(IovProjectItem), reinterpret_cast<void**>(out));
            }
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT FindAncestorByInterface(IovProjectItem* item, IovProjectItem** out) noexcept {
    if (out != nullptr) {
        *out = nullptr;
    }
    if (IsTargetItem(item)) {
        if (out != nullptr) {
            item->AddRef();
            *out = item;
        }
        return S_OK;
    }
    return WalkParents(item, &__uuidof(IovTargetItem), out);
}

HRESULT FindAncestorByInterfaceRelease(IovProjectItem* item, IovTargetItem** out) noexcept {
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    CqxComPtr<IovProjectItem> ancestor;
    // The result can be ignored: without a target ancestor the pointer stays null, and
    // FindRelatedProjectItem answers a null item with E_INVALIDARG.
    WalkParents(item, &__uuidof(IovTargetItem), ancestor.Receive());
    return FindRelatedProjectItem(&__uuidof(IovTargetItem), ancestor.Get(), reinterpret_cast<void**>(out));
}

bool ProjectItemsEqual(IovProjectItem* a, IovProjectItem* b) noexcept {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    QXIM first;
    QXIM second;
    if (FAILED(a->GetQXIM(&first)) || FAILED(b->GetQXIM(&second))) {
        return false;
    }
    return QXIM::Compare(first, second) == 0;
}

bool ItemTypeInList(const std::vector<GUID>& types, IovProjectItem* item) noexcept {
    if (item == nullptr) {
        return false;
    }
    QXIM identity;
    if (FAILED(item->GetQXIM(&identity))) {
        return false;
    }
    return std::any_of(types.begin(), types.end(),
                       [&identity](const GUID& type) { return IsEqualGUID(type, identity.type) != FALSE; });
}

bool FindAncestorOfTypes(IovProjectItem* item, const std::vector<GUID>& types, IovProjectItem** out) noexcept {
    if (item == nullptr) {
        return false;
    }
    for (CqxComPtr<IovProjectItem> parent = GetParentItem(item); parent; parent = GetParentItem(parent.Get())) {
        if (ItemTypeInList(types, parent.Get())) {
            // *out is read before it is written, so the caller must set it beforehand. A pointer
            // already there is kept, and the answer is still true.
            if (out != nullptr && *out == nullptr) {
                *out = parent.Detach();
            }
            return true;
        }
    }
    return false;
}

bool FindAncestorOfType(IovProjectItem* item, const GUID* type, IovProjectItem** out) noexcept try {
    if (type == nullptr) {
        return false;
    }
    // Building the one-element list allocates, which is why this noexcept function needs the
    // handler below.
    return FindAncestorOfTypes(item, std::vector<GUID>{*type}, out);
} catch (const std::bad_alloc&) {
    return false;
}
