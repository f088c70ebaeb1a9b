/*
 * Answers path queries on a resource tree through a COM object. CreateGResTree fills in provider,
 * host item and root before it hands the object out, and the queries depend on that root being
 * there. Each query takes an empty path as the root itself, otherwise has FindNode walk down from
 * the root, and leaves the actual answer to the node reached.
 */
#include "source/c/ovhw/GResTree.h"

#include "framework/BoundaryGuard.h"
#include "source/c/ovhw/ReportReturnOnError.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"

namespace ovhw {

namespace {

constexpr const char* kSourceFile = ".\\source\\c\\ovhw\\GResTree";

} // namespace

GResTree::GResTree() noexcept = default;

GResTree::~GResTree() {
    // The explicit resets release the tree before the host item, whatever the order in which the
    // members are declared.
    root_.Reset();
    hostItem_.Reset();
}

HRESULT CreateGResTree(CzrProvider* provider, IovProjectItem* hostItem, IovhwResourceTreeNode4* root,
                       IovEIOGResourceTree2** out) noexcept {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    CQXComObject<GResTree>* tree = nullptr;
    const HRESULT created = CQXComObject<GResTree>::CreateInstance(&tree);
    if (FAILED(created)) {
        return ReportReturnOnError(created, kSourceFile, 83, nullptr);
    }
    // The holder keeps the object alive through QueryInterface; if that fails, leaving the
    // function releases it.
    CqxComPtr<IovEIOGResourceTree2> holder(tree);
    tree->provider_ = provider;
    tree->hostItem_ = hostItem;
    tree->root_ = root;
    return tree->QueryInterface(__uuidof(IovEIOGResourceTree2), reinterpret_cast<void**>(out));
}

// A cut at or past the end gives an empty text: cutting 2 from "abc" leaves "c", cutting 3 leaves
// nothing.
Text CutFront(const Text& text, Text::size_type cut) {
    return cut < text.Length() ? text.Substr(cut) : Text();
}

// Finds the node at which a walk from base begins. Any result other than S_OK, success codes
// included, goes back to the caller with out null.
HRESULT GResTree::startNode(const Text& base, CqxComPtr<IovhwResourceTreeNode4>& out) noexcept {
    out.Reset();
    if (base.IsEmpty()) {
        out = root_.Get();
        return S_OK;
    }
    ULONG matched = 0;
    CqxComPtr<IovhwResourceTreeNode> found;
    const HRESULT result = root_->FindNode(base.c_str(), &matched, nullptr, found.Receive());
    if (result != S_OK) {
        return result;
    }
    // The search hands out the basic interface, so the newer one has to be queried and may be
    // refused.
    return out.QueryFrom(found.Get());
}

HRESULT STDMETHODCALLTYPE GResTree::GetValue(LPCWSTR path, LPCWSTR, BSTR* value) noexcept try {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = nullptr;
    const Text text = TextArgument(path);
    CqxComPtr<IovhwResourceTreeNode> node;
    Text rest;
    if (text.IsEmpty()) {
        node = root_.Get();
    } else {
        // The deepest node reached holds the member that the rest of the path names.
        ULONG matched = 0;
        // Just failures end the call here: a path that is matched in part is the normal case,
        // since its last piece may name a member and not a node.
        const HRESULT found = root_->FindNode(text.c_str(), &matched, nullptr, node.Receive());
        if (FAILED(found)) {
            return ReportReturnOnError(found, kSourceFile, 502, nullptr);
        }
        // matched counts the characters used up: with 4 of 9 matched, the last 5 are the member's
        // name. For an empty path rest stays empty.
        rest = CutFront(text, matched);
    }
    if (!node) {
        // A search that succeeds without a node means there is no value, which is not reported as
        // an error.
        return S_FALSE;
    }
    return node->GetString(rest.c_str(), value);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE GResTree::GetSelectedXmlAt(LPCWSTR path, ULONG nodeNameCount, const LPCWSTR* nodeNames,
                                                     ULONG valueNameCount, const LPCWSTR* valueNames,
                                                     BSTR* xml) noexcept try {
    if (xml == nullptr) {
        return E_POINTER;
    }
    *xml = nullptr;
    const Text text = TextArgument(path);
    CqxComPtr<IovhwResourceTreeNode> node;
    if (text.IsEmpty()) {
        node = root_.Get();
    } else {
        // Unlike GetValue, this needs a node for the whole path, so a partial match is returned as
        // it is and xml stays null.
        const HRESULT found = root_->FindNode(text.c_str(), nullptr, nullptr, node.Receive());
        if (found != S_OK) {
            return found;
        }
    }
    CqxComPtr<IovhwResourceTreeNode3> node3;
    // Selecting by names is offered by a later node interface; a node without it ends the call
    // with the query's error.
    const HRESULT queried = node3.QueryFrom(node.Get());
    if (FAILED(queried)) {
        return queried;
    }
    return node3->GetSelectedXml(nodeNameCount, nodeNames, valueNameCount, valueNames, xml);
} QX_CATCH_RETURN()

} // namespace ovhw
