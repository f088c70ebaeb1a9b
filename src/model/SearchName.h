#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::ecat::configurator::logic {

// Writes name as UTF-8 into a zero-filled name field of a search record, with its NUL inside
// the field. A name that does not fit is cut after the last whole character that does (a
// surrogate pair counts as one character), so the server never sees a broken sequence.
// fieldSize is at least 1.
void WriteSearchName(const qx::kfe::StringBase<wchar_t>& name, char* field, std::uint32_t fieldSize);

} // namespace qx::ecat::configurator::logic
