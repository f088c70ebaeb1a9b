#pragma once

#include "framework/CQXComObjectRootEx.h"
#include "framework/QXComInterfaceMap.h"

#include <host/CopyFramework.h>

namespace qx::ecat::configurator::ov {

class COVProvider;

// The build operation's kind.
inline constexpr GUID kBuilderExpertKind = {0x9C37D281, 0xB4C7, 0x4061, {0x91, 0x40, 0x81, 0x5F, 0xBC, 0xE5, 0x19, 0x76}};

// The expert of the build operation: registers the own item types and makes one builder per
// run over the host's AssemblyBuildContext. Keeps its provider without a reference.
class CAssemblyBuilderFactory : public IpcExpert3, public virtual CQXComObjectRootEx<CQXComSingleThreadModel> {
public:
    QX_BEGIN_INTERFACE_MAP(CAssemblyBuilderFactory, IpcExpert3)
    QX_END_INTERFACE_MAP()

    void SetProvider(COVProvider* provider) noexcept { provider_ = provider; }

    HRESULT STDMETHODCALLTYPE RegisterTypes(IpcTypeSink* types, DWORD_PTR, IpcExpertSink* expert) noexcept override;
    // E_POINTER for a null argument (both outs null first); E_FAIL for a host object without
    // AssemblyBuildContext; the builder's creation failure; else the copier query's answer.
    HRESULT STDMETHODCALLTYPE CreateCopier(IUnknown* hostObject, DWORD_PTR, IpcCopier3** copier,
                                           void** second) noexcept override;

protected:
    CAssemblyBuilderFactory() = default;
    virtual ~CAssemblyBuilderFactory() = default;

private:
    COVProvider* provider_ = nullptr;
};

} // namespace qx::ecat::configurator::ov
