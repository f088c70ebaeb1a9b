/*
 * Gets from a project item to the item object behind it: the item supplies its identity and
 * project, the project looks the object up, and the object is queried for the interface.
 */
#include "framework/ProjectItemObjects.h"

#include "framework/CqxComPtr.h"

HRESULT FindRelatedProjectItem(const IID* iid, IovProjectItem* item, void** out) noexcept {
    // A set *out is refused because overwriting it would lose the reference it holds. A null iid
    // is left for QueryItemObject to reject.
    if (item == nullptr || out == nullptr || *out != nullptr) {
        return E_INVALIDARG;
    }
    QXIM identity;
    item->GetQXIM(&identity);
    CqxComPtr<IovProject> project;
    const HRESULT result = item->GetProject(project.Receive());
    // Tests the pointer, not the result, so a success that brings no project still becomes E_FAIL.
    if (!project) {
        return FAILED(result) ? result : E_FAIL;
    }
    return QueryItemObject(iid, project.Get(), &identity, out);
}

HRESULT QueryItemObject(const IID* iid, IovProject* project, const QXIM* identity, void** out) noexcept {
    if (project == nullptr || identity == nullptr || iid == nullptr || out == nullptr || *out != nullptr) {
        return E_INVALIDARG;
    }
    CqxComPtr<IUnknown> object;
    HRESULT result = project->FindItemObject(identity, object.Receive());
    if (SUCCEEDED(result)) {
        // A look-up that succeeds without an object counts as a failure.
        result = object ? object->QueryInterface(*iid, out) : E_FAIL;
    }
    return result;
}

bool IsTargetItem(IovProjectItem* item) noexcept {
    if (item == nullptr) {
        return false;
    }
    CqxComPtr<IovTargetItem> target;
    return SUCCEEDED(FindRelatedProjectItem(&__uuidof(IovTargetItem), item, reinterpret_cast<void**>(target.Receive()))) &&
           target;
}
