#pragma once

#include "source/c/ovhw/Text.h"

#include <vector>

// Walks below a node for the node adapter's descendant lists. Links are followed; a node that is
// already on the way down (a cycle of links) is not entered again, so every walk ends.
namespace ovhw {

class ResTreeNode;

// Every node below the node for which isA(type) holds, in member order, depth first; nodes of
// other types are descended into as well. Throws std::bad_alloc.
void CollectDescendantsOfType(ResTreeNode& node, const Text& type, std::vector<ResTreeNode*>& out);

// Whether the node is passed over by an exclusion property: false for an empty name, else true
// when the node has a string member of that name whose text is empty or true.
bool IsExcludedNode(ResTreeNode& node, const Text& exclusion);

struct DescendantNameQuery {
    Text type;
    Text exclusion;
    bool withPaths;
    bool withDisplayNames;
};

// The names (or paths) and display paths of the descendants of the node. Below a link (crossed),
// paths are built from the bases passed down rather than from the nodes' own paths. Throws
// std::bad_alloc.
void CollectDescendantNames(ResTreeNode& node, bool crossed, const Text& base, const Text& displayBase,
                            const DescendantNameQuery& query, TextList& names, TextList& displayNames);

} // namespace ovhw
