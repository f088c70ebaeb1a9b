/*
 * Decides what type a tree node counts as and gathers descendants by type. A node matches through
 * its own type name, through the base types that the registry in force at its place in the tree
 * records for it, or through an item of its "Protocols" string. collectNodesOfType applies that
 * test down the tree.
 */
#include "source/c/ovhw/ResTreeNode.h"

#include "source/c/ovhw/TextUtilities.h"
#include "source/c/ovhw/TypeRegistry.h"

namespace ovhw {

namespace {

const wchar_t kProtocols[] = L"Protocols";

// The type stands in the list as a whole comma-separated item, compared exactly.
bool HoldsItem(const Text& list, const Text& type) {
    const Text::size_type length = type.Length();
    // The search resumes one character after each hit, because a hit can lie inside a longer item.
    // For "IFoo" in "IFooBar,IFoo" the hit at 0 fails, since 'B' follows it, and the hit at 8
    // passes, since it ends the list.
    for (Text::size_type at = list.Find(type, 0); at != Text::npos; at = list.Find(type, at + 1)) {
        const bool startsItem = at == 0 || *list.At(at - 1) == L',';
        const bool endsItem = at + length == list.Length() || *list.At(at + length) == L',';
        if (startsItem && endsItem) {
            return true;
        }
    }
    return false;
}

} // namespace

// The nearest registry wins: a node's own one hides those of its ancestors. Null means that no
// node up to the root has one, and the callers then go on without base types.
const TypeRegistry* ResTreeNode::typeRegistry() const {
    for (const ResTreeNode* node = this; node != nullptr; node = node->parent_) {
        if (node->registry_ != nullptr) {
            return node->registry_.get();
        }
    }
    return nullptr;
}

bool ResTreeNode::isRegisteredAs(const Text& type) const {
    if (FoldEquals(type, type_)) {
        return true;
    }
    const TypeRegistry* registry = typeRegistry();
    const TypeInfo* info = registry != nullptr ? registry->find(type_) : nullptr;
    return info != nullptr && info->derivesFrom(type);
}

bool ResTreeNode::isA(const Text& type) {
    if (type.IsEmpty() || isRegisteredAs(type)) {
        return true;
    }
    const Text* protocols = getString(Text(kProtocols));
    return protocols != nullptr && !type.IsEmpty() && HoldsItem(*protocols, type);
}

// Appends to out without clearing it: the node's own type first, then the base names, then the
// protocol items.
void ResTreeNode::typeNames(TextList& out) {
    out.push_back(type_);
    const TypeRegistry* registry = typeRegistry();
    const TypeInfo* info = registry != nullptr ? registry->find(type_) : nullptr;
    if (info != nullptr) {
        info->appendBaseNames(out);
    }
    const Text* protocols = getString(Text(kProtocols));
    if (protocols != nullptr) {
        Split(*protocols, L',', out, true);
    }
}

// The node itself is not tested, and a null type accepts every child. A match is stored before its
// own descendants, and the walk goes down only through children that match. The pointers in out
// stay owned by the tree.
void ResTreeNode::collectNodesOfType(const Text* type, std::vector<ResTreeNode*>& out) {
    loadDeferredMembers();
    for (MemberIterator position = membersBegin(); position != membersEnd(); ++position) {
        const Member& member = position.member();
        if (member.kind != kChildMember || member.node == nullptr) {
            continue;
        }
        ResTreeNode* child = member.node.get();
        if (type != nullptr && !child->isA(*type)) {
            continue;
        }
        out.push_back(child);
        child->collectNodesOfType(type, out);
    }
}

} // namespace ovhw
