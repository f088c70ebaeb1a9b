#pragma once

#include "qx/kfe/StringBase.h"

namespace qx::kfe::osdep {

// The maker's shared folder, as the first source that answers gives it (no separator is
// added): the value "QXSHAREDDIR" of HKEY_LOCAL_MACHINE\Software\Quorvex\Common\Installer in
// the 32-bit view; that key's "QXDIR" followed by "Shared"; the program-files folder followed
// by "Quorvex\Shared". Throws exception::NotFound2 ("Quorvex Shared Directory") when none
// answers.
StringBase<wchar_t> GetQXSharedDir();

} // namespace qx::kfe::osdep
