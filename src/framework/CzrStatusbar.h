#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CzrRouter.h"
#include "framework/QXComInterfaceMap.h"
#include "host/ProviderFramework.h"

// The status-bar part of an item object.
class CzrStatusbar : public IzrStatusbar,
                     public CzrRouter<IzrStatusbar>,
                     public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    QX_BEGIN_INTERFACE_MAP(CzrStatusbar, IzrStatusbar)
    QX_END_INTERFACE_MAP()

    // BuildStatusbarItems, then the routed targets (BuildMenuPart). E_POINTER for a null target.
    HRESULT STDMETHODCALLTYPE Build(ULONG flags, IzrMenuTarget* target) noexcept override;

    // Adds the item's own rows to target (AddMenuEntry), advancing *position. S_FALSE here:
    // nothing added.
    virtual HRESULT BuildStatusbarItems(ULONG flags, IzrMenuTarget* target, ULONG* position);

protected:
    CzrStatusbar() = default;
    ~CzrStatusbar() override = default;
};
