// Reads a controller description (README.md beside this file gives the format) from its
// XML text.
#pragma once

#include "ControllerDescription.h"

#include <optional>
#include <string>
#include <string_view>

namespace qxecatrpc {

// Either a description, or why and where (1-based line) the text is not one.
struct DescriptionReadResult {
    std::optional<ControllerDescription> description;
    std::string error;
    unsigned long line = 0;
};

// Throws only std::bad_alloc; every fault of the text is in the result.
DescriptionReadResult ReadControllerDescription(std::string_view xml);

} // namespace qxecatrpc
