#pragma once

#include "framework/CopierIdleSlots.h"
#include "framework/CQXComObjectRootEx.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"
#include "framework/QXIM.h"

#include <host/CopyFramework.h>
#include <host/Deployment.h>
#include <host/ProjectProvider.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// Compares one item with its deployed entry through the host's diff service: S_FALSE when the
// deployed checksum text equals the project's (and that is not empty); otherwise the service's
// conflict for an item only in the project, only deployed, or deployed in another form, and
// its answer. E_POINTER for a null argument; the failure of reaching the service, of building
// the item's path or of the deployed set's look-up.
HRESULT DiffItemAgainstDeployedAssembly(IzrProviderSite* site, IovAssemblyDeployment* deployment,
                                        DeployedSet* deployed, const QXIM* item, IpcConflict** conflict) noexcept;

// The compare operation's copier: lists the project's items and the deployed ones (an item on
// both sides once), describes them, compares each with its deployed entry, and passes the
// resolutions that the user chose back to the host. Single-threaded counts.
class CAssemblyDiffer : public CopierIdleSlots, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(CAssemblyDiffer, IpcCopier3)
    QX_END_INTERFACE_MAP()

    // Keeps the provider (no reference), the context, the provider's site and the context's
    // deployed set (references, instead of ones kept before). E_POINTER for a null provider or
    // context.
    HRESULT Init(COVProvider* provider, DeployedAssemblyContext* context) noexcept;

    // The host's records of the own types, then the deployed paths of own types with a parent,
    // as records; a record already listed is not listed again. S_OK; E_POINTER; E_OUTOFMEMORY.
    HRESULT STDMETHODCALLTYPE EnumItems(IEnumQXIM** items) noexcept override;
    // A project item: its name and extended name, icon and parent; a deployed one: the entry's
    // display name, the icon of its type and the record of its parent path. S_OK, or the
    // failure of a host call for a project item; E_FAIL for a deployed record without entry.
    HRESULT STDMETHODCALLTYPE DescribeItem(const QXIM* item, IpcDescriptionSink* sink) noexcept override;
    // S_OK with the difference's conflict handed to the sink; S_FALSE when the item agrees; a
    // failure as DiffItemAgainstDeployedAssembly's.
    HRESULT STDMETHODCALLTYPE CheckItem(const QXIM* item, IpcCheckSink* sink) noexcept override;
    // Each conflict's chosen resolution calls the matching context method with its item.
    // E_POINTER for a null enumerator; else S_OK.
    HRESULT STDMETHODCALLTYPE CopyItems(IEnumQXIM* items, IpcEnumConflict* conflicts, DWORD_PTR, DWORD_PTR,
                                        DWORD_PTR) noexcept override;

protected:
    CAssemblyDiffer() = default;
    virtual ~CAssemblyDiffer() = default;

private:
    COVProvider* provider_ = nullptr;
    CqxComPtr<IzrProviderSite> site_;
    CqxComPtr<DeployedAssemblyContext> context_;
    CqxComPtr<DeployedSet> deployed_;
};

} // namespace qx::ecat::configurator::ov
