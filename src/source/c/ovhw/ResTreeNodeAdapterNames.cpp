/*
 * Answers the names of a node's children or descendants as BSTR arrays, with an optional second
 * array of display names. The shorter entry points forward to the fuller ones with an empty type
 * or exclusion. Those clear the outputs, fetch the live node, fill two lists and turn both into
 * arrays in one last step. The two lists have to grow in step, because the caller gets a single
 * count for both arrays.
 */
#include "framework/BoundaryGuard.h"
#include "framework/CqxComPtr.h"
#include "source/c/ovhw/ResTreeArrays.h"
#include "source/c/ovhw/ResTreeDescendants.h"
#include "source/c/ovhw/ResTreeNode.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"

namespace ovhw {

namespace {

// Names first, then display names; a display array that cannot be made takes the names with it.
HRESULT HandOutNames(const TextList& names, const TextList& displayNames, ULONG* count, BSTR** out,
                     BSTR** displayOut) noexcept {
    const HRESULT made = StringListToBstrArray(count, out, names);
    // A null displayOut is no error: the names are then the whole answer, and their success code
    // is returned.
    if (FAILED(made) || displayOut == nullptr) {
        return made;
    }
    ULONG displayCount = 0;
    // displayCount is dropped. The caller reads both arrays by the count of the names, so the two
    // lists must have the same length.
    const HRESULT madeDisplay = StringListToBstrArray(&displayCount, displayOut, displayNames);
    if (FAILED(madeDisplay)) {
        FreeBstrArray(count, out);
    }
    return madeDisplay;
}

// Requires count and names and lets displayNames be null. With E_POINTER nothing has been written;
// otherwise the outputs are zero and null before any later step can fail.
HRESULT CheckNameOutputs(ULONG* count, BSTR** names, BSTR** displayNames) noexcept {
    if (count == nullptr || names == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *names = nullptr;
    if (displayNames != nullptr) {
        *displayNames = nullptr;
    }
    return S_OK;
}

} // namespace

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetChildNames(LPCWSTR base, BOOL withPaths, ULONG* count, BSTR** names,
                                                            BSTR** displayNames) noexcept {
    return GetChildNamesOfType(base, L"", withPaths, count, names, displayNames);
}

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetChildNamesOfType(LPCWSTR base, LPCWSTR type, BOOL withPaths,
                                                                  ULONG* count, BSTR** names,
                                                                  BSTR** displayNames) noexcept try {
    const HRESULT checked = CheckNameOutputs(count, names, displayNames);
    if (FAILED(checked)) {
        return checked;
    }
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // A null base falls back to the node's own path, while an empty string is kept as the base.
    // Without withPaths the base stays empty and is not read.
    const Text baseText = withPaths == FALSE ? Text() : base != nullptr ? Text(base) : node->path();
    const Text displayBase = displayNames != nullptr ? node->displayPath() : Text();
    const Text wanted = TextArgument(type);
    // Must come before membersBegin, so that the loop also sees members whose loading was put off.
    node->loadDeferredMembers();
    TextList list;
    TextList displayList;
    for (auto position = node->membersBegin(); position != node->membersEnd(); ++position) {
        ResTreeNode* child = node->nodeAt(position);
        if (child == nullptr || !child->isA(wanted)) {
            continue;
        }
        // withPaths shapes this list only. The display entry is a path even when plain names are
        // asked for, and it is added in the same pass, so index i means the same child in both
        // arrays.
        list.push_back(withPaths != FALSE ? node->memberPath(baseText, position) : child->name());
        if (displayNames != nullptr) {
            displayList.push_back(node->memberDisplayPath(displayBase, position));
        }
    }
    return HandOutNames(list, displayList, count, names, displayNames);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetDescendantNames(LPCWSTR base, LPCWSTR type, BOOL withPaths,
                                                                 ULONG* count, BSTR** names,
                                                                 BSTR** displayNames) noexcept {
    return GetDescendantNamesEx(base, type, withPaths, L"", count, names, displayNames);
}

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetDescendantNamesEx(LPCWSTR base, LPCWSTR type, BOOL withPaths,
                                                                   LPCWSTR exclusion, ULONG* count, BSTR** names,
                                                                   BSTR** displayNames) noexcept try {
    const HRESULT checked = CheckNameOutputs(count, names, displayNames);
    if (FAILED(checked)) {
        return checked;
    }
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    Text baseText;
    bool crossed = false;
    if (withPaths != FALSE && base != nullptr) {
        baseText = Text(base);
        // The base names this node's place from the root, as the tree lists give it: whether it
        // passes a link is seen on the way from there.
        CqxComPtr<IovhwResourceTreeNode> root;
        const HRESULT madeRoot = CreateNodeOutput(node->root(), observers_, root.Receive());
        if (FAILED(madeRoot)) {
            return madeRoot;
        }
        BOOL passedLink = FALSE;
        CqxComPtr<IovhwResourceTreeNode> found;
        // FindNode refuses a null found, so one is supplied although only passedLink is read. If
        // the walk stops at a missing piece, passedLink still tells of the links passed up to
        // there.
        root->FindNode(base, nullptr, &passedLink, found.Receive());
        crossed = passedLink != FALSE;
    } else if (withPaths != FALSE) {
        baseText = node->path();
    }
    const Text displayBase = displayNames != nullptr ? node->displayPath() : Text();
    const DescendantNameQuery query{TextArgument(type), TextArgument(exclusion), withPaths != FALSE,
                                    displayNames != nullptr};
    TextList list;
    TextList displayList;
    CollectDescendantNames(*node, crossed, baseText, displayBase, query, list, displayList);
    return HandOutNames(list, displayList, count, names, displayNames);
} QX_CATCH_RETURN()

} // namespace ovhw
