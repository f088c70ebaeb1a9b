/*
 * Writes the adapter's node as XML text, whole or filtered by member names. Filtering removes
 * members, so it runs on a clone that is dropped after writing, and the live tree stays as it was.
 * GetSelectedXml is the filtered form with keepListed set.
 */
#include "framework/BoundaryGuard.h"
#include "source/c/ovhw/FilterMembers.h"
#include "source/c/ovhw/ResTreeNode.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"

#include <memory>

namespace ovhw {

namespace {

// A null array gives an empty set whatever the count says, and repeated names collapse into one
// entry.
TextSet NameSet(ULONG count, const LPCWSTR* names) {
    TextSet set;
    for (ULONG i = 0; names != nullptr && i < count; ++i) {
        set.insert(TextArgument(names[i]));
    }
    return set;
}

} // namespace

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetXml(BSTR* xml) noexcept try {
    if (xml == nullptr) {
        return E_POINTER;
    }
    *xml = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    Text text;
    node->writeXml(text, Text());
    return AnswerText(text, xml);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetSelectedXml(ULONG nodeNameCount, const LPCWSTR* nodeNames,
                                                             ULONG valueNameCount, const LPCWSTR* valueNames,
                                                             BSTR* xml) noexcept {
    return GetFilteredXml(TRUE, nodeNameCount, nodeNames, valueNameCount, valueNames, xml);
}

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetFilteredXml(BOOL keepListed, ULONG nodeNameCount,
                                                             const LPCWSTR* nodeNames, ULONG valueNameCount,
                                                             const LPCWSTR* valueNames, BSTR* xml) noexcept try {
    if (xml == nullptr) {
        return E_POINTER;
    }
    *xml = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // Owned here to the end of the method, so the copy is freed on every return and on an
    // exception.
    std::unique_ptr<ResTreeNode> copy = node->clone();
    if (copy == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Has to run before writeXml, which writes whatever members the copy still has.
    FilterMembers(*copy, keepListed != FALSE, NameSet(nodeNameCount, nodeNames), NameSet(valueNameCount, valueNames));
    Text text;
    copy->writeXml(text, Text());
    return AnswerText(text, xml);
} QX_CATCH_RETURN()

} // namespace ovhw
