/*
 * Creates host process data items for the PDO records that a chassis slave holds from its upload.
 * CreateChassisPDOItems drives the work: it finds the chassis' project item through the provider's
 * site, gets that item's container from GetChassisItemService and calls CreateChassisPDOItem once
 * for each record. The slave must already have a host item id and its uploaded records, because
 * both are read here and not made.
 */
#include "discovery/ChassisPDOItems.h"

#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "model/CSlaveLogicItem.h"
#include "provider/COVProvider.h"
#include "provider/CProviderHelper.h"
#include "provider/HostService.h"

#include <host/CopyFramework.h>
#include <host/CreateNew.h>
#include <host/Project.h>

#include <vector>

namespace qx::ecat::configurator::ov {

HRESULT CreateChassisPDOItems(COVProvider* provider, logic::CSlaveLogicItem* slave) noexcept try {
    if (provider == nullptr || slave == nullptr) {
        return E_POINTER;
    }
    // The records are read before the host is touched, so a chassis without any succeeds even
    // where the project or a service could not be reached.
    const std::vector<ChassisPDORecord> records = slave->GetChassisPDOs();
    if (records.empty()) {
        return S_OK;
    }
    CqxComPtr<IUnknown> site;
    HRESULT result = provider->QuerySiteInterface(site.Receive());
    if (FAILED(result)) {
        return result;
    }
    CqxComPtr<IovProject> project;
    if (FAILED(result = project.QueryFrom(site.Get()))) {
        return result;
    }
    CqxComPtr<IovProjectItem> chassis;
    if (FAILED(result = project->FindItem(slave->GetHostItemId(), chassis.Receive()))) {
        return result;
    }
    CqxComPtr<IUnknown> container;
    if (FAILED(result = GetChassisItemService(provider, chassis.Get(), container.Receive()))) {
        return result;
    }
    std::uint32_t outputIndex = 0;
    std::uint32_t inputIndex = 0;
    for (const ChassisPDORecord& record : records) {
        std::uint32_t kind = 0;
        std::uint32_t flag = 0;
        std::uint32_t value16 = 0;
        std::uint32_t value32 = 0;
        // The helper translates the record into the kind, flag and values that the host service
        // expects. A record it cannot translate ends the whole run, and items made for earlier
        // records stay.
        if (FAILED(result = CProviderHelper::Instance().ModuleKindOf(record, &kind, &flag, &value16, &value32))) {
            return result;
        }
        // A reference picks the counter, so running++ below advances only the one for this
        // direction. Records going output, input, output get the indexes 0, 0 and 1.
        std::uint32_t& running = record.direction != 0 ? outputIndex : inputIndex;
        CqxComPtr<IUnknown> item;
        result = CreateChassisPDOItem(provider, container.Get(), record.name, kind, value16, value32, flag, running++,
                                      item.Receive());
        if (FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}
QX_CATCH_RETURN()

HRESULT GetChassisItemService(COVProvider* provider, IUnknown* chassisItem, IUnknown** container) noexcept {
    // The out pointer is cleared before the checks, so the caller finds null after an early
    // failure and not a stale pointer.
    if (container != nullptr) {
        *container = nullptr;
    }
    if (provider == nullptr || chassisItem == nullptr || container == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovModrixModuleService> service;
    // GetHostService writes through an untyped pointer, so the interface id must name the same
    // type as the smart pointer that receives it.
    const HRESULT found =
        GetHostService(provider, reinterpret_cast<void**>(service.Receive()), __uuidof(IovModrixModuleService));
    if (FAILED(found)) {
        return found;
    }
    return service->GetChassisContainer(chassisItem, container);
}

HRESULT CreateChassisPDOItem(COVProvider* provider, IUnknown* container, const wchar_t* name, std::uint32_t kind,
                             std::uint32_t value16, std::uint32_t value32, std::uint32_t flag, std::uint32_t index,
                             IUnknown** item) noexcept {
    if (item != nullptr) {
        *item = nullptr;
    }
    // The container is required because the new item is placed in it; CreateChassisPDOItems gets
    // it once and passes it for each record.
    if (provider == nullptr || container == nullptr || item == nullptr) {
        return E_POINTER;
    }
    CqxComPtr<IovProcessDataItemService> service;
    const HRESULT found = GetHostService(provider, reinterpret_cast<void**>(service.Receive()),
                                         __uuidof(IovProcessDataItemService));
    if (FAILED(found)) {
        return found;
    }
    return service->CreateProcessDataItem(name, container, kind, value16, value32, flag, index, item);
}

} // namespace qx::ecat::configurator::ov
