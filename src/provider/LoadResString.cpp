/*
 * Fetches the text through CzrProvider and returns the caller's own string, for use inside an
 * expression.
 */
#include "provider/LoadResString.h"

#include "framework/CzrProvider.h"

namespace qx::ecat::configurator::ov {

qx::kfe::StringBase<wchar_t>& LoadResString(qx::kfe::StringBase<wchar_t>& out, long id) {
    out = CzrProvider::LoadStringById(id);
    return out;
}

} // namespace qx::ecat::configurator::ov
