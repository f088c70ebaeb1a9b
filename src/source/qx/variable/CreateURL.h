#pragma once

#include "qx/kfe/StringBase.h"
#include "source/qx/variable/ErrorStatus.h"
#include "source/qx/variable/URL.h"

#include <cstdint>
#include <memory>

namespace qx::variable {

// A new URL of the class of the text's scheme (compared without regard to case), or none when
// the status is failed on return. A text without a scheme gets defaultScheme and ":" in front
// when one is given; a ":" after the first "//" belongs to the authority, not to a scheme.
// Records error::kEmptyText, error::kQueryOrFragment (no "?" or "#" anywhere),
// error::kReservedInScheme, or what the class's Init records.
std::unique_ptr<URL> CreateURL(const kfe::StringBase<wchar_t>& text, std::uint32_t flags, ErrorStatus& status,
                               const wchar_t* defaultScheme = nullptr);

} // namespace qx::variable
