#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CzrRouter.h"
#include "framework/QXComInterfaceMap.h"
#include "host/ProviderFramework.h"

// The toolbar part of an item object.
class CzrToolbar : public IzrToolbar,
                   public CzrRouter<IzrToolbar>,
                   public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    QX_BEGIN_INTERFACE_MAP(CzrToolbar, IzrToolbar)
    QX_END_INTERFACE_MAP()

    // BuildToolbarItems, then the routed targets (BuildMenuPart). E_POINTER for a null target.
    HRESULT STDMETHODCALLTYPE Build(ULONG flags, IzrMenuTarget* target) noexcept override;

    // Adds the item's own rows to target (AddMenuEntry), advancing *position. S_FALSE here:
    // nothing added.
    virtual HRESULT BuildToolbarItems(ULONG flags, IzrMenuTarget* target, ULONG* position);

protected:
    CzrToolbar() = default;
    ~CzrToolbar() override = default;
};
