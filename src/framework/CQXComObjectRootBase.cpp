/*
 * Answers interface queries by walking offset tables: a row's data is added to the object's
 * address to reach a sub-object. A chain row enters the same walk again with the base's address
 * and map, so bases are searched depth first, in row order.
 */
#include "framework/CQXComObjectRootBase.h"

namespace {

void* SubObject(void* object, DWORD_PTR offset) noexcept {
    return static_cast<BYTE*>(object) + offset;
}

} // namespace

HRESULT QXComChainEntry(void* object, REFIID iid, void** out, DWORD_PTR chainRecord) noexcept {
    const auto* record = reinterpret_cast<const QXComChainRecord*>(chainRecord);
    return CQXComObjectRootBase::InternalQueryInterface(SubObject(object, record->baseOffset),
                                                        record->baseMap(), iid, out);
}

HRESULT CQXComObjectRootBase::InternalQueryInterface(void* object, const QXComInterfaceMapEntry* map,
                                                     REFIID iid, void** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) {
        // Settled before the walk, so one object and map give the same pointer for each IUnknown
        // query, as COM identity demands.
        auto* identity = static_cast<IUnknown*>(SubObject(object, map[0].data));
        identity->AddRef();
        *out = identity;
        return S_OK;
    }
    for (const QXComInterfaceMapEntry* row = map; row->function != nullptr; ++row) {
        if (row->iid != nullptr && !IsEqualIID(*row->iid, iid)) {
            continue;
        }
        if (row->function == QXComPlainEntry()) {
            // The cast from void* adjusts nothing, so data must land exactly on a sub-object whose
            // vtable starts with IUnknown's methods.
            auto* found = static_cast<IUnknown*>(SubObject(object, row->data));
            found->AddRef();
            *out = found;
            return S_OK;
        }
        const HRESULT result = row->function(object, iid, out, row->data);
        if (result == S_OK) {
            return S_OK;
        }
        if (row->iid != nullptr && FAILED(result)) {
            return result;
        }
    }
    return E_NOINTERFACE;
}
