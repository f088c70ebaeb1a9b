#pragma once

#include "qx/kfe/StringBase.h"

namespace qx::kfe::osdep {

// True when an absolute path names an existing object that is not a directory. Symbolic
// links are followed; a link that cannot be read, whose target is relative, or that starts a
// chain longer than the system itself would follow (a chain that leads back to itself
// included) gives false. A relative path throws exception::InvalidArgument.
bool IsFile(const StringBase<wchar_t>& path);

} // namespace qx::kfe::osdep
