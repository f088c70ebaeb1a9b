#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/QXComInterfaceMap.h"

#include <host/CopyFramework.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// The compare operation's kind.
inline constexpr GUID kDiffExpertKind = {0x32778D5D, 0x3F31, 0x4C81, {0xB7, 0x77, 0x21, 0x87, 0xCE, 0x4B, 0x3D, 0x7F}};

// The expert of the compare operation: registers the own item types and makes one differ per
// run over the host's DeployedAssemblyContext. Keeps its provider without a reference.
class CAssemblyDiffFactory : public IpcExpert3, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(CAssemblyDiffFactory, IpcExpert3)
    QX_END_INTERFACE_MAP()

    void SetProvider(COVProvider* provider) noexcept { provider_ = provider; }

    HRESULT STDMETHODCALLTYPE RegisterTypes(IpcTypeSink* types, DWORD_PTR, IpcExpertSink* expert) noexcept override;
    // E_POINTER for a null argument (both outs null first); E_FAIL for a host object without
    // DeployedAssemblyContext; the differ's creation failure; else the copier query's answer.
    HRESULT STDMETHODCALLTYPE CreateCopier(IUnknown* hostObject, DWORD_PTR, IpcCopier3** copier,
                                           void** second) noexcept override;

protected:
    CAssemblyDiffFactory() = default;
    virtual ~CAssemblyDiffFactory() = default;

private:
    COVProvider* provider_ = nullptr;
};

} // namespace qx::ecat::configurator::ov
