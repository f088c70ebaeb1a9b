#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CzrRouter.h"
#include "framework/QXComInterfaceMap.h"
#include "host/ProviderFramework.h"

// The menu part of an item object.
class CzrMenu : public IzrMenu,
                public CzrRouter<IzrMenu>,
                public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    QX_BEGIN_INTERFACE_MAP(CzrMenu, IzrMenu)
    QX_END_INTERFACE_MAP()

    // BuildMenuItems, then the routed targets (BuildMenuPart). E_POINTER for a null target.
    HRESULT STDMETHODCALLTYPE Build(ULONG flags, IzrMenuTarget* target) noexcept override;

    // Adds the item's own rows to target (AddMenuEntry), advancing *position. S_FALSE here:
    // nothing added.
    virtual HRESULT BuildMenuItems(ULONG flags, IzrMenuTarget* target, ULONG* position);

protected:
    CzrMenu() = default;
    ~CzrMenu() override = default;
};
