#pragma once

#include "qx/kfe/StringBase.h"

namespace qx::kfe {

// A copy of trueText or falseText; the module passes "True" and "False".
StringBase<wchar_t> BooleanToString(bool value, const StringBase<wchar_t>& trueText,
                                    const StringBase<wchar_t>& falseText);

// "True" or "False" without regard to case, compared as C strings (so up to a first NUL). Any
// other text throws exception::UnableToConvert.
bool StringToBoolean(const StringBase<wchar_t>& text);

} // namespace qx::kfe
