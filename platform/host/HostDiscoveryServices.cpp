/*
 * Two services that a host offers through COM interfaces: one adds process data items to a
 * project, the other hands out a list of module ids. The first resolves the caller's container to
 * a project item and stores the given numbers as persisted properties of a new child; it works
 * only until DetachProject clears its project pointer. The second copies the pairs last given to
 * SetModules into two arrays that the caller owns.
 */
#include "HostDiscoveryServices.h"

#include "HostGuard.h"
#include "HostProject.h"
#include "HostProjectItem.h"
#include "HostResults.h"

// {6A2F4D8E-3B71-4C95-A0E6-58D1C7B2F094}
const GUID kHostProcessDataItemType = {0x6A2F4D8E, 0x3B71, 0x4C95, {0xA0, 0xE6, 0x58, 0xD1, 0xC7, 0xB2, 0xF0, 0x94}};

namespace {

HostProperty PersistedNumber(ULONG value) {
    HostProperty property;
    property.type = HostProperty::Type::UInt32;
    property.number = value;
    property.persist = true;
    return property;
}

} // namespace

HostComPtr<HostProcessDataItemService> HostProcessDataItemService::Create(HostProject* project) {
    return HostObject<HostProcessDataItemService>::Create(project);
}

// Both ids lead to the same base pointer, as COM identity asks of IUnknown. No reference is added
// here, and null means that the interface is not supported.
IUnknown* HostProcessDataItemService::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovProcessDataItemService))) {
        return static_cast<IovProcessDataItemService*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostProcessDataItemService::CreateProcessDataItem(LPCWSTR name, IUnknown* container,
                                                                            ULONG kind, ULONG value16,
                                                                            ULONG value32, ULONG flag, ULONG index,
                                                                            IUnknown** item) noexcept try {
    // The out pointer is checked and cleared before anything else, so each later failure leaves
    // the caller with null instead of a stale pointer.
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    if (name == nullptr || container == nullptr) {
        return E_POINTER;
    }
    // This is the state after DetachProject: a client may still hold the service, but there is no
    // project left to search.
    if (project_ == nullptr) {
        return kHostItemDetached;
    }
    HostProjectItem* const parent = project_->ItemOfObject(container);
    if (parent == nullptr) {
        return E_INVALIDARG;
    }
    const HostPropertyBag::Map properties{
        {kProcessDataKindKey, PersistedNumber(kind)},       {kProcessDataValue16Key, PersistedNumber(value16)},
        {kProcessDataValue32Key, PersistedNumber(value32)}, {kProcessDataFlagKey, PersistedNumber(flag)},
        {kProcessDataIndexKey, PersistedNumber(index)},
    };
    // If AddChild throws, *item is still null and the guard below turns the exception into a
    // result code. On success Detach gives up the local reference without releasing it, so it
    // passes to the caller.
    HostComPtr<HostProjectItem> made = parent->AddChild(kHostProcessDataItemType, name, properties);
    *item = static_cast<IovProjectItem*>(made.Detach());
    return S_OK;
}
HOST_CATCH_RETURN()

// Slots whose meaning the host keeps to itself.
HRESULT STDMETHODCALLTYPE HostProcessDataItemService::ProcessDataMethod3() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProcessDataItemService::ProcessDataMethod4() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProcessDataItemService::ProcessDataMethod5() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProcessDataItemService::ProcessDataMethod6() noexcept { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE HostProcessDataItemService::ProcessDataMethod7() noexcept { return E_NOTIMPL; }

HostComPtr<HostModuleListService> HostModuleListService::Create() {
    return HostObject<HostModuleListService>::Create();
}

IUnknown* HostModuleListService::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IovModuleListService))) {
        return static_cast<IovModuleListService*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostModuleListService::GetModuleList(ULONG* count, USHORT** vendorIds,
                                                               USHORT** productCodes) noexcept {
    if (count == nullptr || vendorIds == nullptr || productCodes == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *vendorIds = nullptr;
    *productCodes = nullptr;
    // An empty list is a success with count 0 and null arrays, so callers must go by the count and
    // not expect memory.
    if (modules_.empty()) {
        return S_OK;
    }
    // The arrays run in parallel: the pairs (2, 100) and (2, 101) need 4 bytes each and become
    // vendors {2, 2} and products {100, 101}. They come from the COM task allocator because the
    // caller has to free them with CoTaskMemFree.
    const size_t bytes = modules_.size() * sizeof(USHORT);
    auto* const vendors = static_cast<USHORT*>(CoTaskMemAlloc(bytes));
    auto* const products = static_cast<USHORT*>(CoTaskMemAlloc(bytes));
    if (vendors == nullptr || products == nullptr) {
        // One of the two may have succeeded. CoTaskMemFree ignores null, so both can be passed
        // without a test, and the outs keep their cleared values.
        CoTaskMemFree(vendors);
        CoTaskMemFree(products);
        return E_OUTOFMEMORY;
    }
    for (size_t i = 0; i < modules_.size(); ++i) {
        vendors[i] = modules_[i].first;
        products[i] = modules_[i].second;
    }
    *count = static_cast<ULONG>(modules_.size());
    *vendorIds = vendors;
    *productCodes = products;
    return S_OK;
}
