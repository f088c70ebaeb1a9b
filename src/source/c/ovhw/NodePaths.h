#pragma once

#include "source/c/ovhw/Text.h"

// Paths of resource nodes: member names, with "/" and "\" escaped, joined by "/"; a path that
// begins with "/" starts at the root, whose own name is never part of a path.
namespace ovhw {

// base, "/" and the escaped name; "/" and the escaped name when base is "/".
Text AppendPathSegment(const Text& base, const Text& name);
// The same, in place.
void AppendPathSegmentTo(Text& path, const Text& name);
// base unchanged for an empty display name, else AppendPathSegment with the display name when
// one is given, else with the name.
Text AppendDisplaySegment(const Text& base, const Text& name, const Text* displayName);

// The path from the base to the target: ".." for each base segment past the common prefix,
// then the target's remaining segments; the empty text for equal paths.
Text RelativePath(const Text& target, const Text& base);

// The comma list with each absolute item made relative to the base.
Text RelativizeRefList(const Text& list, const Text& base);

} // namespace ovhw
