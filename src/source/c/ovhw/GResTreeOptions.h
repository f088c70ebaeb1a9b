#pragma once

#include "source/c/ovhw/Text.h"

namespace ovhw {

// The options of a resource listing: a comma list of key=value items (each part trimmed, keys
// any case); an item that does not split into exactly two parts is ignored.
struct GResTreeOptions {
    Text protocol;
    bool recurse = false;
    Text stripPathPrefix;
    Text exclusionProperty;
    bool includePath = false;
    bool includeAliases = false;
    bool includeDisplayNames = false;
};

// Throws std::bad_alloc.
GResTreeOptions ParseGResTreeOptions(const Text& options);

} // namespace ovhw
