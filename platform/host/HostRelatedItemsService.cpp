/*
 * Turns recorded pairs of ids into live item objects when asked. The service and its list are one
 * object, so Method3 only hands out another reference to it, and Method5 does the work: it scans
 * the pairs, looks up each related id in the project and returns the objects in a task-allocated
 * array.
 */
#include "HostRelatedItemsService.h"

#include "HostProject.h"
#include "HostProjectItem.h"
#include "host/HostQXIM.h"

#include <objbase.h>

#include <new>

HostComPtr<HostRelatedItemsService> HostRelatedItemsService::Create(HostProject* project) {
    return HostObject<HostRelatedItemsService>::Create(project);
}

IUnknown* HostRelatedItemsService::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(RelatedItemsService))) {
        return static_cast<RelatedItemsService*>(this);
    }
    if (IsEqualIID(iid, __uuidof(RelatedItemsList))) {
        return static_cast<RelatedItemsList*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostRelatedItemsService::Method3(RelatedItemsList** list) noexcept {
    if (list == nullptr) {
        return E_POINTER;
    }
    // The caller receives a counted reference and has to release it.
    AddRef();
    *list = static_cast<RelatedItemsList*>(this);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostRelatedItemsService::Method5(const QXIM* record, ULONG* count,
                                                           IzrBindable*** items) noexcept try {
    if (record == nullptr || count == nullptr || items == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *items = nullptr;
    std::vector<HostComPtr<IzrBindable>> related;
    // With A-B, A-C and D-B recorded, a query for A visits all three pairs and looks up B and C.
    // If C is gone, the count is 1. A pair recorded twice gives its item twice.
    for (const auto& [item, other] : relations_) {
        HostProjectItem* const found = project_ != nullptr && IsEqualGUID(item, HostRecordOf(record)->id)
                                           ? project_->FindItemById(other)
                                           : nullptr;
        HostComPtr<IzrBindable> bindable;
        if (found != nullptr &&
            SUCCEEDED(found->QueryInterface(__uuidof(IzrBindable), reinterpret_cast<void**>(bindable.Receive())))) {
            related.push_back(bindable);
        }
    }
    if (related.empty()) {
        return S_OK;
    }
    auto* const block = static_cast<IzrBindable**>(::CoTaskMemAlloc(related.size() * sizeof(IzrBindable*)));
    // The references gathered so far are released by the vector.
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    for (size_t i = 0; i < related.size(); ++i) {
        // Each reference moves from the vector into the block; the caller then releases the items
        // and frees the block with CoTaskMemFree.
        block[i] = related[i].Detach();
    }
    *items = block;
    *count = static_cast<ULONG>(related.size());
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}
