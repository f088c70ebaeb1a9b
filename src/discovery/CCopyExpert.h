#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CqxComPtr.h"
#include "framework/QXComInterfaceMap.h"
#include "qx/kfe/StringBase.h"

#include <host/CopyFramework.h>
#include <host/Project.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// The provider's expert on the host's copy framework: it registers the provider's item types
// and itself, and makes the discovery copier that fits the item under which discovery runs
// (masters under a real-time target, slaves under a master, modules under a slave). An expert
// bound to no item (the deployment-expert factory's) makes no copier.
//
// Single-threaded: plain reference counts, called on the host's thread only.
class CCopyExpert : public IpcExpert3, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(CCopyExpert, IpcExpert3)
    QX_END_INTERFACE_MAP()

    // Keeps the provider (no reference) and the item (a reference; null for none) instead of the
    // one kept before. E_POINTER for a null provider.
    HRESULT Init(COVProvider* provider, IovProjectItem* item) noexcept;

    // The seven item types, then the expert itself with its description and the folder icon.
    // E_POINTER for a null sink; else S_OK, whatever the sinks answer.
    HRESULT STDMETHODCALLTYPE RegisterTypes(IpcTypeSink* types, DWORD_PTR, IpcExpertSink* experts) noexcept override;
    // The copier of the item's type, initialised with the provider and the copy source, into
    // *copier (null when none fits, the source is no copy source or the copier cannot be made).
    // E_POINTER for a null source, out or reserved pointer; else S_OK.
    HRESULT STDMETHODCALLTYPE CreateCopier(IUnknown* source, DWORD_PTR, IpcCopier3** copier,
                                           void** reserved) noexcept override;

    // What the copier finds, by the item's type; "EtherCAT Deployable Item" without an item.
    // Throws std::bad_alloc.
    virtual qx::kfe::StringBase<wchar_t> GetDescription() const;

protected:
    CCopyExpert() = default;
    virtual ~CCopyExpert() = default;

private:
    COVProvider* provider_ = nullptr;
    CqxComPtr<IovProjectItem> item_;
};

} // namespace qx::ecat::configurator::ov
