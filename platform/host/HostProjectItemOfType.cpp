/*
 * Answers a type query on an item by walking its whole subtree, parents before their children, and
 * handing the collected references to an enumerator.
 */
#include "HostEnumProjectItem.h"
#include "HostGuard.h"
#include "HostProjectItem.h"

#include <vector>

namespace {

using ItemList = std::vector<HostComPtr<HostProjectItem>>;

void CollectOfType(const HostProjectItem& item, const GUID& type, ItemList& found) {
    for (const HostComPtr<HostProjectItem>& child : item.Children()) {
        if (IsEqualGUID(child->Type(), type)) {
            found.push_back(child);
        }
        // A match does not end the descent, so items of the type nested inside one another are all
        // found.
        CollectOfType(*child.Get(), type, found);
    }
}

} // namespace

HRESULT STDMETHODCALLTYPE HostProjectItem::EnumItemsOfType(GUID type, IovEnumProjectItem** items) noexcept
    try {
    if (items == nullptr) {
        return E_POINTER;
    }
    *items = nullptr;
    ItemList found;
    CollectOfType(*this, type, found);
    // Read before the move below empties the list.
    const bool any = !found.empty();
    *items = HostEnumProjectItem::Create(std::move(found)).Detach();
    return any ? S_OK : S_FALSE;
}
HOST_CATCH_RETURN()
