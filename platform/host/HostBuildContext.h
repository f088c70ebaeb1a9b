#pragma once

#include "HostComPtr.h"
#include "HostObject.h"
#include "HostProjectItem.h"
#include "host/Deployment.h"

#include <vector>

// The host object handed to a build expert: the records of the items to deploy (every item
// below the target, depth first, in tree order) and the one assembly they all go to.
class HostBuildContext : public AssemblyBuildContext, public HostObjectBase {
public:
    HOST_OBJECT_UNKNOWN()

    // Throws std::bad_alloc.
    static HostComPtr<HostBuildContext> Create(HostProjectItem& target, DeploymentAssembly* assembly);

    HRESULT STDMETHODCALLTYPE BuildContextMethod3() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BuildContextMethod4() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BuildContextMethod5() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BuildContextMethod6() noexcept override { return S_OK; }
    // Records without name or further types, so that a caller may keep their bytes as they
    // stand and free only the block. E_POINTER; E_OUTOFMEMORY with 0 and null.
    HRESULT STDMETHODCALLTYPE GetItems(ULONG* count, QXIM** items) noexcept override;
    HRESULT STDMETHODCALLTYPE BuildContextMethod8() noexcept override { return S_OK; }
    // The assembly for any item of the target; E_INVALIDARG for an item of another target or
    // project.
    HRESULT STDMETHODCALLTYPE GetAssembly(IUnknown* projectItem, DeploymentAssembly** assembly) noexcept override;

protected:
    HostBuildContext(HostProjectItem& target, DeploymentAssembly* assembly);
    IUnknown* HostQueryInterface(REFIID iid) noexcept;

private:
    HostComPtr<HostProjectItem> target_;
    HostComPtr<DeploymentAssembly> assembly_;
    std::vector<HostProjectItem*> items_;
};

// The items below the item, depth first in tree order. Throws std::bad_alloc.
void CollectItemsBelow(HostProjectItem& item, std::vector<HostProjectItem*>& items);
