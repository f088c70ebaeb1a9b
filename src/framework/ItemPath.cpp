#include "framework/ItemPath.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "framework/CqxComPtr.h"
#include "framework/GuidText.h"
#include "framework/HostServicesAccess.h"
#include "framework/ProjectItemAncestors.h"
#include "framework/ProjectItemObjects.h"
#include "host/ItemObject.h"
#include "qx/kfe/StringBase.h"

#include <new>
#include <vector>

using Text = qx::kfe::StringBase<wchar_t>;

const wchar_t kItemPathRoot[] = L"{D532FE0C-786E-4EFA-BE34-0CC1692B653A}";
const wchar_t kItemPathSeparator[] = L"/:/";

namespace {

// The project item of the identity's item id, or null.
CqxComPtr<IovProjectItem> FindItem(IovHostServices* services, const QXIM& identity) noexcept {
    CqxComPtr<IUnknown> found;
    CqxComPtr<IovProjectItem> item;
    if (SUCCEEDED(HostServicesFindItem(services, &identity.id, found.Receive())) && found) {
        item.QueryFrom(found.Get());
    }
    return item;
}

// The item's component. S_FALSE, with no text, when its item object takes no part in
// deployments; E_FAIL when it does but gives no key text. Throws std::bad_alloc.
HRESULT ComponentOf(IovHostServices* services, IovProjectItem* item, Text& component) {
    QXIM identity;
    if (FAILED(item->GetQXIM(&identity))) {
        return E_FAIL;
    }
    CqxComPtr<IUnknown> object;
    CqxComPtr<IovAssemblyDeploymentSupport> deployment;
    if (FAILED(services->FindItemObject(&identity, object.Receive())) || !object ||
        FAILED(deployment.QueryFrom(object.Get()))) {
        return S_FALSE;
    }
    CqxBSTR keyText;
    if (FAILED(deployment->GetDeploymentKeyText(keyText.Receive())) || keyText.Get() == nullptr) {
        return E_FAIL;
    }
    component = keyText.ToStringBase() + L"__" + GuidToStringBase(identity.type);
    return S_OK;
}

// The path of the item's parent. Throws std::bad_alloc.
HRESULT PathAbove(IovHostServices* services, IovProjectItem* item, Text& path) {
    // Components from the item's parent upwards; the target's ItemPathRoot comes last.
    std::vector<Text> components;
    for (CqxComPtr<IovProjectItem> ancestor = GetParentItem(item); ancestor; ancestor = GetParentItem(ancestor.Get())) {
        if (IsTargetItem(ancestor.Get())) {
            path = kItemPathRoot;
            for (auto component = components.rbegin(); component != components.rend(); ++component) {
                path += kItemPathSeparator;
                path.Append(*component);
            }
            return S_OK;
        }
        Text component;
        const HRESULT result = ComponentOf(services, ancestor.Get(), component);
        if (FAILED(result)) {
            return result;
        }
        if (result == S_OK) {
            components.push_back(std::move(component));
        }
    }
    // An item without a target above has no item path.
    return E_FAIL;
}

HRESULT HandOut(const Text& path, BSTR* out) {
    CqxBSTR text(path);
    *out = text.Detach();
    return S_OK;
}

// Checks the arguments, clears out and finds the item of the identity: S_OK with item set, or
// the code the caller returns.
HRESULT StartPath(IovHostServices* services, const QXIM* identity, BSTR* out,
                  CqxComPtr<IovProjectItem>& item) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (identity == nullptr) {
        return E_POINTER;
    }
    item = FindItem(services, *identity);
    return item ? S_OK : E_FAIL;
}

}  // namespace

HRESULT BuildItemPath(IovHostServices* services, const QXIM* identity, BSTR* out) noexcept try {
    CqxComPtr<IovProjectItem> item;
    if (const HRESULT found = StartPath(services, identity, out, item); found != S_OK) {
        return found;
    }
    if (IsTargetItem(item.Get())) {
        return HandOut(Text(kItemPathRoot), out);
    }
    Text component;
    if (ComponentOf(services, item.Get(), component) != S_OK) {
        return E_FAIL;
    }
    Text path;
    const HRESULT result = PathAbove(services, item.Get(), path);
    if (FAILED(result)) {
        return result;
    }
    path += kItemPathSeparator;
    path.Append(component);
    return HandOut(path, out);
}
QX_CATCH_RETURN()

HRESULT BuildItemPathPart(IovHostServices* services, const QXIM* identity, BSTR* out) noexcept try {
    CqxComPtr<IovProjectItem> item;
    if (const HRESULT found = StartPath(services, identity, out, item); found != S_OK) {
        return found;
    }
    Text path;
    const HRESULT result = PathAbove(services, item.Get(), path);
    if (FAILED(result)) {
        return result;
    }
    return HandOut(path, out);
}
QX_CATCH_RETURN()
