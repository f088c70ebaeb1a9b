#pragma once

#include "framework/QXComInterfaceMap.h"
#include "host/ProviderFramework.h"

// The provider's batch command part: each host method goes to its own operation, which a
// provider may override; the defaults answer S_FALSE, not handled.
class CzrBatchCommand : public IzrBatchCommand {
public:
    QX_BEGIN_INTERFACE_MAP(CzrBatchCommand, IzrBatchCommand)
    QX_END_INTERFACE_MAP()

    HRESULT STDMETHODCALLTYPE BatchCommandMethod3(GUID group, DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE BatchCommandMethod4(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE BatchCommandMethod5(DWORD_PTR a, DWORD_PTR b) noexcept override;
    HRESULT STDMETHODCALLTYPE BatchCommandMethod6(DWORD_PTR a, DWORD_PTR b) noexcept override;

    virtual ~CzrBatchCommand() = default;

    virtual HRESULT OnBatchCommand3(GUID group, DWORD_PTR a, DWORD_PTR b);
    virtual HRESULT OnBatchCommand4(DWORD_PTR a, DWORD_PTR b);
    virtual HRESULT OnBatchCommand5(DWORD_PTR a, DWORD_PTR b);
    virtual HRESULT OnBatchCommand6(DWORD_PTR a, DWORD_PTR b);
};
