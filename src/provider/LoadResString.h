#pragma once

#include "qx/kfe/StringBase.h"

namespace qx::ecat::configurator::ov {

// Replaces out by the module's string-table text of id (empty when there is none) and answers
// out. Throws std::bad_alloc.
qx::kfe::StringBase<wchar_t>& LoadResString(qx::kfe::StringBase<wchar_t>& out, long id);

} // namespace qx::ecat::configurator::ov
