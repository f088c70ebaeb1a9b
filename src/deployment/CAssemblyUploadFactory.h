#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/QXComInterfaceMap.h"

#include <host/CopyFramework.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// The upload operation's kind.
inline constexpr GUID kUploadExpertKind = {0xEBD5D3A5, 0xBF7C, 0x4BAC, {0xBD, 0xAA, 0x77, 0x1E, 0x55, 0x62, 0x43, 0x2C}};

// The expert of the upload operation: registers the own item types and makes one uploader per
// run over the host's DeployedAssemblyContext. Keeps its provider without a reference.
class CAssemblyUploadFactory : public IpcExpert3, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(CAssemblyUploadFactory, IpcExpert3)
    QX_END_INTERFACE_MAP()

    void SetProvider(COVProvider* provider) noexcept { provider_ = provider; }

    HRESULT STDMETHODCALLTYPE RegisterTypes(IpcTypeSink* types, DWORD_PTR, IpcExpertSink* expert) noexcept override;
    // E_POINTER for a null argument (both outs null first); E_FAIL for a host object without
    // DeployedAssemblyContext; the uploader's creation failure; else the copier query's answer.
    HRESULT STDMETHODCALLTYPE CreateCopier(IUnknown* hostObject, DWORD_PTR, IpcCopier3** copier,
                                           void** second) noexcept override;

protected:
    CAssemblyUploadFactory() = default;
    virtual ~CAssemblyUploadFactory() = default;

private:
    COVProvider* provider_ = nullptr;
};

} // namespace qx::ecat::configurator::ov
