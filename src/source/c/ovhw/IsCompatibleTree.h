#pragma once

#include "host/ResourceTreeNode.h"

namespace ovhw {

// Whether tree b offers what tree a describes, through the node interfaces only: every child of
// a has a compatible namesake in b, and every string member of a has its text in b ("Value" and
// "Interface" are not compared; "SupportedValues" of a must be a subset of b's). With
// skipLocalized, members that either side holds as a localized text are passed over. Two null
// trees are compatible, one null tree is not. Throws std::bad_alloc.
bool IsCompatibleTree(IovhwResourceTreeNode* a, IovhwResourceTreeNode* b, bool skipLocalized);

} // namespace ovhw
