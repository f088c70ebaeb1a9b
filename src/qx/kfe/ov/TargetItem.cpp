/*
 * Finds the target that a project item belongs to and reads its properties. GetAliasName climbs
 * with FindTargetAncestor, which asks TargetTypeCache about each item on the way, and passes the
 * item found to GetTargetProperty. That one goes from the item's IovTargetItem to a property
 * object and from there to the text.
 */
#include "qx/kfe/ov/TargetItem.h"

#include "discovery/QueryProjectItemInterface.h"
#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "qx/kfe/ov/TargetTypeCache.h"

#include <host/Project.h>

#include <utility>

namespace qx::kfe::ov {

namespace {

// The kind of target object that answers the target's properties.
constexpr ULONG kTargetPropertiesKind = 3;

} // namespace

int FindTargetAncestor(IovProjectItem* item, IovProjectItem** out) noexcept {
    if (out == nullptr) {
        return 1;
    }
    *out = nullptr;
    // A null item skips the loop and gives 1, like a walk that found nothing.
    CqxComPtr<IovProjectItem> current(item);
    TargetTypeCache& cache = TargetTypeCache::Instance();
    while (current) {
        // Detach passes the walk's own reference to the caller, who must release it.
        if (cache.Contains(current.Get())) {
            *out = current.Detach();
            return 0;
        }
        CqxComPtr<IovProjectItem> parent;
        if (FAILED(current->GetParent(parent.Receive()))) {
            // An item whose parent cannot be read ends the walk like the top does.
            return 1;
        }
        current = std::move(parent);
    }
    return 1;
}

HRESULT GetTargetProperty(IovProjectItem* item, const wchar_t* name, StringBase<wchar_t>& out) noexcept try {
    CqxComPtr<IovTargetItem> target;
    // The call's result is not looked at: a target left null is the sign that the interface is not
    // answered.
    QueryProjectItemInterface(nullptr, item, __uuidof(IovTargetItem), reinterpret_cast<void**>(target.Receive()));
    if (!target) {
        return E_FAIL;
    }
    CqxComPtr<IovTargetItemObject> properties;
    HRESULT result = target->GetTargetObject(kTargetPropertiesKind, properties.Receive());
    if (FAILED(result)) {
        return result;
    }
    // A successful call may still hand out no object, so the pointer is tested apart from the
    // result.
    if (!properties) {
        return E_FAIL;
    }
    CqxBSTR value;
    result = properties->GetProperty(name, value.Receive());
    // A failed read leaves out untouched; an exception while storing the text is turned into a
    // result by the handler at the end.
    if (SUCCEEDED(result)) {
        out = value.ToStringBase();
    }
    return result;
} QX_CATCH_RETURN()

HRESULT GetAliasName(IovProjectItem* item, StringBase<wchar_t>& out) noexcept {
    if (item == nullptr) {
        return E_FAIL;
    }
    CqxComPtr<IovProjectItem> target;
    // The 1 for "not found" would pass as a success code if returned as an HRESULT, hence the
    // translation to E_FAIL.
    if (FindTargetAncestor(item, target.Receive()) != 0) {
        return E_FAIL;
    }
    return GetTargetProperty(target.Get(), L"alias.name", out);
}

} // namespace qx::kfe::ov
