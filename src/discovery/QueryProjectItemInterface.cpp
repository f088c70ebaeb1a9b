/*
 * Leads from a host project item to the provider's own object for it, by way of the item's project
 * and identity record. The smart pointers release what each step obtained, so the caller is left
 * with just the reference in *out.
 */
#include "discovery/QueryProjectItemInterface.h"

#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"

#include <host/Project.h>

HRESULT QueryProjectItemInterface(const void*, IUnknown* hostItem, const IID& iid, void** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (hostItem == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProjectItem> item;
    HRESULT result = item.QueryFrom(hostItem);
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProject> project;
    result = item->GetProject(project.Receive());
    if (FAILED(result)) {
        return result;
    }
    QXIM identity;
    result = item->GetQXIM(&identity);
    if (FAILED(result)) {
        return result;
    }
    // Tested after GetQXIM, so a failure of that call is answered before the E_FAIL for a missing
    // project.
    if (!project) {
        return E_FAIL;
    }
    CqxComPtr<IUnknown> object;
    result = project->FindItemObject(&identity, object.Receive());
    if (FAILED(result)) {
        return result;
    }
    if (!object) {
        return E_FAIL;
    }
    result = object->QueryInterface(iid, out);
    // Null again on failure, whatever the object's QueryInterface left there.
    if (FAILED(result)) {
        *out = nullptr;
    }
    return result;
}
