#pragma once

#include "qx/kfe/StringBase.h"

namespace qx::kfe::ov {

// Cuts a last extension ".ovlib" (in any case) off the text: "Controls.OVLIB" becomes
// "Controls"; a text whose last extension is another one, or that has none, stays as it is.
void StripOVLibExtension(StringBase<wchar_t>& text);

} // namespace qx::kfe::ov
