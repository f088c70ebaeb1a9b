// Which dragged items the chassis takes.

#include "provider/CBREVSlaveItem.h"

#include "framework/QXIM.h"

#include <host/ItemUI.h>

namespace qx::ecat::configurator::ov {
namespace {

// Both answers are success codes, so a caller has to compare with S_OK; SUCCEEDED alone cannot
// tell a refusal from an acceptance.
constexpr HRESULT kAccepted = S_OK;
constexpr HRESULT kRefused = S_FALSE;

} // namespace

HRESULT STDMETHODCALLTYPE CBREVSlaveItem::DragDropMethod5(DWORD_PTR dropped, DWORD_PTR, DWORD_PTR,
                                                          DWORD_PTR) noexcept {
    CqxComPtr<IzrProjectItemUI> itemUI;
    // An object that is no project item UI is simply refused. Later failures concern an item that
    // did qualify, and their codes go back to the caller unchanged.
    if (FAILED(itemUI.QueryFrom(reinterpret_cast<IUnknown*>(dropped)))) {
        return kRefused;
    }
    CqxComPtr<IovProjectItem> item;
    if (const HRESULT found = itemUI->QueryHostItem(item.Receive()); FAILED(found)) {
        return found;
    }
    QXIM record;
    if (const HRESULT read = item->GetQXIM(&record); FAILED(read)) {
        return read;
    }
    CqxComPtr<IovProjectItem> parent;
    if (const HRESULT found = item->GetParent(parent.Receive()); FAILED(found)) {
        return found;
    }
    QXIM parentRecord;
    // An item without a parent is no error: it can still be accepted through its own type below.
    if (parent) {
        if (const HRESULT read = parent->GetQXIM(&parentRecord); FAILED(read)) {
            return read;
        }
    }
    const bool moduleUnderFpga =
        IsEqualGUID(record.type, kModrixModuleType) && IsEqualGUID(parentRecord.type, kFpgaTargetType);
    // The conditional binds weaker than ||, so either test alone accepts the item. The name-source
    // type is taken under whatever parent it has.
    return moduleUnderFpga || IsEqualGUID(record.type, kModuleNameSourceType) ? kAccepted : kRefused;
}

} // namespace qx::ecat::configurator::ov
