#pragma once

#include "qx/kfe/StringBase.h"

namespace qx::ecat::configurator::ov {

// Name order with an embedded number: the text before the first digit decides, without
// regard to case; with equal texts the number that follows decides, by value (Mod2 before
// Mod10; mod10 and Mod10 are equivalent). A name without digits counts as number 0; what
// follows the first number is not looked at. A strict weak order for any text. Throws
// std::bad_alloc.
bool NaturalLess(const qx::kfe::StringBase<wchar_t>& a, const qx::kfe::StringBase<wchar_t>& b);

} // namespace qx::ecat::configurator::ov
