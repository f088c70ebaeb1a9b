/*
 * Gathers the items below a deployment target when the context is built, then answers a build
 * expert from them. GetItems turns the gathered list into one block of records, and GetAssembly
 * climbs from a given item towards the target to decide whether the assembly applies. Items added
 * to the tree after construction do not appear in GetItems.
 */
#include "HostBuildContext.h"

#include "HostProject.h"
#include "host/HostQXIM.h"

#include <objbase.h>

void CollectItemsBelow(HostProjectItem& item, std::vector<HostProjectItem*>& items) {
    // Each child goes in ahead of its own descendants, and the item itself is left out: for a
    // target with children B and D, and C below B, the list is B, C, D.
    for (const HostComPtr<HostProjectItem>& child : item.Children()) {
        items.push_back(child.Get());
        CollectItemsBelow(*child.Get(), items);
    }
}

HostComPtr<HostBuildContext> HostBuildContext::Create(HostProjectItem& target, DeploymentAssembly* assembly) {
    return HostObject<HostBuildContext>::Create(target, assembly);
}

HostBuildContext::HostBuildContext(HostProjectItem& target, DeploymentAssembly* assembly)
    : target_(&target), assembly_(assembly) {
    // The list holds plain pointers without references, so the items must stay in the tree as long
    // as GetItems may be called.
    CollectItemsBelow(target, items_);
}

IUnknown* HostBuildContext::HostQueryInterface(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(AssemblyBuildContext))) {
        return static_cast<AssemblyBuildContext*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE HostBuildContext::GetItems(ULONG* count, QXIM** items) noexcept {
    if (count == nullptr || items == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *items = nullptr;
    if (items_.empty()) {
        return S_OK;
    }
    // One task-allocator block holds all the records; it passes to the caller, who frees it with
    // CoTaskMemFree.
    auto* const block = static_cast<HostQXIM*>(::CoTaskMemAlloc(items_.size() * sizeof(HostQXIM)));
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        block[i] = HostQXIM{HostQXIM::kSize, nullptr, items_[i]->Id(), items_[i]->Number(), items_[i]->Type(),
                            nullptr, 0};
    }
    *items = reinterpret_cast<QXIM*>(block);
    *count = static_cast<ULONG>(items_.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostBuildContext::GetAssembly(IUnknown* projectItem, DeploymentAssembly** assembly) noexcept {
    if (assembly == nullptr) {
        return E_POINTER;
    }
    *assembly = nullptr;
    HostProjectItem* const item = target_->Project() != nullptr ? target_->Project()->ItemOfObject(projectItem) : nullptr;
    // The climb starts at the item itself, so the target counts as its own item. An object that
    // maps to no item skips the loop and ends in E_INVALIDARG.
    for (HostProjectItem* below = item; below != nullptr; below = below->Parent()) {
        if (below == target_.Get()) {
            assembly_->AddRef();
            *assembly = assembly_.Get();
            return S_OK;
        }
    }
    return E_INVALIDARG;
}
