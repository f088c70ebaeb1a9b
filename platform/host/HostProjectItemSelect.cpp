/*
 * Lets a caller's selector pick items from the subtree below an item. The selector is asked about
 * each child the walk reaches; its result decides whether the child is collected, and its second
 * answer whether the walk goes below it.
 */
#include "HostEnumProjectItem.h"
#include "HostGuard.h"
#include "HostProjectItem.h"

#include <utility>
#include <vector>

namespace {

using ItemList = std::vector<HostComPtr<HostProjectItem>>;

// Depth first over a snapshot of each level, so that a selector that changes the tree does not
// pull the walk's footing away.
HRESULT SelectBelow(const HostProjectItem& item, IovProjectItemSelector* selector, ItemList& selected) {
    const ItemList children = item.Children();
    for (const HostComPtr<HostProjectItem>& child : children) {
        // Preset to 1, so a selector that leaves it alone has the child's subtree walked too.
        ULONG descend = 1;
        const HRESULT result = selector->Select(child.Get(), &descend);
        if (FAILED(result)) {
            return result;
        }
        // Another success code, such as S_FALSE, leaves the child out yet can still let the walk
        // enter it.
        if (result == S_OK) {
            selected.push_back(child);
        }
        if (descend != 0) {
            const HRESULT below = SelectBelow(*child.Get(), selector, selected);
            if (FAILED(below)) {
                return below;
            }
        }
    }
    return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE HostProjectItem::SelectItems(IUnknown* selector, IUnknown** output) noexcept try {
    if (output != nullptr) {
        *output = nullptr;
    }
    HostComPtr<IovProjectItemSelector> select;
    const HRESULT query = select.QueryFrom(selector);
    if (FAILED(query)) {
        return query;
    }
    ItemList selected;
    const HRESULT result = SelectBelow(*this, select.Get(), selected);
    if (FAILED(result)) {
        return result;
    }
    // Without an output the walk has still run, for the selector's calls alone.
    if (output != nullptr) {
        *output = static_cast<IovEnumProjectItem*>(HostEnumProjectItem::Create(std::move(selected)).Detach());
    }
    return S_OK;
} HOST_CATCH_RETURN()
