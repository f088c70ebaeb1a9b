/*
 * Walks depth first below a resource tree node, across child nodes and links, and gathers nodes or
 * their names. Both walks load a node's deferred members before listing them and share a set of
 * the nodes between the start and the current one, so a cycle ends but a node reached by two
 * separate ways is listed twice. The name walk also hands down base paths, since below a link a
 * node's own path does not show the way taken.
 */
#include "source/c/ovhw/ResTreeDescendants.h"

#include "source/c/ovhw/ResTreeNode.h"
#include "source/c/ovhw/TextUtilities.h"

#include <set>

namespace ovhw {

namespace {

using Way = std::set<const ResTreeNode*>;

// Marks the node as being on the way down for the scope's lifetime.
class OnTheWay {
public:
    OnTheWay(Way& way, const ResTreeNode* node) : way_(way), node_(node) { way_.insert(node); }
    OnTheWay(const OnTheWay&) = delete;
    OnTheWay& operator=(const OnTheWay&) = delete;
    // The node must not have been in the set before, or this would take away the mark of an outer
    // scope. The walks test for that before they descend.
    ~OnTheWay() { way_.erase(node_); }

private:
    Way& way_;
    const ResTreeNode* node_;
};

void CollectOfType(ResTreeNode& node, const Text& type, std::vector<ResTreeNode*>& out, Way& way) {
    const OnTheWay here(way, &node);
    // Comes before the loop takes its first position, because loading can add members.
    node.loadDeferredMembers();
    for (auto position = node.membersBegin(); position != node.membersEnd(); ++position) {
        ResTreeNode* child = node.nodeAt(position);
        if (child == nullptr || way.count(child) != 0) {
            continue;
        }
        if (child->isA(type)) {
            out.push_back(child);
        }
        CollectOfType(*child, type, out, way);
    }
}

void CollectNames(ResTreeNode& node, bool crossed, const Text& base, const Text& displayBase,
                  const DescendantNameQuery& query, TextList& names, TextList& displayNames, Way& way) {
    const OnTheWay here(way, &node);
    node.loadDeferredMembers();
    for (auto position = node.membersBegin(); position != node.membersEnd(); ++position) {
        ResTreeNode* child = node.nodeAt(position);
        if (child == nullptr || way.count(child) != 0) {
            continue;
        }
        // An excluded node, or one of another type, is only left out of the lists; the walk still
        // goes below it.
        const bool listed = child->isA(query.type) && !IsExcludedNode(*child, query.exclusion);
        if (position.member().kind != ResTreeNode::kLinkMember && !crossed) {
            if (listed) {
                names.push_back(query.withPaths ? child->path() : child->name());
                if (query.withDisplayNames) {
                    displayNames.push_back(child->displayPath());
                }
            }
            CollectNames(*child, false, base, displayBase, query, names, displayNames, way);
            continue;
        }
        // The first link starts from this node's own path, and everything below uses the base
        // handed down. If a holds link L to b, and b holds c, then c is listed under a through L,
        // not under b.
        const Text path = node.memberPath(crossed ? base : node.path(), position);
        const Text displayPath =
            query.withDisplayNames ? node.memberDisplayPath(crossed ? displayBase : node.displayPath(), position)
                                   : Text();
        if (listed) {
            names.push_back(query.withPaths ? path : child->name());
            // One display path for each name, so both lists grow in step.
            if (query.withDisplayNames) {
                displayNames.push_back(displayPath);
            }
        }
        CollectNames(*child, true, path, displayPath, query, names, displayNames, way);
    }
}

} // namespace

void CollectDescendantsOfType(ResTreeNode& node, const Text& type, std::vector<ResTreeNode*>& out) {
    Way way;
    CollectOfType(node, type, out, way);
}

bool IsExcludedNode(ResTreeNode& node, const Text& exclusion) {
    if (exclusion.IsEmpty()) {
        return false;
    }
    const auto position = node.findMember(exclusion);
    // Localized texts count as well, but a child node or link of that name excludes nothing.
    if (position == node.membersEnd() || !position.member().isStringValued()) {
        return false;
    }
    const Text& text = *position.member().text;
    return text.IsEmpty() || IsTrueText(text);
}

void CollectDescendantNames(ResTreeNode& node, bool crossed, const Text& base, const Text& displayBase,
                            const DescendantNameQuery& query, TextList& names, TextList& displayNames) {
    Way way;
    CollectNames(node, crossed, base, displayBase, query, names, displayNames, way);
}

} // namespace ovhw
