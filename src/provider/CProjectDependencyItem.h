#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"

#include <host/Project.h>
#include <host/ProjectProvider.h>

namespace qx::ecat::configurator::ov {

// A dependency of one of the provider's items on a host project item, which it forwards to.
// Made by the provider for the parent of a slave or module item.
class CProjectDependencyItem : public IovDependencyItem,
                               public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    QX_BEGIN_INTERFACE_MAP(CProjectDependencyItem, IovDependencyItem)
    QX_END_INTERFACE_MAP()

    // Keeps the host item (with a reference, instead of one kept before) and the flag, and the
    // item's state interface when it has one. S_OK.
    HRESULT Init(IUnknown* hostItem, ULONG flag) noexcept;

    // While the item reports that it is closing, the forwarding methods answer E_POINTER; E_FAIL
    // when no item is held.
    HRESULT STDMETHODCALLTYPE GetIdentity(QXIM* record) noexcept override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) noexcept override;
    HRESULT STDMETHODCALLTYPE DependencyMethod5(DWORD_PTR argument) noexcept override;
    HRESULT STDMETHODCALLTYPE DependencyMethod6(DWORD_PTR argument) noexcept override;
    HRESULT STDMETHODCALLTYPE DependencyMethod7(DWORD_PTR argument) noexcept override;
    HRESULT STDMETHODCALLTYPE GetFlag(ULONG* flag) noexcept override;

protected:
    CProjectDependencyItem() = default;
    virtual ~CProjectDependencyItem() = default;

private:
    // S_OK when the call may go through to the held item.
    HRESULT ForwardGuard() const noexcept;

    CqxComPtr<IovProjectItem> hostItem_;
    CqxComPtr<IovProjectItemState> itemState_;
    ULONG flag_ = 0;
};

} // namespace qx::ecat::configurator::ov
