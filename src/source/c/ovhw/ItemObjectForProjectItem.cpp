/*
 * Goes from a project item to its item object in three steps: read the item's identity record, get
 * its project, and let the project look the record up.
 */
#include "source/c/ovhw/ItemObjectForProjectItem.h"

#include "framework/CqxComPtr.h"
#include "framework/QXIM.h"

namespace ovhw {

HRESULT ItemObjectForProjectItem(IovProjectItem* item, IUnknown** out) noexcept {
    if (out == nullptr || item == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    QXIM record;
    const HRESULT read = item->GetQXIM(&record);
    if (FAILED(read)) {
        return read;
    }
    CqxComPtr<IovProject> project;
    const HRESULT found = item->GetProject(project.Receive());
    if (FAILED(found)) {
        return found;
    }
    // Success without a project still leaves nothing to search, so it becomes a failure.
    if (!project) {
        return E_FAIL;
    }
    return project->FindItemObject(&record, out);
}

} // namespace ovhw
