#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/CzrRouter.h"
#include "framework/QXComInterfaceMap.h"
#include "host/ProviderFramework.h"

// The context-menu part of an item object.
class CzrPopupMenu : public IzrPopupMenu,
                     public CzrRouter<IzrPopupMenu>,
                     public virtual CQXComObjectRootEx<CQXComMultiThreadModelNoCS> {
public:
    QX_BEGIN_INTERFACE_MAP(CzrPopupMenu, IzrPopupMenu)
    QX_END_INTERFACE_MAP()

    // BuildItems, then the routed targets (BuildMenuPart). E_POINTER for a null target.
    HRESULT STDMETHODCALLTYPE Build(ULONG flags, IzrMenuTarget* target) noexcept override;

    // Adds the item's own rows to target (AddMenuEntry), advancing *position. S_FALSE here:
    // nothing added.
    virtual HRESULT BuildItems(ULONG flags, IzrMenuTarget* target, ULONG* position);

protected:
    CzrPopupMenu() = default;
    ~CzrPopupMenu() override = default;
};
