/*
 * Loads, walks, searches, compares and copies the tree behind an adapter. Methods fetch the live
 * node and answer E_FAIL when there is none. Nodes handed out from the same tree are wrapped in
 * adapters that share this adapter's observer set, while Clone gives its new tree a set of its
 * own. FindNode walks a path one member at a time and can also report how many characters of it
 * matched.
 */
#include "framework/BoundaryGuard.h"
#include "source/c/ovhw/IsCompatibleTree.h"
#include "source/c/ovhw/ResTreeArrays.h"
#include "source/c/ovhw/ResTreeDescendants.h"
#include "source/c/ovhw/ResTreeNode.h"
#include "source/c/ovhw/ResTreeNodeAdapter.h"
#include "source/c/ovhw/ResTreeObserverSet.h"
#include "source/c/ovhw/TextUtilities.h"

#include <memory>
#include <vector>

namespace ovhw {

namespace {

// The units of each "/"-separated piece of the text as written (escapes included), so that a
// match can be measured in the caller's characters. Pieces as Split finds them.
std::vector<Text::size_type> RawPieceLengths(const Text& text) {
    std::vector<Text::size_type> lengths;
    if (text.IsEmpty()) {
        return lengths;
    }
    Text::size_type pieceStart = 0;
    // Length of the run of backslashes just before the current unit. An even run leaves a "/" as
    // separator, an odd run escapes it. For a\/b/c the first "/" follows one backslash and is
    // kept, the second ends a piece, and the lengths are 4 and 1.
    Text::size_type backslashes = 0;
    for (Text::size_type i = 0; i < text.Length(); ++i) {
        const wchar_t unit = *text.At(i);
        if (unit == L'/' && backslashes % 2 == 0) {
            lengths.push_back(i - pieceStart);
            pieceStart = i + 1;
        }
        backslashes = unit == L'\\' ? backslashes + 1 : 0;
    }
    // The last piece has no separator behind it. A text that ends in "/" gets a final length of 0.
    lengths.push_back(text.Length() - pieceStart);
    return lengths;
}

// Collects the direct members that have a node and pass the test, in member order. The pointers
// are borrowed from the tree, so they are good only while those nodes live.
template <class Accepts>
std::vector<ResTreeNode*> ChildNodes(ResTreeNode& node, Accepts accepts) {
    node.loadDeferredMembers();
    std::vector<ResTreeNode*> nodes;
    for (auto position = node.membersBegin(); position != node.membersEnd(); ++position) {
        ResTreeNode* child = node.nodeAt(position);
        if (child != nullptr && accepts(*child)) {
            nodes.push_back(child);
        }
    }
    return nodes;
}

} // namespace

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::LoadXml(LPCWSTR innerXml) noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // The text's elements become members of this node: they are wrapped in an element that maps
    // onto the node itself.
    Text document(L"<");
    document.Append(node->type());
    document += L" name=\"";
    // The name stands inside a quoted attribute and must be escaped, or a quote in it would end
    // the attribute early.
    document.Append(EscapeXmlText(node->name(), true));
    document += node->isOrdered() ? L"\" ordered=\"true\">" : L"\" ordered=\"false\">";
    // Added unescaped, because the caller's text is itself markup.
    document.Append(TextArgument(innerXml));
    document += L"</";
    document.Append(node->type());
    document += L">";
    return node->loadFromString(document, false, nullptr);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::HasParent() noexcept {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    return node->parent() != nullptr ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetParent(IovhwResourceTreeNode** parent) noexcept {
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // At the root this is S_OK with a null parent, so callers must test the pointer. HasParent
    // answers S_FALSE for the same node.
    if (node->parent() == nullptr) {
        return S_OK;
    }
    return CreateNodeOutput(node->parent(), observers_, parent);
}

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::HasChildren() noexcept try {
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // Without this, a node whose members are not loaded yet could be reported as having no
    // children.
    node->loadDeferredMembers();
    for (auto position = node->membersBegin(); position != node->membersEnd(); ++position) {
        // Members without a node do not count, so a node that holds nothing but string values
        // answers S_FALSE.
        if (node->nodeAt(position) != nullptr) {
            return S_OK;
        }
    }
    return S_FALSE;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetChildren(ULONG* count, IovhwResourceTreeNode*** nodes) noexcept {
    return GetChildrenOfType(nullptr, count, nodes);
}

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetChildrenOfType(LPCWSTR type, ULONG* count,
                                                                IovhwResourceTreeNode*** nodes) noexcept try {
    if (count == nullptr || nodes == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *nodes = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    const Text wanted = TextArgument(type);
    // The test captures wanted by reference, which is fine because ChildNodes uses it only during
    // this call.
    return NodeListToAdapterArray(count, nodes, ChildNodes(*node, [&](ResTreeNode& child) { return child.isA(wanted); }),
                                  observers_);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::GetDescendantsOfType(LPCWSTR type, ULONG* count,
                                                                   IovhwResourceTreeNode*** nodes) noexcept try {
    if (count == nullptr || nodes == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    *nodes = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    std::vector<ResTreeNode*> found;
    CollectDescendantsOfType(*node, TextArgument(type), found);
    return NodeListToAdapterArray(count, nodes, found, observers_);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::FindNode(LPCWSTR path, ULONG* matched, BOOL* crossed,
                                                       IovhwResourceTreeNode** found) noexcept try {
    if (found == nullptr) {
        return E_POINTER;
    }
    *found = nullptr;
    if (matched != nullptr) {
        *matched = 0;
    }
    if (crossed != nullptr) {
        *crossed = FALSE;
    }
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    const Text text = TextArgument(path);
    // An empty path does not name this node: found stays null, even when matched is given.
    if (text.IsEmpty()) {
        return S_FALSE;
    }
    // A leading "/" is skipped, yet the walk starts here, not at the root.
    const Text::size_type skipped = *text.At(0) == L'/' ? 1 : 0;
    const Text rest = text.Substr(skipped);
    TextList pieces;
    Split(rest, L'/', pieces, false);
    const std::vector<Text::size_type> rawLengths = RawPieceLengths(rest);

    ResTreeNode* current = node;
    // Counts the caller's characters, including the skipped "/" and the separator after each
    // matched piece that is not the last. For /a/b/x with x missing it goes 1, 3, 5, so matched is
    // 5 and the unmatched rest starts at x.
    Text::size_type consumed = skipped;
    bool passedLink = false;
    bool complete = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto position = current->findMember(pieces[i]);
        ResTreeNode* next = position != current->membersEnd() ? current->nodeAt(position) : nullptr;
        if (next == nullptr) {
            complete = false;
            break;
        }
        // Reached only when the member led to a node, so a link that leads nowhere does not count
        // as passed.
        passedLink = passedLink || position.member().kind == ResTreeNode::kLinkMember;
        current = next;
        // The piece from Split may be shorter than what the caller wrote, since escapes are part
        // of the raw length. The piece's own length is used only if the two lists differ in size.
        const Text::size_type raw = i < rawLengths.size() ? rawLengths[i] : pieces[i].Length();
        consumed += raw + (i + 1 < pieces.size() ? 1 : 0);
    }
    if (crossed != nullptr) {
        *crossed = passedLink ? TRUE : FALSE;
    }
    // Passing matched also asks for partial results: found is then the deepest node reached, with
    // S_FALSE if pieces remain. If not even the first piece matches, that is this node itself.
    if (matched != nullptr) {
        *matched = consumed;
        const HRESULT made = CreateNodeOutput(current, observers_, found);
        if (FAILED(made)) {
            return made;
        }
        return complete ? S_OK : S_FALSE;
    }
    // Without matched a partial walk yields no node, so found stays null.
    if (!complete) {
        return S_FALSE;
    }
    return CreateNodeOutput(current, observers_, found);
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::IsCompatible(IovhwResourceTreeNode* other, BOOL* compatible) noexcept {
    return IsCompatibleEx(other, compatible, FALSE);
}

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::IsCompatibleEx(IovhwResourceTreeNode* other, BOOL* compatible,
                                                             BOOL skipLocalized) noexcept try {
    if (compatible == nullptr) {
        return E_POINTER;
    }
    *compatible = FALSE;
    // Only checks that the node is alive; the comparison itself works on the two adapters.
    if (liveNode() == nullptr) {
        return E_FAIL;
    }
    *compatible = IsCompatibleTree(this, other, skipLocalized != FALSE) ? TRUE : FALSE;
    return S_OK;
} QX_CATCH_RETURN()

HRESULT STDMETHODCALLTYPE ResTreeNodeAdapter::Clone(LPCWSTR newName, IovhwResourceTreeNode4** copy) noexcept try {
    if (copy == nullptr) {
        return E_POINTER;
    }
    *copy = nullptr;
    ResTreeNode* node = liveNode();
    if (node == nullptr) {
        return E_FAIL;
    }
    // The duplicate is a separate tree, so observers registered here do not carry over. Declared
    // before the duplicate, the set is also destroyed after it if a later step fails.
    auto observers = std::make_unique<ResTreeObserverSet>();
    std::unique_ptr<ResTreeNode> duplicate = node->clone();
    if (duplicate == nullptr) {
        return E_OUTOFMEMORY;
    }
    const Text name = TextArgument(newName);
    // An empty name keeps the one that clone copied from this node.
    if (!name.IsEmpty()) {
        duplicate->rename(name);
    }
    // Both unique_ptrs stay owners until this succeeds, so a failure frees the duplicate and its
    // set.
    const HRESULT result = CreateNodeAdapter(duplicate.get(), observers.get(), copy, true);
    if (FAILED(result)) {
        return result;
    }
    // The adapter owns them now.
    duplicate.release();
    observers.release();
    return S_OK;
} QX_CATCH_RETURN()

} // namespace ovhw
