#pragma once

#include "framework/CopierIdleSlots.h"
#include "framework/CQXComObjectRootEx.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"
#include "framework/QXIM.h"
#include "qx/kfe/StringBase.h"

#include <host/CopyFramework.h>
#include <host/Deployment.h>

namespace qx::ecat::configurator::ov {

class COVProvider;
class CProviderHelper;
struct IqxECATOVProviderAction;

// A conflict text of the module's own, for an item whose "_logicItemPtr" names no live logic
// item: the project and the model no longer agree, and writing the item would deploy nothing
// or something stale.
extern const wchar_t kUnlinkedItemMessage[];
// For a master whose item object offers no provider action: its adapter cannot be checked.
extern const wchar_t kUncheckedMasterMessage[];

// The build operation's copier: lists the project's EtherCAT items that the host deploys,
// describes them, checks each before anything is written (at most one conflict per item) and
// writes them through BuildAssemblyFiles. Single-threaded counts.
class CAssemblyBuilder : public CopierIdleSlots, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(CAssemblyBuilder, IpcCopier3)
    QX_END_INTERFACE_MAP()

    // Keeps the provider (no reference), the context and the provider's site (references,
    // instead of ones kept before). E_POINTER for a null provider or context.
    HRESULT Init(COVProvider* provider, AssemblyBuildContext* context) noexcept;

    // The host's records of the provider's own types, in the host's order; an empty list when
    // the host gives none. S_OK; E_POINTER; E_OUTOFMEMORY.
    HRESULT STDMETHODCALLTYPE EnumItems(IEnumQXIM** items) noexcept override;
    // Name, icon and parent of the item; an item the host services do not find is described
    // with an empty name and parent. The failure of a host call on the way, else the sink's.
    HRESULT STDMETHODCALLTYPE DescribeItem(const QXIM* item, IpcDescriptionSink* sink) noexcept override;
    // S_OK, with one conflict handed to the sink when the item fails a check; the failure of
    // reading the project or the model, without a conflict.
    HRESULT STDMETHODCALLTYPE CheckItem(const QXIM* item, IpcCheckSink* sink) noexcept override;
    // Writes the records in order; the first failure ends the run (E_FAIL without host
    // services, or without an assembly for an item; else BuildAssemblyFiles').
    HRESULT STDMETHODCALLTYPE CopyItems(IEnumQXIM* items, IpcEnumConflict*, DWORD_PTR, DWORD_PTR,
                                        DWORD_PTR) noexcept override;

    // The checks behind CheckItem: message empty when the item passed. E_POINTER for a null
    // record; the failure of finding the item or of the model's check. Throw std::bad_alloc.
    HRESULT CheckRedundantAdapter(const QXIM* item, qx::kfe::StringBase<wchar_t>& message);
    HRESULT CheckDeviceProfiles(const QXIM* item, qx::kfe::StringBase<wchar_t>& message);

protected:
    CAssemblyBuilder();
    virtual ~CAssemblyBuilder() = default;

private:
    COVProvider* provider_ = nullptr;
    CqxComPtr<IzrProviderSite> site_;
    CqxComPtr<AssemblyBuildContext> context_;
    CProviderHelper* helper_ = nullptr;
};

// The item object's provider action of the record's item into *out. E_INVALIDARG for a null
// site or out, or an out that already holds a pointer; the look-up's or the query's failure.
HRESULT FindItemProviderAction(IzrProviderSite* site, const QXIM* item, IqxECATOVProviderAction** out) noexcept;

} // namespace qx::ecat::configurator::ov
