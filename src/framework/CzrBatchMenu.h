#pragma once

#include "framework/QXComInterfaceMap.h"
#include "host/ProviderFramework.h"

// The provider's batch menu part. The host's request goes to the own builder, which a
// provider may override; the default builds nothing.
class CzrBatchMenu : public IzrBatchMenu {
public:
    QX_BEGIN_INTERFACE_MAP(CzrBatchMenu, IzrBatchMenu)
    QX_END_INTERFACE_MAP()

    // E_POINTER for a null second argument; else the builder's answer.
    HRESULT STDMETHODCALLTYPE Build(DWORD_PTR first, void* second, DWORD_PTR third) noexcept override;

    virtual ~CzrBatchMenu() = default;

    // S_FALSE: nothing built.
    virtual HRESULT BuildBatchMenu(DWORD_PTR first, void* second, DWORD_PTR third, ULONG* position);
};
