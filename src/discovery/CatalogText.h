#pragma once

#include "qx/kfe/StringBase.h"

#include <cwchar>
#include <cstddef>

namespace qx::ecat::configurator::ov {

// The NUL-terminated text of a catalog record's fixed field; a text that fills its field
// without a NUL ends at the field's end.
template <std::size_t N>
qx::kfe::StringBase<wchar_t> CatalogText(const wchar_t (&field)[N]) {
    return qx::kfe::StringBase<wchar_t>(
        field, static_cast<typename qx::kfe::StringBase<wchar_t>::size_type>(::wcsnlen(field, N)));
}

} // namespace qx::ecat::configurator::ov
