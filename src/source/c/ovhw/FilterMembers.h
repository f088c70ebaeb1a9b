#pragma once

#include "source/c/ovhw/Text.h"

namespace ovhw {

class ResTreeNode;

// Filters the node's members, and those of every child node that stays, by name. A member is
// listed when it is a child node whose member name or type is one of the node names, or a string
// or localized member whose name is one of the value names (any case); a link is never listed.
// keepListed removes the unlisted members, otherwise the listed ones go. Throws std::bad_alloc.
void FilterMembers(ResTreeNode& node, bool keepListed, const TextSet& nodeNames, const TextSet& valueNames);

} // namespace ovhw
