#pragma once

#include "framework/QXComInterfaceMap.h"
#include "host/ProviderFramework.h"

// The provider's batch context-menu part. The host's request goes to the own builder, which a
// provider may override; the default builds nothing.
class CzrBatchPopupMenu : public IzrBatchPopupMenu {
public:
    QX_BEGIN_INTERFACE_MAP(CzrBatchPopupMenu, IzrBatchPopupMenu)
    QX_END_INTERFACE_MAP()

    // E_POINTER for a null second argument; else the builder's answer.
    HRESULT STDMETHODCALLTYPE Build(DWORD_PTR first, void* second, DWORD_PTR third) noexcept override;

    virtual ~CzrBatchPopupMenu() = default;

    // S_FALSE: nothing built.
    virtual HRESULT BuildBatchPopupMenu(DWORD_PTR first, void* second, DWORD_PTR third, ULONG* position);
};
