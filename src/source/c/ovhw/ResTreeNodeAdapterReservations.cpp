/*
 * Passes reservation requests to the adapter's node and turns its answers into result codes, with
 * S_FALSE for a zero mode or a refused request. The ForItem methods first read an owner text from
 * a project item and then call their text-based counterparts, which do the node lookup.
 * GetReservationOwners goes the other way: it looks up the node's owner texts through the caller's
 * finder and sorts them into items and texts.
 */
#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "qx/kfe/Guid.h"
#include "source/c/ovhw/OwnerTextForItem.h"
#include "source/c/ovhw/ResTreeArrays.h"
#include "source/c/ovhw/ResTreeNode.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"

#include <vector>

namespace ovhw {

namespace {

// Gives the mode twice, as a value and as a code: 3 is stored with S_OK, 0 is stored with S_FALSE.
// A caller who needs only the yes or no may pass a null out.
HRESULT AnswerMode(std::uint32_t mode, ULONG* out) noexcept {
    if (out != nullptr) {
        *out = mode;
    }
    return mode != 0 ? S_OK : S_FALSE;
}

} // namespace

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetReservationMode(LPCWSTR owners, ULONG* mode) noexcept {
    return GetReservationModeEx(owners, FALSE, mode);
}

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetReservationModeEx(LPCWSTR owners, BOOL others,
                                                                   ULONG* mode) noexcept try {
    // Cleared before the node is looked up, so a failure leaves 0 and not the caller's old value.
    if (mode != nullptr) {
        *mode = 0;
    }
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    const Text list = TextArgument(owners);
    // Null owners reach the node as a null pointer, an empty string as a pointer to an empty text,
    // so the node can tell the two apart.
    return AnswerMode(node->reservationMode(owners != nullptr ? &list : nullptr, others != FALSE), mode);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::Reserve(LPCWSTR owner, ULONG mode, ULONG* result) noexcept try {
    if (result != nullptr) {
        *result = 0;
    }
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    return AnswerMode(node->reserve(TextArgument(owner), mode), result);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::Unreserve(LPCWSTR owner) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    return node->unreserve(TextArgument(owner)) ? S_OK : S_FALSE;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::ReserveNodesOfType(LPCWSTR owner, ULONG mode, LPCWSTR type) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    const Text typeText = TextArgument(type);
    // As with owners above, a null type stays distinct from an empty one.
    return node->reserveNodesOfType(TextArgument(owner), mode, type != nullptr ? &typeText : nullptr) ? S_OK
                                                                                                    : S_FALSE;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::UnreserveNodesOfType(LPCWSTR owner, LPCWSTR type) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    const Text typeText = TextArgument(type);
    return node->unreserveNodesOfType(TextArgument(owner), type != nullptr ? &typeText : nullptr) ? S_OK : S_FALSE;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetReservationOwners(IovProject* finder, ULONG* itemCount,
                                                                   IovProjectItem*** items, ULONG* textCount,
                                                                   BSTR** texts, BOOL activeOnly) noexcept try {
    // All five pointers are checked before the first write, so E_POINTER leaves every output
    // untouched.
    if (finder == nullptr || itemCount == nullptr || items == nullptr || textCount == nullptr || texts == nullptr) {
        return E_POINTER;
    }
    *itemCount = 0;
    *items = nullptr;
    *textCount = 0;
    *texts = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    TextList owners;
    node->reservationOwners(owners, activeOnly != FALSE);
    // Holds the references for the bare pointers in itemList, and so must live until
    // InterfaceListToArray has run.
    std::vector<CqxComPtr<IovProjectItem>> held;
    std::vector<IUnknown*> itemList;
    TextList textList;
    for (const Text& owner : owners) {
        // A text that is no GUID asks for the all-zero id.
        GUID guid{};
        qx::kfe::GuidFromString(owner.c_str(), &guid);
        CqxComPtr<IovProjectItem> item;
        const HRESULT result = finder->FindItem(guid, item.Receive());
        // Without an item the owner goes into neither list, whatever the result code was. The two
        // counts can therefore add up to less than the number of owners.
        if (!item) {
            continue;
        }
        // Only an exact S_OK counts as an item. Another code that comes with an item, such as
        // S_FALSE, puts the owner into the texts.
        if (result == S_OK) {
            // The pointer is taken before the move, which leaves item empty.
            itemList.push_back(item.Get());
            held.push_back(std::move(item));
        } else {
            textList.push_back(owner);
        }
    }
    const HRESULT madeTexts = StringListToBstrArray(textCount, texts, textList);
    if (FAILED(madeTexts)) {
        return E_OUTOFMEMORY;
    }
    const HRESULT madeItems = InterfaceListToArray(itemCount, reinterpret_cast<IUnknown***>(items), itemList);
    if (FAILED(madeItems)) {
        // The texts were already made, so they are released here: the caller gets both arrays or
        // an error.
        FreeBstrArray(textCount, texts);
        return E_OUTOFMEMORY;
    }
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::ReserveForItem(IovProjectItem* item, ULONG mode, ULONG* result) noexcept try {
    if (result != nullptr) {
        *result = 0;
    }
    Text owner;
    // Read before the node is looked up, so a bad item is reported ahead of a dead node.
    const HRESULT read = OwnerTextForItem(item, owner);
    if (FAILED(read)) {
        return read;
    }
    return Reserve(owner.c_str(), mode, result);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetReservationModeForItem(IovProjectItem* item, ULONG* mode) noexcept try {
    if (mode != nullptr) {
        *mode = 0;
    }
    // No item means no owner list, which differs from an owner with an empty text.
    // OwnerTextForItem is not asked in this case.
    if (item == nullptr) {
        return GetReservationMode(nullptr, mode);
    }
    Text owner;
    const HRESULT read = OwnerTextForItem(item, owner);
    if (FAILED(read)) {
        return read;
    }
    return GetReservationMode(owner.c_str(), mode);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::UnreserveForItem(IovProjectItem* item) noexcept try {
    Text owner;
    // A failure here returns before anything is unreserved.
    const HRESULT read = OwnerTextForItem(item, owner);
    if (FAILED(read)) {
        return read;
    }
    return Unreserve(owner.c_str());
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::ReserveNodesOfTypeForItem(IovProjectItem* item, ULONG mode,
                                                                        LPCWSTR type) noexcept try {
    Text owner;
    const HRESULT read = OwnerTextForItem(item, owner);
    if (FAILED(read)) {
        return read;
    }
    // The type goes on unchanged, so a null type keeps its own meaning in ReserveNodesOfType.
    return ReserveNodesOfType(owner.c_str(), mode, type);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::UnreserveNodesOfTypeForItem(IovProjectItem* item,
                                                                          LPCWSTR type) noexcept try {
    Text owner;
    const HRESULT read = OwnerTextForItem(item, owner);
    if (FAILED(read)) {
        return read;
    }
    return UnreserveNodesOfType(owner.c_str(), type);
} QX_CATCH_RETURN()

} // namespace ovhw
