#pragma once

#include "source/c/ovhw/Text.h"

namespace ovhw {

// Turns the include paths of a tree's descriptions into file paths. Installed on a root node,
// which does not own it; it must outlive every load into that tree.
class IncludePathResolver {
public:
    virtual ~IncludePathResolver() = default;

    // Writes the 8-bit (ANSI) file path for an include path into out and answers out.
    virtual AnsiText& resolve(AnsiText& out, const Text& path) = 0;
};

} // namespace ovhw
