#include "source/c/ovhw/ResTreeNode.h"

#include "source/c/ovhw/DebugOutput.h"
#include "source/c/ovhw/NodePaths.h"

namespace ovhw {

std::unique_ptr<ResTreeNode> ResTreeNode::clone() {
    std::unique_ptr<ResTreeNode> copy(new ResTreeNode(name_, type_, ordered_, registry_.get()));
    IncludePathResolver* resolver = root()->resolver_;
    if (resolver != nullptr) {
        copy->installIncludePathResolver(resolver);
    } else {
        WriteDebugText(Text(L"ResTreeNode::clone: no resolver was installed in the parent chain for node with name = ") +
                       name_ + L"???.\n");
    }
    copy->copyMembersFrom(*this, false);
    return copy;
}

// A source that is this node or one of its ancestors would hold the copy being made, and the
// copy would grow without end: nothing is copied from it.
void ResTreeNode::copyMembersFrom(ResTreeNode& source, bool merge) {
    if (isSameOrBelow(&source)) {
        return;
    }
    for (MemberIterator position = source.membersBegin(); position != source.membersEnd(); ++position) {
        const Member& member = position.member();
        const Text& name = position.name();
        if (member.isStringValued()) {
            const InsertResult result = insertValue(membersEnd(), name, *member.text, member.kind);
            if (!result.inserted && merge) {
                setValueAt(result.position, *member.text);
            }
        } else if (member.kind == kChildMember && member.node != nullptr) {
            insertChildCopy(membersEnd(), name, *member.node, merge, nullptr);
        } else if (member.kind == kLinkMember && member.text != nullptr) {
            const InsertResult result = insertLink(membersEnd(), name, rebasedLink(source, *member.text));
            if (!result.inserted && merge) {
                setValueAt(result.position, *member.text);
            }
        }
    }
}

// Within one tree the copy reaches the very node the source reached. A copy in another tree
// (a clone) cannot reach that node, so it keeps the way from the source to its target, which
// leads to the copied counterpart when the target lies inside what was copied. A link that
// leads nowhere stays as it was.
Text ResTreeNode::rebasedLink(ResTreeNode& source, const Text& link) {
    ResTreeNode* target = source.findNode(link, nullptr);
    if (target == nullptr) {
        return link;
    }
    const Text base = root() == source.root() ? path() : source.path();
    return RelativePath(target->path(), base);
}

void ResTreeNode::prepareChildSlot(bool replace, const Text& name, const Text& type, bool ordered) {
    MemberIterator position = membersEnd();
    prepareChildSlotAt(replace, name, type, ordered, position);
}

void ResTreeNode::prepareChildSlotAt(bool replace, const Text& name, const Text& type, bool ordered,
                                     MemberIterator& position) {
    const MemberIterator existing = replace ? findMember(name) : findLoadedMember(name);
    if (existing == membersEnd()) {
        return;
    }
    if (!replace) {
        const Member& member = existing.member();
        if (member.kind == kChildMember && member.node != nullptr && member.node->type() == type &&
            member.node->isOrdered() == ordered) {
            return;
        }
    }
    if (ordered_) {
        const bool atEnd = position.index() >= orderedMembers_.size();
        const std::size_t removed = existing.index();
        removeMemberAt(existing);
        if (atEnd) {
            position = membersEnd();
        } else if (removed < position.index()) {
            position = MemberIterator(&orderedMembers_, position.index() - 1);
        }
        return;
    }
    if (existing == position) {
        removeMemberAt(existing);
        position = membersEnd();
        return;
    }
    removeMemberAt(existing);
}

ResTreeNode::InsertResult ResTreeNode::insertChildCopy(const MemberIterator& position, const Text& name,
                                                       ResTreeNode& source, bool merge, ResTreeNode** child) {
    MemberIterator at = position;
    prepareChildSlotAt(!merge, name, source.type(), source.isOrdered(), at);
    ResTreeNode* made = nullptr;
    const InsertResult result = insertChild(at, name, source.type(), source.isOrdered(), made);
    if (made != nullptr) {
        made->copyMembersFrom(source, merge);
    }
    if (child != nullptr) {
        *child = made;
    }
    return result;
}

} // namespace ovhw
