/*
 * Turns lists of texts, interface pointers and tree nodes into counted arrays that a COM caller
 * takes over. Each maker clears its outputs, fills an array held by a local owner and detaches it
 * as the last step, so a return halfway leaves the caller with zero and null while the owner frees
 * the entries. Clearing works the other way round and puts the caller's array under such an owner.
 */
#include "source/c/ovhw/ResTreeArrays.h"

#include "framework/CqxBSTR.h"
#include "framework/InterfaceArrayHolder.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"

namespace ovhw {

HRESULT StringListToBstrArray(ULONG* count, BSTR** array, const TextList& texts) noexcept {
    if (count == nullptr || array == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *array = nullptr;
    UniqueBstrArray strings;
    if (!strings.TryAllocate(texts.size())) {
        return E_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        strings[i] = ::SysAllocString(texts[i].c_str());
        if (strings[i] == nullptr) {
            return E_OUTOFMEMORY;
        }
    }
    strings.Detach(array, count);
    return S_OK;
}

HRESULT InterfaceListToArray(ULONG* count, IUnknown*** array, const std::vector<IUnknown*>& pointers) noexcept {
    if (count == nullptr || array == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *array = nullptr;
    InterfaceArrayHolder<IUnknown> interfaces;
    if (!interfaces.TryAllocate(pointers.size())) {
        return E_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        interfaces[i] = pointers[i];
        // A null pointer stays in the array as null, so positions match the list.
        if (interfaces[i] != nullptr) {
            interfaces[i]->AddRef();
        }
    }
    interfaces.Detach(array, count);
    return S_OK;
}

HRESULT NodeListToAdapterArray(ULONG* count, IovhwResourceTreeNode*** array, const std::vector<ResTreeNode*>& nodes,
                               ResTreeObserverSet* observers) noexcept {
    if (count == nullptr || array == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *array = nullptr;
    InterfaceArrayHolder<IovhwResourceTreeNode> adapters;
    if (!adapters.TryAllocate(nodes.size())) {
        return E_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const HRESULT result = CreateNodeOutput(nodes[i], observers, &adapters[i]);
        // The code of the failed creation goes to the caller as it is, and the adapters made so
        // far go with the holder.
        if (FAILED(result)) {
            return result;
        }
    }
    adapters.Detach(array, count);
    return S_OK;
}

void FreeBstrArray(ULONG* count, BSTR** array) noexcept {
    // Reads through both pointers without a test, so the caller must pass two valid addresses.
    ClearBstrArray(*count, *array);
    *count = 0;
    *array = nullptr;
}

void ClearBstrArray(ULONG count, BSTR* array) noexcept {
    UniqueBstrArray strings;
    // A null block gets count 0 whatever the caller says, so no entry is read through it.
    strings.Reset(array, array != nullptr ? count : 0);
}

} // namespace ovhw
