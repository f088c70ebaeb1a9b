#pragma once

#include "qx/kfe/TovricURL.h"

#include <cstdint>
#include <vector>

namespace qx::kfe::detail {

struct ParsedTovricURL {
    std::uint32_t kind;
    // The first item has no separator and is not yet marked first.
    std::vector<TovricURL::Element> items;
};

// Checks the whole text against the path grammar and answers its kind and items; a text
// outside it throws exception::SyntaxError carrying the text. Null is the empty text.
ParsedTovricURL ParseTovricURL(const wchar_t* text);

} // namespace qx::kfe::detail
