#pragma once

#include "qx/kfe/StringBase.h"

#include <cstdint>

namespace qx::kfe::ov {

// "Error Code: %d (%08x): " with the code in signed decimal and as eight lower-case hexadecimal
// digits. Throws std::bad_alloc.
StringBase<char> FormatErrorCodePrefix(std::int32_t code);

// The host run-time engine's text for a host error code, or "Unknown error code or error text
// unavailable." when the engine has none; an engine text of no bytes gives the empty text.
// Throws std::bad_alloc.
StringBase<char> GetHostErrorText(std::int32_t code);

} // namespace qx::kfe::ov
