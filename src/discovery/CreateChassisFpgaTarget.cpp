/*
 * Asks the host's FPGA-target service to create a target under a chassis item, after resolving the
 * passed record to the real project item.
 */
#include "discovery/CreateChassisFpgaTarget.h"

#include "framework/CqxComPtr.h"
#include "provider/COVProvider.h"
#include "provider/HostService.h"
#include "provider/PropertyHelpers.h"

#include <host/CreateNew.h>
#include <host/Project.h>

#include <cstdint>

namespace qx::ecat::configurator::ov {

HRESULT CreateChassisFpgaTarget(COVProvider* provider, const QXIM* chassis, QXIM* out) noexcept {
    if (provider == nullptr || chassis == nullptr || out == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IUnknown> found;
    HRESULT result = provider->SiteFindItem(chassis, found.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProjectItem> item;
    result = item.QueryFrom(found.Get());
    if (FAILED(result)) {
        return result;
    }
    // The record is read back from the found item because the caller may have filled in only the
    // id; the service gets the host's own version.
    QXIM identity;
    result = item->GetQXIM(&identity);
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovFpgaTargetService> service;
    result =
        GetHostService(provider, reinterpret_cast<void**>(service.Receive()), __uuidof(IovFpgaTargetService));
    if (FAILED(result)) {
        return result;
    }
    // Starting at 0 gives a defined value if no code is written. Code 7322 yields "QX 7322", while
    // 0 or another code yields a null name.
    std::uint32_t productCode = 0;
    ReadSlaveProductCode(item.Get(), &productCode);
    const wchar_t* const name = productCode == 7321 ? L"QX 7321" : productCode == 7322 ? L"QX 7322" : nullptr;
    return service->CreateFpgaTarget(&identity, name, L"", out);
}

} // namespace qx::ecat::configurator::ov
