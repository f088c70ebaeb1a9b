// The module's identity for the host's I/O-variable tools.

#include "provider/CModuleItem.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxBSTR.h"
#include "model/CModuleLogicItem.h"
#include "model/LogicResult.h"
#include "qx/kfe/UniqueTaskArray.h"
#include "qx/kfe/Utf8.h"

#include <cstring>

namespace qx::ecat::configurator::ov {
namespace {

constexpr HRESULT kNoLogicItem = static_cast<HRESULT>(logic::LogicInvalidArgument);

} // namespace

HRESULT STDMETHODCALLTYPE CModuleItem::GetIOVariableCollection(BSTR* providerName, ULONG* byteCount,
                                                               BYTE** bytes) noexcept try {
    if (providerName == nullptr || byteCount == nullptr || bytes == nullptr) {
        return E_POINTER;
    }
    *providerName = nullptr;
    *byteCount = 0;
    *bytes = nullptr;
    const auto* const module = GetLogicItemAs<logic::CModuleLogicItem>();
    if (module == nullptr) {
        return kNoLogicItem;
    }
    CqxBSTR name{qx::kfe::StringBase<wchar_t>(kProviderName)};
    const qx::kfe::StringBase<wchar_t> identity = module->GetIdentityBlob();
    const std::unique_ptr<char[]> utf8 = qx::kfe::WideToUtf8(identity.c_str());
    const std::size_t length = std::strlen(utf8.get());
    qx::kfe::UniqueTaskArray<BYTE> block;
    if (!block.TryAllocate(length)) {
        return E_OUTOFMEMORY;
    }
    if (length != 0) {
        std::memcpy(block.Get(), utf8.get(), length);
    }
    // Both outs are handed over together or not at all.
    *providerName = name.Detach();
    block.Detach(bytes, byteCount);
    return S_OK;
}
QX_CATCH_RETURN()

} // namespace qx::ecat::configurator::ov
