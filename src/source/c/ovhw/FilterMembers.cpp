/*
 * Prunes a resource tree in place by member names and types. FilterMembers walks the members of a
 * node, lets IsListed judge each one, removes those on the wrong side of keepListed and descends
 * into the child nodes that stay.
 */
#include "source/c/ovhw/FilterMembers.h"

#include "source/c/ovhw/ResTreeNode.h"

#include <set>

namespace ovhw {

namespace {

bool IsListed(const ResTreeNode::MemberIterator& position, const TextSet& nodeNames, const TextSet& valueNames) {
    const ResTreeNode::Member& member = position.member();
    if (member.kind == ResTreeNode::kChildMember) {
        return nodeNames.count(position.name()) != 0 || nodeNames.count(member.node->type()) != 0;
    }
    return member.isStringValued() && valueNames.count(position.name()) != 0;
}

} // namespace

void FilterMembers(ResTreeNode& node, bool keepListed, const TextSet& nodeNames, const TextSet& valueNames) {
    // Deferred members are brought in first, as the walk could not judge them otherwise.
    node.loadDeferredMembers();
    std::set<const ResTreeNode*> filtered;
    auto position = node.membersBegin();
    while (position != node.membersEnd()) {
        if (IsListed(position, nodeNames, valueNames) != keepListed) {
            // Positions shift as members go: the walk starts again from the first member.
            node.removeMemberAt(position);
            position = node.membersBegin();
            continue;
        }
        ResTreeNode::Member& member = position.member();
        // The restarts pass over kept children again, and a node may be held by more than one
        // member; the set lets this call descend into it once.
        if (member.kind == ResTreeNode::kChildMember && filtered.insert(member.node.get()).second) {
            FilterMembers(*member.node, keepListed, nodeNames, valueNames);
        }
        ++position;
    }
}

} // namespace ovhw
